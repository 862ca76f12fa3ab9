/*
 * Keeps the one log file and a UTF-8 text stream on it. The stream is created when the file opens
 * and destroyed just before the file closes. The four level methods add their tag and go through
 * event, which starts each entry on a new line. data writes padded columns onto the current line,
 * and closeLocked uses it for the closing line.
 */
#include "TextLogger.h"

#include <QDateTime>
#include <QMutexLocker>

namespace {

const QString infoMessage = QStringLiteral("INFO - ");
const QString warningMessage = QStringLiteral("WARN - ");
const QString errorMessage = QStringLiteral("ERROR - ");
const QString criticalMessage = QStringLiteral("CRITICAL - ");

const QString timeStampFormat = QStringLiteral("dd.MM.yyyy-hh:mm:ss,zzz");
constexpr int closingLineWidth = 60;

} // namespace

TextLogger* TextLogger::instance = nullptr;

TextLogger* TextLogger::getInstance()
{
    // Created on the first call.
    if (!instance)
        instance = new TextLogger;
    return instance;
}

TextLogger::~TextLogger()
{
    QMutexLocker lock(&mutex);
    closeLocked();
}

bool TextLogger::open(const QString& fileName)
{
    QMutexLocker lock(&mutex);
    if (file.isOpen())
        return true;
    file.setFileName(fileName);
    // Append keeps the entries of earlier runs in the same file.
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    if (opened) {
        stream = std::make_unique<QTextStream>(&file);
        stream->setCodec("UTF-8");
    }
    return opened;
}

void TextLogger::close()
{
    QMutexLocker lock(&mutex);
    closeLocked();
}

void TextLogger::closeLocked()
{
    if (!file.isOpen())
        return;
    // Writes a newline, "End of file", then '=' padding to 60 characters: 12 characters of text
    // plus 48 '='.
    data(QStringLiteral("\nEnd of file"), closingLineWidth, QTextStream::AlignLeft, QLatin1Char('='));
    // The stream goes first, while its file is still open.
    stream.reset();
    file.close();
}

bool TextLogger::isOpen() const
{
    return file.isOpen();
}

void TextLogger::info(const QString& message, const QString& source)
{
    event(infoMessage + message, source);
}

void TextLogger::warning(const QString& message, const QString& source)
{
    event(warningMessage + message, source);
}

void TextLogger::error(const QString& message, const QString& source)
{
    event(errorMessage + message, source);
}

void TextLogger::critical(const QString& message, const QString& source)
{
    event(criticalMessage + message, source);
}

// Both arguments are ignored.
void TextLogger::debug(const QString&, const QString&)
{
}

void TextLogger::event(const QString& message, const QString& source)
{
    if (!file.isOpen())
        return;
    QTextStream& out = *stream;
    // Width 0 keeps the time stamp and message from being padded to a column.
    out.setFieldWidth(0);
    // The leading newline also ends a line of data columns written before this entry.
    out << '\n' << QDateTime::currentDateTime().toString(timeStampFormat);
    if (!source.isEmpty())
        out << " - " << "Event at " << source;
    out << " : " << message;
    // The entry reaches the disk now: after a power cut, the very case the UPS supervision is
    // for, the newest entry is the one that matters.
    out.flush();
}

void TextLogger::data(const QString& text, int width, QTextStream::FieldAlignment alignment, QChar pad)
{
    // An empty text writes no padding either.
    if (!file.isOpen() || text.isEmpty())
        return;
    QTextStream& out = *stream;
    out.setFieldAlignment(alignment);
    out.setPadChar(pad);
    out.setFieldWidth(width);
    out << text;
    // Puts back the defaults so that the next event or column starts unpadded.
    out.setFieldWidth(0);
    out.setFieldAlignment(QTextStream::AlignLeft);
    out.setPadChar(QLatin1Char(' '));
    out.flush();
}
