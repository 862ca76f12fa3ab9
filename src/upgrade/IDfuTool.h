#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>

// One outside programming program: which program writes which image, with which arguments,
// and how its output lines tell the progress. A tool whose checks failed has already told the
// user (and asked the application to quit) and holds no arguments.
class IDfuTool
{
public:
    // Receives the programming progress, in percent.
    class ProgressListener
    {
    public:
        virtual ~ProgressListener() = default;
        virtual void updateProgress(uint8_t percent) = 0;
    };

    virtual ~IDfuTool() = default;

    IDfuTool(const IDfuTool&) = delete;
    IDfuTool& operator=(const IDfuTool&) = delete;

    // Reads one line of the program's output and passes the progress it reports, if any.
    virtual void processDfutToolOutput(ProgressListener& listener, const QString& line) const = 0;

    bool passedChecks() const { return !arguments.isEmpty(); }

    QFile firmware;
    QFile tool;
    QString port;
    QStringList arguments;

protected:
    IDfuTool(const QString& firmwarePath, const QString& toolPath);

    // Each tells the user about the first problem found and returns false.
    bool requireBootloaderPort() const;
    bool requireProgramAndImage() const;

    // Reports the first capture of `pattern` found in the line as the progress.
    static void reportProgressMatching(const QString& pattern, ProgressListener& listener, const QString& line);
};
