#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A throw-away runtime folder that becomes the working directory while it lives: the program
// looks for "firmware", "dfu-tool", PortProbe and its other files relative to it. It also holds
// the folder in which simulated boards announce their ports (DEVKIT_SIMULATED_PORTS).
class RuntimeFolder
{
public:
    RuntimeFolder();
    ~RuntimeFolder();

    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    bool isValid() const { return folder.isValid(); }
    QString path() const { return folder.path(); }
    QString simulatedPortsPath() const;

    bool addFile(const QString& relativePath, const QByteArray& content = {});
    // An executable file, for stand-ins of outside programs (a shell or Python script).
    bool addProgram(const QString& relativePath, const QByteArray& script);
    // The project's own PortProbe, as the build lays it beside the program.
    bool addPortProbe();
    // A file or folder that the build lays beside the program ("styles", "fonts"), linked in.
    bool linkProgramFile(const QString& relativePath);
    bool remove(const QString& relativePath);

private:
    QTemporaryDir folder;
    QString previousWorkingDirectory;
    QByteArray previousSimulatedPorts;
};
