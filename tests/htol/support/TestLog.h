#pragma once

#include "log/TextLogger.h"

#include <QTemporaryDir>

// A fresh text log file per test function: open() in init, close() in cleanup.
struct TestLog {
    QTemporaryDir folder;
    QString path;
    int number = 0;

    bool open()
    {
        path = folder.filePath(QStringLiteral("log-%1.txt").arg(++number));
        return TextLogger::getInstance()->open(path);
    }
    static void close() { TextLogger::getInstance()->close(); }
};
