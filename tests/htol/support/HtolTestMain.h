#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

// Every HTOL test runs with the C locale (dates and month names in the log file names) and a
// throw-away home folder, whose Desktop takes the log files and whose configuration folder takes
// the settings, so nothing of the user running the tests is read or written.
inline QString prepareHtolTestEnvironment()
{
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/htol-home-XXXXXX"));
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qunsetenv(variable);
    QDir(home.path()).mkpath(QStringLiteral("Desktop"));
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    return home.path();
}

#define HTOL_TEST_MAIN(TestObject)                                                                                     \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        prepareHtolTestEnvironment();                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
