/*
 * Gives each test a fresh temporary folder that becomes the working directory and holds a
 * simulated-ports subfolder, whose path is exported through an environment variable. The
 * destructor puts back the earlier working directory and variable. The helpers write plain or
 * executable files into the folder, link build outputs into it and remove entries, all by paths
 * relative to the folder.
 */
#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const char* const simulatedPortsVariable = "DEVKIT_SIMULATED_PORTS";
}

RuntimeFolder::RuntimeFolder()
    : previousWorkingDirectory(QDir::currentPath())
    , previousSimulatedPorts(qgetenv(simulatedPortsVariable))
{
    // If the temporary folder could not be made, neither the environment nor the working directory
    // is touched.
    if (!folder.isValid())
        return;
    QDir(folder.path()).mkpath(QStringLiteral("simulated-ports"));
    // The variable is exported here, before anything reads it, so a simulator started later and
    // the program look at the same folder.
    qputenv(simulatedPortsVariable, simulatedPortsPath().toLocal8Bit());
    QDir::setCurrent(folder.path());
}

RuntimeFolder::~RuntimeFolder()
{
    QDir::setCurrent(previousWorkingDirectory);
    // qgetenv gives a null array when the variable was unset, which differs from set-but-empty, so
    // the earlier environment comes back exactly.
    if (previousSimulatedPorts.isNull())
        qunsetenv(simulatedPortsVariable);
    else
        qputenv(simulatedPortsVariable, previousSimulatedPorts);
}

QString RuntimeFolder::simulatedPortsPath() const
{
    return folder.filePath(QStringLiteral("simulated-ports"));
}

bool RuntimeFolder::addFile(const QString& relativePath, const QByteArray& content)
{
    const QString target = folder.filePath(relativePath);
    // Intermediate folders of a nested path such as firmware/a/x.hex are made first; if mkpath
    // fails, the open below fails too.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    // Returns true only if the file opened and every byte was written; empty content writes zero
    // bytes and still counts.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

bool RuntimeFolder::addProgram(const QString& relativePath, const QByteArray& script)
{
    return addFile(relativePath, script)
           && QFile::setPermissions(folder.filePath(relativePath),
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
}

bool RuntimeFolder::addPortProbe()
{
    return linkProgramFile(QStringLiteral("PortProbe"));
}

bool RuntimeFolder::linkProgramFile(const QString& relativePath)
{
    return QFile::link(QStringLiteral(DEVKIT_PROGRAM_DIR "/") + relativePath, folder.filePath(relativePath));
}

bool RuntimeFolder::remove(const QString& relativePath)
{
    const QString target = folder.filePath(relativePath);
    return QFileInfo(target).isDir() ? QDir(target).removeRecursively() : QFile::remove(target);
}
