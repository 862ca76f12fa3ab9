/*
 * Reads OpenOCD's program and scripts paths from the application's QSettings, falling back to the
 * struct's defaults, and derives the board configuration's path from the scripts folder.
 */
#include "flash/OpenOcdSettings.h"

#include <QSettings>

OpenOcdSettings OpenOcdSettings::fromSettings()
{
    const OpenOcdSettings defaults;
    const QSettings settings;
    OpenOcdSettings read;
    read.program = settings.value(QStringLiteral("openocd/program"), defaults.program).toString();
    read.scripts = settings.value(QStringLiteral("openocd/scripts"), defaults.scripts).toString();
    return read;
}

QString OpenOcdSettings::boardConfiguration() const
{
    return scripts + QStringLiteral("/board/st_nucleo_f4.cfg");
}
