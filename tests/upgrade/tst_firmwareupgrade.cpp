/*
 * Drives FirmwareUpgradeManager, PsocDfuTool and StDfuTool against fake PortProbe and programmer
 * shell scripts placed in a RuntimeFolder. The scripts write their arguments to arguments.txt, and
 * the hanging one also writes its pid; the helpers read these back from the test's current
 * directory. ModalAnswerer captures message boxes and the installed handler counts quit requests.
 * Most tests call initDfuTool directly through programNow to skip the bootloader wait, while
 * upgradeRunsToCompletion goes through start() with a SimulatedBoard on a real
 * Communication::Stack.
 */
#include "CmdNames.h"
#include "CommunicationStack.h"
#include "FirmwareUpgradeManager.h"
#include "ModalAnswerer.h"
#include "PsocDfuTool.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"
#include "StDfuTool.h"
#include "StreamCapture.h"
#include "installationProblem.h"
#include "portDiscovery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString psocImage = QStringLiteral("firmware/BOARD_PCB_121_QVR4120_DEVKIT-2_13_0.cyacd2");
const QString stImage = QStringLiteral("firmware/BOARD_PCB_136_QVR7350_DEVKIT-2_13_0.hex");

// A programmer that keeps running until it is stopped, and tells who it is.
const QByteArray hangingProgrammer = "echo $$ > pid\nexec sleep 30\n";

// ttyACM3 matches the port that portProbeScript reports when a bootloader is attached.
const QStringList psocArguments{"--program-device", psocImage, "--hwid", "ttyACM3", "--uart-baudrate", "115200",
                                "--uart-databits", "8", "--uart-paritytype", "None", "--uart-stopbits", "1"};
const QStringList stArguments{"--connect", "port=usb1", "-d", stImage, "--start", "0x8000001"};

// The fake programmers note their arguments, then run the test's script.
QByteArray programmerScript(const QByteArray& programming)
{
    // printf '%s\n' writes each argument on its own line, which recordedArguments splits back into
    // a list.
    return "#!/bin/sh\nprintf '%s\\n' \"$@\" > arguments.txt\n" + programming;
}

QByteArray stProgrammerScript(bool deviceAttached, const QByteArray& programming)
{
    // The -l call is the device query: it prints one of two listing lines and exits 0; any other
    // call falls through to the recording script.
    const QByteArray listing = deviceAttached ? "Total number of available STM32 device in DFU mode: 1"
                                              : "No STM32 device in DFU mode connected";
    return "#!/bin/sh\nif [ \"$1\" = -l ]; then\n  echo '      " + listing + "'\n  exit 0\nfi\n"
           + programmerScript(programming);
}

QByteArray portProbeScript(bool bootloaderAttached)
{
    // PortProbe's output is a port name line followed by a description line; only the attached
    // case reports a DFU transport, on ttyACM3.
    return bootloaderAttached ? "#!/bin/sh\nprintf 'ttyACM3\\nDFU USB CDC Transport\\n'\n"
                              : "#!/bin/sh\nprintf 'ttyACM0\\nUSB DevKit board\\n'\n";
}

