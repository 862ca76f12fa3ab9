#include "StDfuTool.h"

#include "portDiscovery.h"

StDfuTool::StDfuTool(const QString& firmwarePath)
    : IDfuTool(firmwarePath, stm32ProgrammerPath())
    , startAddress(QStringLiteral("0x8000001"))
{
    // A missing programmer has already been reported by the presence check itself.
    if (isBootloaderStDevicePresent())
        port = QStringLiteral("port=usb1");
    if (!requireBootloaderPort() || !requireProgramAndImage())
        return;
    arguments = QStringList{QStringLiteral("--connect"), port, QStringLiteral("-d"), firmwarePath,
                            QStringLiteral("--start"), startAddress};
}

void StDfuTool::processDfutToolOutput(ProgressListener& listener, const QString& line) const
{
    // Only a percentage that ends the line is progress; "45% done" and the like are not.
    reportProgressMatching(QStringLiteral("(([1-9]?[0-9])|(100))%$"), listener, line);
}
