/*
 * Runs a SCPI simulator script as a python3 child process and drives it with one compact JSON
 * request per line on stdin, reading one JSON reply line from stdout. The constructor starts the
 * script and waits for a first line `{"event":"ready","port":N}`; the port stays 0 if the start or
 * that handshake fails, which `isReady` reports. `control` carries every later request, and
 * `lines`, `texts` and `clear` are built on it. `stop` asks the process to quit and kills it if
 * needed; the destructor calls it. `configure` writes a resource file under the home folder.
 */
#include "ScpiInstrument.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Polls in 20 ms waits until a whole line is buffered. It returns an empty array when the deadline
// passes or the process has ended, which `fromJson` turns into an empty object, so callers see
// port 0, `ok` false or no lines.
QByteArray readLine(QProcess& process, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return QByteArray();
        process.waitForReadyRead(20);
    }
    return process.readLine().trimmed();
}

} // namespace

ScpiInstrument::ScpiInstrument(const QString& model)
{
    // Forwarding stderr to the test's own stderr leaves stdout carrying protocol lines only.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start("/usr/bin/python3", {SCPI_SIMULATOR_SCRIPT, "--model", model});
    if (!process.waitForStarted(5000))
        return;
    const QJsonObject ready = QJsonDocument::fromJson(readLine(process, 10000)).object();
    if (ready.value("event").toString() == "ready")
        port = ready.value("port").toInt();
}

ScpiInstrument::~ScpiInstrument()
{
    stop();
}

void ScpiInstrument::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    // If the quit request and end of input do not end the process within 3 s, it is killed.
    process.write("{\"op\":\"quit\"}\n");
    process.closeWriteChannel();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

QString ScpiInstrument::resource() const
{
    return QString("TCPIP0::127.0.0.1::%1::SOCKET").arg(port);
}

QJsonObject ScpiInstrument::control(const QJsonObject& request)
{
    // Compact JSON holds no raw newline, so the appended '\n' always ends exactly one request.
    process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    return QJsonDocument::fromJson(readLine(process, 5000)).object();
}

QList<ScpiInstrument::Line> ScpiInstrument::lines()
{
    QList<Line> received;
    for (const QJsonValue& line : control({{"op", "lines"}}).value("lines").toArray())
        received << Line{line.toObject().value("text").toString(), line.toObject().value("time").toDouble()};
    return received;
}

QStringList ScpiInstrument::texts()
{
    QStringList received;
    for (const Line& line : lines())
        received << line.text;
    return received;
}

bool ScpiInstrument::clear()
{
    return control({{"op", "clear"}}).value("ok").toBool();
}

bool ScpiInstrument::configure(const QStringList& resources)
{
    const QString folder = QDir::homePath() + "/.config/devkit-gui";
    QFile file(folder + "/visa-resources.conf");
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Truncates any earlier file: a comment header, then one resource per line.
    file.write("# bench instruments of the test\n" + resources.join('\n').toUtf8() + '\n');
    return true;
}
