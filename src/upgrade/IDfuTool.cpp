/*
 * Provides the checks and progress parsing shared by the programming tools: each check reports its
 * problem through reportInstallationProblem and returns false, and the progress helper turns a
 * pattern's first capture into a percentage for the listener.
 */
#include "IDfuTool.h"

#include "installationProblem.h"

#include <QRegExp>

namespace {

bool requireFile(const QFile& file)
{
    if (file.exists())
        return true;
    reportInstallationProblem(file.fileName() + QStringLiteral(" was not found. Please verify installation."));
    return false;
}

} // namespace

IDfuTool::IDfuTool(const QString& firmwarePath, const QString& toolPath)
    : firmware(firmwarePath)
    , tool(toolPath)
{
}

bool IDfuTool::requireBootloaderPort() const
{
    if (!port.isEmpty())
        return true;
    reportInstallationProblem(QStringLiteral("Bootloader COM port was not found. Please verify connection"));
    return false;
}

bool IDfuTool::requireProgramAndImage() const
{
    // Short-circuits, so a missing program is reported without the image being checked.
    return requireFile(tool) && requireFile(firmware);
}

void IDfuTool::reportProgressMatching(const QString& pattern, ProgressListener& listener, const QString& line)
{
    QRegExp expression(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    if (expression.indexIn(line) < 0)
        return;
    // A capture that does not convert is dropped instead of being reported as 0 percent; "100"
    // becomes 100.
    bool converted = false;
    const uint percent = expression.cap(1).toUInt(&converted);
    if (converted)
        listener.updateProgress(uint8_t(percent));
}
