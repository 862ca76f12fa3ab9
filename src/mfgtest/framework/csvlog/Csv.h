#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A small RFC 4180 reader and writer, UTF-8, separator ",". A cell is quoted only when it must
// be (it holds a comma, a double quote or a line break), so plain cells are written byte for
// byte as they are. Lines end in CR LF; the reader takes CR LF or LF, and line breaks inside
// quoted cells.
namespace Csv {

using Rows = QList<QStringList>;

enum class WriteMode { Rewrite, Append };

QByteArray encode(const Rows& rows);
Rows decode(const QByteArray& text);

// The file's rows; empty when it cannot be read.
Rows readFile(const QString& path);

// Writes the rows in one piece: when not all of it reaches the file (a full disk, a size
// limit), the file is cut back to what it held before, and `error` says why. Rewrite mode
// empties the file first.
bool writeFile(const QString& path, const Rows& rows, WriteMode mode, QString* error = nullptr);

} // namespace Csv
