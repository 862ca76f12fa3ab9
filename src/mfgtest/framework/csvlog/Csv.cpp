/*
 * Converts rows to CSV bytes and back, and reads and writes CSV files. encode quotes a cell only
 * when needed and ends each row with CR LF. decode walks the text one character at a time,
 * tracking whether it is inside quotes. writeFile writes the encoded rows in a single unbuffered
 * write and, on a short write, cuts the file back to its earlier size.
 */
#include "csvlog/Csv.h"

#include <QFile>

namespace Csv {

namespace {

const QChar separator = QLatin1Char(',');
const QChar quote = QLatin1Char('"');

QString encodeCell(const QString& cell)
{
    // Example: a"b becomes "a""b", while abc is returned as is.
    const bool mustQuote = cell.contains(separator) || cell.contains(quote) || cell.contains(QLatin1Char('\n'))
        || cell.contains(QLatin1Char('\r'));
    if (!mustQuote)
        return cell;
    QString doubled = cell;
    doubled.replace(quote, QStringLiteral("\"\""));
    return quote + doubled + quote;
}

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

QByteArray encode(const Rows& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& cell : row)
            cells.append(encodeCell(cell));
        text += cells.join(separator) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

Rows decode(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    Rows rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool rowStarted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes anything but a quote, commas and line breaks included, joins the cell.
            // A doubled quote yields one quote; a single one ends the quoting, and later
            // characters still join the same cell.
            if (c != quote) {
                cell += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == quote) {
                cell += quote;
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == quote) {
            quoted = true;
            rowStarted = true;
        } else if (c == separator) {
            row.append(cell);
            cell.clear();
            rowStarted = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one break. Each break closes the cell and the row, so an empty line
            // gives a row with one empty cell.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row.append(cell);
            rows.append(row);
            row.clear();
            cell.clear();
            rowStarted = false;
        } else {
            cell += c;
            rowStarted = true;
        }
    }
    // Text after the last line break still forms a row, while text ending in a break adds no empty
    // row: a,b then CR LF then c gives rows [a,b] and [c].
    if (rowStarted) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

Rows readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty one both give no rows.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decode(file.readAll());
}

bool writeFile(const QString& path, const Rows& rows, WriteMode mode, QString* error)
{
    QFile file(path);
    // Unbuffered so write() hands the bytes on in this call. Append opens at the end, and Rewrite
    // empties the file first.
    const QIODevice::OpenMode openMode = QIODevice::Unbuffered
        | (mode == WriteMode::Append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate);
    if (!file.open(openMode))
        return fail(error, file.errorString());
    // Measured after opening, so it is zero in Rewrite mode and the old contents' size in Append
    // mode.
    const qint64 sizeBefore = file.size();
    const QByteArray bytes = encode(rows);
    const qint64 written = file.write(bytes);
    // Zero rows encode to zero bytes, which counts as success; that is how a file is only created
    // or emptied.
    if (written == bytes.size())
        return true;
    const QString reason = file.errorString();
    // Cuts off any part of the block that did get through, keeping the error text read before the
    // resize.
    file.resize(sizeBefore);
    return fail(error, reason);
}

} // namespace Csv
