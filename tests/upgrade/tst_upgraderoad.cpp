// The whole upgrade road through the board connection: a mismatching board, the user's Yes,
// the bootloader command, the outside programmer's progress in the dialog, and the board
// identified again with its new firmware.
#include "CmdNames.h"
#include "CommunicationPort.h"
#include "ModalAnswerer.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"
#include "installationProblem.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProgressDialog>
#include <QtTest>

#include <memory>

using Communication::Port;

namespace {

// Relative to the runtime folder, which init fills with placeholder content. The version in the
// name matches the simulated board's --upgrade-version and the text of the question box.
const QString image = QStringLiteral("firmware/BOARD_PCB_086_QVR4120_DEVKIT-2_13_0.cyacd2");
const QString programmer = QStringLiteral("dfu-tool/Psoc-dfu-tool/dfuh-cli");

// A PSoC DFU host stand-in: notes its arguments, reports progress, ends with the given code.
QByteArray fakeProgrammer(int exitCode)
{
    // Writes its arguments into its working directory and prints three progress rows. The 50 ms
    // sleeps keep each row up long enough for the 5 ms poll to see it.
    return QByteArray("#!/bin/sh\n"
                      "echo \"$@\" > programmer-arguments.txt\n"
                      "for row in 10 40 75; do echo \"Programming row $row of 100\"; sleep 0.05; done\n"
                      "exit ")
           + QByteArray::number(exitCode) + "\n";
}

// Notes the highest value the progress dialog showed while it was up.
class ProgressWatcher : public QObject
{
public:
    ProgressWatcher()
    {
        // The dialog is made and closed inside the code under test, so it is found by polling the
        // top-level widgets. highest keeps the maximum across all polls.
        connect(&poll, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible()) {
                    shown = true;
                    highest = std::max(highest, dialog->value());
                }
        });
        poll.start(5);
    }
    bool shown = false;
    int highest = -1;

private:
    QTimer poll;
};

bool waitForState(const Port& port, Port::State state, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Spins the event loop in 10 ms steps. The final check also counts a state reached right at
    // the deadline.
    while (port.getState() != state && !deadline.hasExpired())
        QTest::qWait(10);
    return port.getState() == state;
}

} // namespace

class TestUpgradeRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<RuntimeFolder> runtime;
    int quitRequests = 0;

private slots:
    void initTestCase()
    {
        setQuitRequestHandler([this] { ++quitRequests; });
    }

    void init()
    {
        quitRequests = 0;
        setQuitRequestHandler([this] { ++quitRequests; });
        // A new runtime folder for each test holds the image and the real PortProbe. cleanup drops
        // it again.
        runtime = std::make_unique<RuntimeFolder>();
        QVERIFY(runtime->addFile(image, "image"));
        QVERIFY(runtime->addPortProbe());
    }

    void cleanup() { runtime.reset(); }

    void upgradeAndReconnect()
    {
        QVERIFY(runtime->addProgram(programmer, fakeProgrammer(0)));
        SimulatedBoard board({"--upgrade-version", "2.13.0"});
        QVERIFY(board.isReady());
        Port port;
        QStringList states;
        connect(&port, &Port::connectionStatus, [&states](Port::State state) { states << QString::number(state); });
        // Every box is answered with Yes, so the upgrade question is accepted.
        ModalAnswerer user(QMessageBox::Yes);
        ProgressWatcher progress;

        QVERIFY(port.connectTo(board.announcedName()));
        QVERIFY(user.waitForBoxes(1));
        QVERIFY(user.boxes().first().text.contains("Compatible firmware: BOARD_PCB_086_QVR4120_DEVKIT 2.13.0.cyacd2"));
        QVERIFY(waitForState(port, Port::Connected, 15000));

        // The port runs up through two states, falls back to 0 for the upgrade, then runs up
        // again, this time on to the connected state.
        QCOMPARE(states, (QStringList{"1", "2", "0", "1", "2", "3"}));
        QCOMPARE(port.getFirmwareInformation().bspVersion, QString("2.13.0"));
        QVERIFY(port.getFirmwareInformation().official);
        QCOMPARE(user.boxes().size(), 1);
        QCOMPARE(quitRequests, 0);
        QVERIFY(progress.shown);
        // 75 is the last row the fake programmer prints, so every progress row reached the dialog.
        QCOMPARE(progress.highest, 75);

        QList<int> commands;
        for (const SimulatedFrame& frame : board.frames())
            commands << frame.command;
        // Before the upgrade only firmware information is asked. After reconnecting, board
        // information follows the firmware check.
        QCOMPARE(commands, (QList<int>{CMD_GET_FIRMWARE_INFORMATION, CMD_UPGRADE_FIRMWARE, CMD_GET_FIRMWARE_INFORMATION,
                                       CMD_GET_BOARD_INFORMATION}));
        QFile arguments("programmer-arguments.txt");
        QVERIFY(arguments.open(QIODevice::ReadOnly));
        // The programmer is given the image, the bootloader port ttySIM1 (the board's second
        // announced port) and fixed UART settings.
        QCOMPARE(arguments.readAll().trimmed(),
                 QByteArray("--program-device " + image.toUtf8()
                            + " --hwid ttySIM1 --uart-baudrate 115200 --uart-databits 8 --uart-paritytype None "
                              "--uart-stopbits 1"));
    }

    void failedProgrammingEndsTheApplication()
    {
        QVERIFY(runtime->addProgram(programmer, fakeProgrammer(3)));
        SimulatedBoard board;
        Port port;
        ModalAnswerer user(QMessageBox::Yes);
        QVERIFY(port.connectTo(board.announcedName()));
        // The first box is the upgrade question, the second the failure. Only the second is
        // checked.
        QVERIFY(user.waitForBoxes(2, 10000));
        QCOMPARE(user.boxes().at(1).text, QString("Upgrade process failed with status 3"));
        QCOMPARE(user.boxes().at(1).icon, QMessageBox::Critical);
        QCOMPARE(user.boxes().at(1).title, QString("Error"));
        // The failed upgrade asks exactly once for the application to quit.
        QCOMPARE(quitRequests, 1);
    }
};

QTEST_MAIN(TestUpgradeRoad)
#include "tst_upgraderoad.moc"
