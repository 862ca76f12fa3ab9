#pragma once

#include <QChar>
#include <QFile>
#include <QMutex>
#include <QString>
#include <QTextStream>

#include <memory>

// The one text log of the HTOL monitor: time-stamped entries of four levels and padded table
// columns in a single file. Every writer goes through the one instance; entries written while
// no file is open are dropped.
class TextLogger
{
public:
    static TextLogger* getInstance();

    // Opens `fileName` for appending; while a file is open the name is ignored. True when the
    // log is open afterwards.
    bool open(const QString& fileName);
    // Ends the file with its closing line and closes it; nothing when closed.
    void close();
    bool isOpen() const;

    void info(const QString& message, const QString& source = QString());
    void warning(const QString& message, const QString& source = QString());
    void error(const QString& message, const QString& source = QString());
    void critical(const QString& message, const QString& source = QString());
    // Kept for callers that trace at debug level; the log holds no debug entries.
    void debug(const QString& message, const QString& source = QString());

    // One entry on a line of its own: time stamp, the source when there is one, the message.
    void event(const QString& message, const QString& source);
    // One padded column on the current line, without a line break; an empty text writes nothing.
    void data(const QString& text, int width, QTextStream::FieldAlignment alignment = QTextStream::AlignLeft,
              QChar pad = QLatin1Char(' '));

private:
    TextLogger() = default;
    ~TextLogger();

    void closeLocked();

    static TextLogger* instance;

    QFile file;
    std::unique_ptr<QTextStream> stream;
    QMutex mutex;
};
