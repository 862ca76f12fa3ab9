#pragma once

#include <QString>

// Where OpenOCD and its scripts are: the settings "openocd/program" and "openocd/scripts",
// relative to the working directory unless absolute. The defaults are the folder that ships
// beside the program; on Debian they would be /usr/bin/openocd and /usr/share/openocd/scripts.
struct OpenOcdSettings {
    QString program = QStringLiteral("manufacturing/openocd/bin/openOCD.exe");
    QString scripts = QStringLiteral("manufacturing/openocd/scripts");

    static OpenOcdSettings fromSettings();
    // The configuration of the board that carries the device under test.
    QString boardConfiguration() const;
};
