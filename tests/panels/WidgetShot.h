#pragma once

#include <QDir>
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
