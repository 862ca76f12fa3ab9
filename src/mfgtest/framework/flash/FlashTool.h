#pragma once

#include "flash/OpenOcdSettings.h"

#include "BoardSupportType.h"
#include "ICommandListener.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <string>

// Programs a firmware image into the device under test over JTAG by running OpenOCD, watching
// its output (both channels: OpenOCD writes everything to standard error) for the marker
// "** Programming Finished **". A run ends once:
// - marker seen: programmingDone(true) at once, then the listener's onSuccess(true) 10 s later
//   (the device needs the time to restart);
// - OpenOCD ends without the marker, cannot start, the image is refused, or 30 s pass: the
//   listener's onSuccess(false), or programmingDone(false) when there is no listener.
class FlashTool : public QObject
{
    Q_OBJECT

public:
    static constexpr int runLimitMs = 30000;
    static constexpr int successDelayMs = 10000;
    static constexpr const char* finishedMarker = "** Programming Finished **";

    // OpenOCD's place from the settings (OpenOcdSettings::fromSettings).
    FlashTool();
    explicit FlashTool(OpenOcdSettings settings);
    ~FlashTool() override;

    // Returns at once. Throws std::invalid_argument "BoardType not supported" for any board but
    // BOARD_PCB_101_MANUFACTURING_TEST, before anything changes.
    void program(const std::string& imagePath, ICommandListener<bool>* listener, BoardSupportType boardType);

    // OpenOCD's command line for an accepted image, every path made absolute.
    QStringList arguments(const QString& absoluteImagePath) const;

signals:
    void programmingDone(bool success);

private slots:
    void parseProcessOutput();

private:
    void echoAndWatch(const QByteArray& line);
    void processEnded();
    void endWithFailure(const QString& reason);
    void stopRun();

    std::unique_ptr<QProcess> process;
    bool success = false;
    bool running = false;
    OpenOcdSettings settings;
    QTimer timer;
    QTimer successDelay;
    ICommandListener<bool>* listener = nullptr;
};