QStringList recordedArguments()
{
    QFile file(QStringLiteral("arguments.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the final newline, and a missing file gives an
    // empty list.
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Returns an empty string when no programmer has written a pid.
QString recordedPid()
{
    QFile file(QStringLiteral("pid"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
}

bool processAlive(const QString& pid)
{
    // Liveness is judged by whether /proc/<pid> exists, so this only works where /proc is mounted.
    return QFileInfo::exists(QStringLiteral("/proc/") + pid);
}

// Returns the first QProgressDialog among the top-level widgets, or nullptr when none exists.
QProgressDialog* progressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget))
            return dialog;
    return nullptr;
}

// The programming step without the bootloader wait before it.
void programNow(FirmwareUpgradeManager& manager)
{
    // initDfuTool is called by name through the meta-object, and the call fails if no such
    // invokable member exists.
    QVERIFY(QMetaObject::invokeMethod(&manager, "initDfuTool"));
}

// Records each reported percent in order, so a line that yields no progress leaves the list empty.
struct RecordingListener : IDfuTool::ProgressListener {
    QList<int> percents;
    void updateProgress(uint8_t percent) override { percents << percent; }
};

} // namespace

class TestFirmwareUpgrade : public QObject
{
    Q_OBJECT

    std::unique_ptr<RuntimeFolder> folder;
    std::unique_ptr<ModalAnswerer> answerer;
    int quitRequests = 0;

    // PortProbe, both programmers and the image, each present or not.
    void install(const QByteArray& programming, bool bootloaderAttached = true, bool programsPresent = true,
                 bool imagesPresent = true)
    {
        // PortProbe is always installed; only its answer depends on bootloaderAttached.
        QVERIFY(folder->addProgram(QStringLiteral("PortProbe"), portProbeScript(bootloaderAttached)));
        if (programsPresent) {
            QVERIFY(folder->addProgram(PsocDfuTool::programPath(), programmerScript(programming)));
            QVERIFY(folder->addProgram(stm32ProgrammerPath(), stProgrammerScript(bootloaderAttached, programming)));
        }
        if (imagesPresent) {
            QVERIFY(folder->addFile(psocImage, "image"));
            QVERIFY(folder->addFile(stImage, "image"));
        }
    }

    // Exactly one critical box with this text (or starting with it), and one quit request.
    void expectOneFailure(const QString& text, bool exact = true)
    {
        // Waits for the first box, then the wait below allows a second one that must not appear.
        QVERIFY(answerer->waitForBoxes(1));
        QTest::qWait(300); // room for a second box that must not come
        QCOMPARE(answerer->boxes().size(), 1);
        const ModalAnswerer::Box& box = answerer->boxes().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QCOMPARE(box.textFormat, Qt::PlainText);
        if (exact)
            QCOMPARE(box.text, text);
        else
            QVERIFY2(box.text.startsWith(text), qPrintable(box.text));
        // Every reported failure must also request exactly one quit.
        QCOMPARE(quitRequests, 1);
    }

private slots:
    void init()
    {
        folder = std::make_unique<RuntimeFolder>();
        QVERIFY(folder->isValid());
        answerer = std::make_unique<ModalAnswerer>();
        quitRequests = 0;
        setQuitRequestHandler([this] { ++quitRequests; });
    }

    void cleanup()
    {
        // The answerer is destroyed before the folder.
        answerer.reset();
        folder.reset();
        setQuitRequestHandler(nullptr);
    }

    void toolIsChosenByExtension_data()
    {
        QTest::addColumn<QString>("firmwarePath");
        QTest::addColumn<QStringList>("expectedArguments");
        QTest::newRow("cyacd2: PSoC host") << psocImage << psocArguments;
        QTest::newRow("hex: STM32 programmer") << stImage << stArguments;
        // An empty argument list marks a row that must fail: .CYACD2 and .bin are both rejected
        // with the extension message.
        QTest::newRow("upper-case CYACD2") << QString(psocImage).replace(".cyacd2", ".CYACD2") << QStringList();
        QTest::newRow("bin") << QString(stImage).replace(".hex", ".bin") << QStringList();
    }

    void toolIsChosenByExtension()
    {
        QFETCH(QString, firmwarePath);
        QFETCH(QStringList, expectedArguments);
        install("exit 0\n");
        // install adds only the two standard images, so renamed variants are added here.
        QVERIFY(folder->addFile(firmwarePath, "image"));
        FirmwareUpgradeManager manager(nullptr, firmwarePath);
        programNow(manager);

        if (expectedArguments.isEmpty()) {
            expectOneFailure(QStringLiteral("Firmware file has wrong file extension. Please verify installation"));
            // No arguments.txt means no programmer was started.
            QVERIFY(!QFile::exists(QStringLiteral("arguments.txt")));
            return;
        }
        // QTRY because the programmer runs asynchronously and writes the file later.
        QTRY_COMPARE(recordedArguments(), expectedArguments);
        QVERIFY(answerer->boxes().isEmpty());
        QCOMPARE(quitRequests, 0);
    }

    void failedCheckStopsBeforeProgramming_data()
    {
        QTest::addColumn<QString>("firmwarePath");
        QTest::addColumn<bool>("bootloaderAttached");
        QTest::addColumn<bool>("programsPresent");
        QTest::addColumn<bool>("imagesPresent");
        QTest::addColumn<QString>("expectedText");
        const QString noPort = QStringLiteral("Bootloader COM port was not found. Please verify connection");
        const QString notFound = QStringLiteral(" was not found. Please verify installation.");
        QTest::newRow("PSoC: no bootloader port") << psocImage << false << true << true << noPort;
        QTest::newRow("PSoC: no host program") << psocImage << true << false << true
                                               << PsocDfuTool::programPath() + notFound;
        QTest::newRow("PSoC: no image") << psocImage << true << true << false << psocImage + notFound;
        // With port, programs and image all missing, the port message is expected, so the port is
        // checked first.
        QTest::newRow("PSoC: nothing, port first") << psocImage << false << false << false << noPort;
        QTest::newRow("STM32: no DFU device") << stImage << false << true << true << noPort;
        QTest::newRow("STM32: no programmer") << stImage << true << false << true
                                              << stm32ProgrammerPath() + notFound;
        QTest::newRow("STM32: no image") << stImage << true << true << false << stImage + notFound;
    }

    void failedCheckStopsBeforeProgramming()
    {
        QFETCH(QString, firmwarePath);
        QFETCH(bool, bootloaderAttached);
        QFETCH(bool, programsPresent);
        QFETCH(bool, imagesPresent);
        QFETCH(QString, expectedText);
        install("exit 0\n", bootloaderAttached, programsPresent, imagesPresent);
        FirmwareUpgradeManager manager(nullptr, firmwarePath);
        programNow(manager);

        expectOneFailure(expectedText);
        QVERIFY(!QFile::exists(QStringLiteral("arguments.txt")));
    }

    void progressIsParsedFromOutputLines_data()
    {
        QTest::addColumn<bool>("psoc");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("expected");
        // The PSoC parse takes the first two digits of the line, not a ratio: row 12 of 400 gives
        // 12, and Writing 123 also gives 12.
        QTest::newRow("PSoC row count") << true << "Programming row 12 of 400" << QList<int>{12};
        QTest::newRow("PSoC without digits") << true << "Done" << QList<int>{};
        QTest::newRow("PSoC first two digits") << true << "Writing 123" << QList<int>{12};
        QTest::newRow("STM32 percentage") << false << "Download in Progress: 45%" << QList<int>{45};
        QTest::newRow("STM32 bare percentage") << false << "45%" << QList<int>{45};
        // An STM32 percentage counts only when the % ends the line, so 45% done gives nothing.
        QTest::newRow("STM32 percentage not last") << false << "45% done" << QList<int>{};
        QTest::newRow("STM32 complete") << false << "100%" << QList<int>{100};
        QTest::newRow("STM32 number without %") << false << "Erasing sector 12" << QList<int>{};
    }

    void progressIsParsedFromOutputLines()
    {
        QFETCH(bool, psoc);
        QFETCH(QString, line);
        QFETCH(QList<int>, expected);
        install("exit 0\n");
        std::unique_ptr<IDfuTool> tool;
        if (psoc)
            tool = std::make_unique<PsocDfuTool>(psocImage);
        else
            tool = std::make_unique<StDfuTool>(stImage);
        // passedChecks needs the programs and images from install.
        QVERIFY(tool->passedChecks());

        RecordingListener listener;
        tool->processDfutToolOutput(listener, line);
        QCOMPARE(listener.percents, expected);
    }

    // Command 254, the dialog, the programmer's progress and the completion, on a real stack.
    void upgradeRunsToCompletion()
    {
        // The script prints row 40, waits for a file named step, prints Done and row 70, then
        // waits for finish; the test creates both files to pace it.
        install("echo 'Programming row 40 of 100'\n"
                "while [ ! -e step ]; do sleep 0.05; done\n"
                "echo 'Done'\n"
                "echo 'Programming row 70 of 100'\n"
                "while [ ! -e finish ]; do sleep 0.05; done\n"
                "exit 0\n");
        SimulatedBoard board;
        QVERIFY(board.isReady());
        Communication::Stack stack;
        QVERIFY(stack.connectTo(board.portName()));
        StreamCapture capture;

        FirmwareUpgradeManager manager(&stack, psocImage);
        QSignalSpy completed(&manager, &FirmwareUpgradeManager::upgradeComplete);
        QElapsedTimer clock;
        clock.start();
        manager.start();

        // Exactly one frame must reach the board, with the upgrade command and an empty payload.
        const QList<SimulatedFrame> frames = board.waitFrames(1);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().command, int(CMD_UPGRADE_FIRMWARE));
        QVERIFY(frames.first().payload.isEmpty());

        QPointer<QProgressDialog> dialog = progressDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog->labelText(), QStringLiteral("Flashing new firmware image.."));
        QCOMPARE(dialog->minimum(), 0);
        QCOMPARE(dialog->maximum(), 100);
        QCOMPARE(dialog->value(), 0);
        // No push buttons means the dialog has no cancel button.
        QVERIFY(dialog->findChildren<QPushButton*>().isEmpty());

        // The 8 s timeout covers bootloaderWaitMs, and the elapsed check below shows progress
        // began only after that wait.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->value(), 40, 8000);
        QVERIFY2(clock.elapsed() >= FirmwareUpgradeManager::bootloaderWaitMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(folder->addFile(QStringLiteral("step")));
        QTRY_COMPARE(dialog->value(), 70);

        qint64 programmingEndedAt = -1;
        // Records when the dialog closes, which is the start of the settle interval.
        connect(dialog, &QDialog::finished, this, [&] { programmingEndedAt = clock.elapsed(); });
        QVERIFY(folder->addFile(QStringLiteral("finish")));
        QVERIFY(completed.wait(8000));
        QVERIFY(!dialog->isVisible());
        // settle runs from the dialog closing to upgradeComplete and must fall in
        // [settleAfterProgrammingMs, settleAfterProgrammingMs + 500).
        const qint64 settle = clock.elapsed() - programmingEndedAt;
        QVERIFY2(programmingEndedAt >= 0 && settle >= FirmwareUpgradeManager::settleAfterProgrammingMs
                     && settle < FirmwareUpgradeManager::settleAfterProgrammingMs + 500,
                 qPrintable(QString::number(settle)));
        QTest::qWait(500);
        // The extra 500 ms wait shows no second completion follows.
        QCOMPARE(completed.size(), 1);
        QVERIFY(answerer->boxes().isEmpty());
        QCOMPARE(quitRequests, 0);

        const QString traffic = QString::fromStdString(capture.stdOut());
        // Stdout carries every programmer line in order, including Done, which moved no progress.
        QVERIFY(traffic.contains(QStringLiteral("Programming row 40 of 100\nDone\nProgramming row 70 of 100\n")));
    }

    void programmerFailureReportsOnce_data()
    {
        QTest::addColumn<QByteArray>("programming");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("expectedText");
        // A signal death is reported with the signal number as status, so kill -KILL gives 9.
        QTest::newRow("exit code 3") << QByteArray("exit 3\n") << true
                                     << QStringLiteral("Upgrade process failed with status 3");
        QTest::newRow("killed by a signal") << QByteArray("kill -KILL $$\n") << true
                                            << QStringLiteral("Upgrade process failed with status 9");
        // This row reuses a script that would succeed but installs it without execute permission.
        QTest::newRow("cannot start") << QByteArray("exit 0\n") << false << QString();
        // With the 500 ms limit set in the test, the message gives the limit as 0.5 s.
        QTest::newRow("hangs past the time limit")
            << hangingProgrammer << true
            << QStringLiteral("Upgrade process did not finish within 0.5 s and was stopped");
    }

    void programmerFailureReportsOnce()
    {
        QFETCH(QByteArray, programming);
        QFETCH(bool, executable);
        QFETCH(QString, expectedText);
        install(programming);
        if (!executable)
            QVERIFY(folder->remove(PsocDfuTool::programPath())
                    && folder->addFile(PsocDfuTool::programPath(), programmerScript(programming)));
        Communication::Stack offline;
        FirmwareUpgradeManager manager(&offline, psocImage);
        // 500 ms keeps the hanging row short.
        manager.setProgrammingTimeLimit(500);
        manager.start();
        QPointer<QProgressDialog> dialog = progressDialog();
        QVERIFY(dialog && dialog->isVisible());
        // start() only shows the dialog here; the programmer is run at once instead of after
        // bootloaderWaitMs.
        programNow(manager);

        if (executable) {
            expectOneFailure(expectedText);
        } else {
            const QString program = QFileInfo(PsocDfuTool::programPath()).absoluteFilePath();
            // Only a prefix is compared, because the text after the colon is the process error
            // description.
            expectOneFailure(QStringLiteral("Upgrade process %1 could not be started: ").arg(program), false);
        }
        QVERIFY(dialog && !dialog->isVisible());
        // Stopped by the time limit itself, well before the manager's own 3 s timer would
        // start a new programming step.
        const QString pid = recordedPid();
        // Only the hanging row writes a pid, so the other rows skip this check.
        if (!pid.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 1000);
    }

    void secondManagerReplacesFirst()
    {
        install(hangingProgrammer);
        Communication::Stack offline;
        auto manager = std::make_unique<FirmwareUpgradeManager>(&offline, psocImage);
        manager->start();
        programNow(*manager);
        QTRY_VERIFY(!recordedPid().isEmpty());
        const QString pid = recordedPid();
        QVERIFY(processAlive(pid));
        QPointer<QProgressDialog> firstDialog = progressDialog();
        QVERIFY(firstDialog);

        // make_unique builds the second manager before the first is destroyed, so by the next line
        // both have happened.
        manager = std::make_unique<FirmwareUpgradeManager>(&offline, psocImage);
        QVERIFY(firstDialog.isNull());
        // Checked at once, without polling, so the first programmer is already gone.
        QVERIFY(!processAlive(pid));
        manager->start();
        QProgressDialog* secondDialog = progressDialog();
        QVERIFY(secondDialog && secondDialog->isVisible());
        // 200 ms is room for a box or quit request that must not appear.
        QTest::qWait(200);
        QVERIFY(answerer->boxes().isEmpty());
        QCOMPARE(quitRequests, 0);
    }
};

QTEST_MAIN(TestFirmwareUpgrade)
#include "tst_firmwareupgrade.moc"
