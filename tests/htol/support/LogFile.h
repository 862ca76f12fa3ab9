#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What the text log holds on disk right now, with the time stamps taken out so that lines can be
// compared whole.
inline QString logFileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

inline QStringList logFileLines(const QString& path)
{
    static const QRegularExpression timeStamp(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}-\\d\\d:\\d\\d:\\d\\d,\\d{3}"));
    QStringList lines = logFileText(path).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line.replace(timeStamp, QStringLiteral("<time>"));
    return lines;
}

// The entries without a source, as "LEVEL - text", in file order.
inline QStringList logEntries(const QString& path)
{
    QStringList entries;
    for (const QString& line : logFileLines(path))
        if (line.startsWith(QLatin1String("<time> : ")))
            entries << line.mid(9);
    return entries;
}
