#pragma once

#include "log/TextLogger.h"

#include <QTemporaryDir>

// A fresh text log file per test function: open() in init, close() in cleanup.
struct TestLog {
    QTemporaryDir folder;
    QString path;
    int number = 0;

    // A name no file has yet.
    QString nextPath()
    {
        path = folder.filePath(QStringLiteral("log-%1.txt").arg(++number));
        return path;
    }
    bool open() { return TextLogger::getInstance()->open(nextPath()); }
    static void close() { TextLogger::getInstance()->close(); }
};
