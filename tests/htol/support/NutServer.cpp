/*
 * Runs a private Network UPS Tools server for a test. The constructor writes ups.conf, upsd.conf,
 * an empty upsd.users and one device file per UPS into a temporary folder. It then starts one
 * dummy-ups driver per UPS and upsd, and counts as ready only once upsc reports each UPS's
 * configured status. Each daemon is pointed at the folder through NUT_CONFPATH and the state
 * paths. setVariables rewrites a device file and waits for the new status, and the destructor
 * stops upsd and then the drivers.
 */
#include "NutServer.h"

#include "FreePort.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

namespace {

const QString upscProgram = QStringLiteral("/usr/bin/upsc");
// The foreground daemons themselves; /sbin/upsd is a wrapper that reads the system's nut.conf.
const QString upsdProgram = QStringLiteral("/lib/nut/upsd");
const QString driverProgram = QStringLiteral("/lib/nut/dummy-ups");
// The driver checks its file every 2 s, by a modification time of one-second resolution.
constexpr int fileTimeResolutionMs = 1100;

bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(content);
    file.close();
    // Permissions are set after the write, so the result reports both the mode change and nothing
    // else; write errors themselves go unchecked.
    return file.setPermissions(permissions);
}

QString statusOf(const QStringList& variables)
{
    for (const QString& line : variables)
        if (line.startsWith(QLatin1String("ups.status:")))
            return line.mid(int(strlen("ups.status:"))).trimmed();
    return QString();
}

} // namespace

NutServer::NutServer(const QList<Ups>& upses)
{
    port = freeLoopbackPort();
    const QString state = folder.filePath(QStringLiteral("state"));
    // Any failure here returns with ready still false, which isReady then reports.
    if (!folder.isValid() || port == 0 || !QDir().mkpath(state)
        || !QFile::setPermissions(state, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;

    QByteArray upsConf;
    for (const Ups& ups : upses) {
        // Each UPS's section names the dummy-ups driver and its device file in the folder.
        upsConf += "[" + ups.name.toUtf8() + "]\n  driver = dummy-ups\n  port = "
            + folder.filePath(ups.name + ".dev").toUtf8() + "\n  desc = \"Simulated UPS\"\n";
        if (!writeDeviceFile(ups.name, ups.variables))
            return;
    }
    const QFile::Permissions privateFile = QFile::ReadOwner | QFile::WriteOwner;
    if (!writeFile(folder.filePath("ups.conf"), upsConf, privateFile)
        || !writeFile(folder.filePath("upsd.conf"), "LISTEN 127.0.0.1 " + QByteArray::number(port) + "\n", privateFile)
        || !writeFile(folder.filePath("upsd.users"), QByteArray(), privateFile))
        return;

    for (const Ups& ups : upses)
        drivers << std::shared_ptr<QProcess>(startDaemon(driverProgram, {"-a", ups.name, "-u", "root", "-F"}));
    upsd.reset(startDaemon(upsdProgram, {"-u", "root", "-F"}));

    ready = true;
    // Waits up to 15 s per UPS; once one UPS fails, && skips waiting for the rest.
    for (const Ups& ups : upses)
        ready = ready && waitForStatus(ups.name, statusOf(ups.variables), 15000);
}

NutServer::~NutServer()
{
    stopServer();
    for (const std::shared_ptr<QProcess>& driver : drivers) {
        // Terminate, then kill if still running after 3 s, then wait another second to reap the
        // process.
        driver->terminate();
        if (!driver->waitForFinished(3000))
            driver->kill();
        driver->waitForFinished(1000);
    }
}

QProcess* NutServer::startDaemon(const QString& program, const QStringList& arguments)
{
    auto* process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("NUT_CONFPATH", folder.path());
    environment.insert("NUT_STATEPATH", folder.filePath("state"));
    environment.insert("NUT_ALTPIDPATH", folder.filePath("state"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // The output log is named after the program and arguments.value(1), which is the UPS name for
    // a driver and "root" for upsd.
    process->setStandardOutputFile(folder.filePath(QFileInfo(program).fileName() + "-" + arguments.value(1) + ".log"));
    process->start(program, arguments);
    // A program that fails to start is still returned, not running; the failure shows later as
    // ready staying false.
    process->waitForStarted(5000);
    return process;
}

void NutServer::stopServer()
{
    // Returns at once when upsd never started or has already ended, so a call from the test
    // followed by the destructor's call stops it only once.
    if (!upsd || upsd->state() == QProcess::NotRunning)
        return;
    upsd->terminate();
    if (!upsd->waitForFinished(3000))
        upsd->kill();
    upsd->waitForFinished(1000);
}

QString NutServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

QString NutServer::query(const QString& ups, const QString& variable) const
{
    QProcess upsc;
    upsc.start(upscProgram, {ups + "@" + address(), variable});
    if (!upsc.waitForFinished(5000))
        return QString();
    // The output is trimmed of its trailing newline; a timeout gives an empty string.
    return QString::fromUtf8(upsc.readAllStandardOutput()).trimmed();
}

bool NutServer::writeDeviceFile(const QString& ups, const QStringList& variables)
{
    // A second edit within the same second would go unnoticed by the driver.
    if (lastWrite.contains(ups)) {
        const qint64 since = lastWrite.value(ups).msecsTo(QDateTime::currentDateTime());
        // A write 300 ms after the last one sleeps 800 ms, so the new modification time falls in a
        // later second than the previous one.
        if (since < fileTimeResolutionMs)
            QThread::msleep(static_cast<unsigned long>(fileTimeResolutionMs - since));
    }
    const bool written = writeFile(folder.filePath(ups + ".dev"), (variables.join('\n') + '\n').toUtf8(),
                                   QFile::ReadOwner | QFile::WriteOwner);
    // The time is recorded even when the write failed.
    lastWrite.insert(ups, QDateTime::currentDateTime());
    return written;
}

bool NutServer::waitForStatus(const QString& ups, const QString& status, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Polls every 200 ms until the status matches or the deadline passes; qWait keeps the
        // event loop running meanwhile.
        if (query(ups, "ups.status") == status)
            return true;
        QTest::qWait(200);
    }
    return false;
}

bool NutServer::setVariables(const QString& ups, const QStringList& variables)
{
    return writeDeviceFile(ups, variables) && waitForStatus(ups, statusOf(variables), 15000);
}
