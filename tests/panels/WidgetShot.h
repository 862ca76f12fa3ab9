#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Saves what a panel test shows as <name>.png into $DEVKIT_SHOT_DIR, when that is set, so the
// panels can be looked at as a user sees them (run the test under Xvfb for a real window).
inline void saveWidgetShot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("DEVKIT_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + ".png"));
}

// Gives the application the program's own fonts and style sheet, as the program does at start-up, so a
// shot shows the panel as users see it. Only while shots are taken: the tests themselves must
// not depend on the look.
inline void useProgramStyleSheetForShots()
{
    if (qEnvironmentVariable("DEVKIT_SHOT_DIR").isEmpty())
        return;
    const QDir runtime(QDir(qEnvironmentVariable("DEVKIT_SOURCE_DIR")).filePath("runtime"));
    for (const char* font : {"fonts/Montserrat-bold.otf", "fonts/SourceSansPro-Regular.otf"})
        QFontDatabase::addApplicationFont(runtime.filePath(font));
    QFile sheet(runtime.filePath("styles/StyleSheet.css"));
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}
