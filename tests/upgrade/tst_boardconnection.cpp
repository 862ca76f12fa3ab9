#include "BoardTypeNames.h"
#include "CmdNames.h"
#include "CommunicationPort.h"
#include "CommunicationStack.h"
#include "ModalAnswerer.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Communication::Port;

namespace {

const QString devKitKey = QStringLiteral("BOARD_PCB_086_QVR4120_DEVKIT"); // the simulator's default board type 8

// Writes down, in order, everything an observer of the port sees.
class Observer : public ICommandListener<Port::State>
{
public:
    explicit Observer(Port& port)
    {
        QObject::connect(&port, &Port::connectionStatus, [this](Port::State state) { events << QString::number(state); });
        QObject::connect(&port, &Port::firmwareInformationReceived, [this](const Board::FirmwareInfo& info) {
            events << (info.official ? "firmware(official)" : "firmware(unofficial)");
        });
    }
    void onSuccess(Port::State state) override { events << QString("onSuccess(%1)").arg(state); }
    void onFailure() override { events << "onFailure"; }
    void onTimeOut() override { events << "onTimeOut"; }

    QStringList events;
};

} // namespace

class TestBoardConnection : public QObject
{
    Q_OBJECT

    std::unique_ptr<RuntimeFolder> runtime;

    static bool waitForState(const Port& port, Port::State state, int timeoutMs = 5000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (port.getState() != state && !deadline.hasExpired())
            QTest::qWait(10);
        return port.getState() == state;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Board::FirmwareInfo>();
        qRegisterMetaType<Board::Meta>();
    }

    void init()
    {
        runtime = std::make_unique<RuntimeFolder>();
        QVERIFY(runtime->isValid());
        Port::skipFwValidation = false;
    }

    void cleanup()
    {
        Port::skipFwValidation = false;
        runtime.reset();
    }

    void boardTypeKeysAreTheEnumeratorNames()
    {
        const QMetaEnum keys = QMetaEnum::fromType<Port::QBspList>();
        QCOMPARE(keys.keyCount(), 20);
        for (const auto& [type, name] : Board::boardEnumMapping())
            QCOMPARE(Port::boardTypeKey(type), QString::fromLatin1(name.data(), int(name.size())));
        QCOMPARE(Port::boardTypeKey(BoardSupportType(12)), QString());
    }

    void normalConnection()
    {
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_12_2.cyacd2"));
        SimulatedBoard board;
        Port port;
        Observer observer(port);
        ModalAnswerer user;
        QVERIFY(port.connectTo(board.portName(), &observer));
        QVERIFY(waitForState(port, Port::Connected));
        QCOMPARE(observer.events, (QStringList{"1", "2", "firmware(official)", "onSuccess(2)", "3"}));
        QVERIFY(user.boxes().isEmpty());

        const Board::FirmwareInfo firmware = port.getFirmwareInformation();
        QCOMPARE(firmware.bspVersion, QString("2.12.2"));
        QCOMPARE(firmware.boardType, BOARD_PCB_086_QVR4120_DEVKIT);
        QVERIFY(firmware.official);
        const Board::Meta meta = port.getBoardInformation();
        QCOMPARE(meta.devices.size(), 4);
        QCOMPARE(meta.devices[3].chipId, uint16_t(0x4114));
        QCOMPARE(meta.dkMode.getCurrentMode(), Haptic);
        QCOMPARE(port.name(), board.portName());

        const QList<SimulatedFrame> frames = board.frames();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0].command, int(CMD_GET_FIRMWARE_INFORMATION));
        QCOMPARE(frames[1].command, int(CMD_GET_BOARD_INFORMATION));

        QVERIFY(port.disconnect());
        QCOMPARE(observer.events.last(), QString("0"));
        QVERIFY(port.name().isEmpty());
        // The records stay until the next board describes itself.
        QCOMPARE(port.getBoardInformation().devices.size(), 4);
    }

    void legacyFirmwareIsIdentifiedThroughTheBoardInformation()
    {
        QVERIFY(runtime->addFile("firmware/sub/" + devKitKey + "-1_2_3.hex"));
        SimulatedBoard board({"--legacy-firmware", "--board-format", "16", "--board-version", "1.2.3"});
        Port port;
        Observer observer(port);
        QVERIFY(port.connectTo(board.portName(), &observer));
        QVERIFY(waitForState(port, Port::Connected));
        QCOMPARE(observer.events, (QStringList{"1", "2", "firmware(official)", "onSuccess(2)", "3"}));
        QCOMPARE(port.getFirmwareInformation().bspVersion, QString("1.2.3"));
        QVERIFY(port.getFirmwareInformation().stackVersion.isEmpty());
        QCOMPARE(port.getBoardInformation().devices.size(), 4);
    }

    void lineThatDoesNotOpen()
    {
        Port port;
        Observer observer(port);
        QVERIFY(!port.connectTo(QStringLiteral("/dev/no-such-board")));
        QCOMPARE(observer.events, (QStringList{"1", "0"}));
        QVERIFY(port.disconnect());
        QCOMPARE(observer.events, (QStringList{"1", "0", "0"}));
    }

    void firmwareCheck_data()
    {
        QTest::addColumn<QString>("boardVersion");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("skipValidation");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<int>("finalState");
        QTest::addColumn<bool>("official");

        const QString mismatch = "The detected firmware is incompatible with this application.\n"
                                 "Current firmware:        "
                                 + devKitKey + " %1\nCompatible firmware: " + devKitKey
                                 + " 2.13.0.hex\n\nDo you wish to update the firmware?";
        const QString unsupported = "The detected firmware is not supported by this application. "
                                    "Please verify the proper device is connected.";
        const QStringList newer{"firmware/" + devKitKey + "-2_13_0.hex"};

        QTest::newRow("match in a subfolder, any case") << "2.12.2" << QStringList{"firmware/a/" + devKitKey + "-2_12_2.CYACD2"}
                                                        << false << 0 << "" << 3 << true;
        QTest::newRow("version with +") << "2.12.2+build" << QStringList{"firmware/" + devKitKey + "-2_12_2+build.hex"}
                                        << false << 0 << "" << 3 << true;
        QTest::newRow("mismatch, Ignore") << "2.12.2" << newer << false << int(QMessageBox::Ignore)
                                          << mismatch.arg("2.12.2") << 3 << false;
        QTest::newRow("mismatch, Cancel") << "2.12.2" << newer << false << int(QMessageBox::Cancel)
                                          << mismatch.arg("2.12.2") << 0 << false;
        QTest::newRow("mismatch, box closed") << "2.12.2" << newer << false << int(QMessageBox::NoButton)
                                              << mismatch.arg("2.12.2") << 0 << false;
        QTest::newRow("pattern characters match only themselves")
            << ".*" << newer << false << int(QMessageBox::Cancel) << mismatch.arg(".*") << 0 << false;
        QTest::newRow("alternation") << "2|" << newer << false << int(QMessageBox::Cancel) << mismatch.arg("2|") << 0 << false;
        QTest::newRow("unbalanced bracket") << "(" << newer << false << int(QMessageBox::Cancel) << mismatch.arg("(") << 0 << false;
        QTest::newRow("rich text stays text") << "<b>2</b>" << newer << false << int(QMessageBox::Cancel)
                                              << mismatch.arg("<b>2</b>") << 0 << false;
        QTest::newRow("no image for the board") << "2.12.2" << QStringList{"firmware/BOARD_PCB_064-2_12_2.hex"}
                                                << false << int(QMessageBox::Ok) << unsupported << 0 << false;
        QTest::newRow("empty folder") << "2.12.2" << QStringList{} << false << int(QMessageBox::Ok) << unsupported << 0 << false;
        QTest::newRow("empty folder, validation skipped") << "2.12.2" << QStringList{} << true << 0 << "" << 3 << false;
    }
    void firmwareCheck()
    {
        QFETCH(QString, boardVersion);
        QFETCH(QStringList, files);
        QFETCH(bool, skipValidation);
        QFETCH(int, answer);
        QFETCH(QString, boxText);
        QFETCH(int, finalState);
        QFETCH(bool, official);

        for (const QString& file : files)
            QVERIFY(runtime->addFile(file));
        Port::skipFwValidation = skipValidation;
        SimulatedBoard board({"--bsp-version", boardVersion});
        Port port;
        Observer observer(port);
        ModalAnswerer user{QMessageBox::StandardButton(answer)};
        QVERIFY(port.connectTo(board.portName()));
        if (boxText.isEmpty()) {
            QVERIFY(waitForState(port, Port::State(finalState)));
            QTest::qWait(100);
            QVERIFY(user.boxes().isEmpty());
        } else {
            QVERIFY(user.waitForBoxes(1));
            QCOMPARE(user.boxes().first().text, boxText);
            QCOMPARE(user.boxes().first().textFormat, Qt::PlainText);
            QCOMPARE(user.boxes().first().icon, QMessageBox::Warning);
            QVERIFY(waitForState(port, Port::State(finalState)));
        }
        QCOMPARE(port.getFirmwareInformation().official, official);
        if (finalState == Port::Disconnected)
            QCOMPARE(observer.events, (QStringList{"1", "2", "0"}));
        QCOMPARE(user.boxes().size(), boxText.isEmpty() ? 0 : 1);
    }

    void refusedOrGarbledIdentificationEndsAtOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("error status") << 3 << QByteArray() << "refused the identification request (Request format error)";
        QTest::newRow("version byte 0") << 0 << QByteArray::fromHex("000008") << "could not be read";
        QTest::newRow("cut short") << 0 << QByteArray::fromHex("01000800") << "could not be read";
    }
    void refusedOrGarbledIdentificationEndsAtOnce()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, payload);
        QFETCH(QString, boxText);
        SimulatedBoard board;
        QVERIFY(board.setReply(CMD_GET_FIRMWARE_INFORMATION, status, payload));
        Port port;
        Observer observer(port);
        ModalAnswerer user;
        QVERIFY(port.connectTo(board.portName(), &observer));
        QVERIFY(user.waitForBoxes(1));
        QVERIFY(user.boxes().first().text.contains(boxText));
        QCOMPARE(user.boxes().first().icon, QMessageBox::Warning);
        QCOMPARE(observer.events, (QStringList{"1", "0", "onFailure"}));
    }

    // Real time: both ports wait out the 10 s identification time-out side by side.
    void unansweredIdentificationTimesOut()
    {
        const QString timeoutText = "Failed to connect to the serial port. The device didn't respond to the "
                                    "identification request. Please select the DevKit's communication port.";
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_12_2.cyacd2"));
        SimulatedBoard silentFirmware;
        QVERIFY(silentFirmware.setSilent(CMD_GET_FIRMWARE_INFORMATION));
        SimulatedBoard silentBoard;
        QVERIFY(silentBoard.setSilent(CMD_GET_BOARD_INFORMATION));
        Port first, second;
        Observer firstObserver(first), secondObserver(second);
        ModalAnswerer user;
        QVERIFY(first.connectTo(silentFirmware.portName(), &firstObserver));
        QVERIFY(second.connectTo(silentBoard.portName(), &secondObserver));
        QVERIFY(waitForState(second, Port::FirmwareReceived));
        QTest::qWait(9000);
        QVERIFY(user.boxes().isEmpty());
        QVERIFY(user.waitForBoxes(2, 3000));
        QCOMPARE(user.texts(), (QStringList{timeoutText, timeoutText}));
        QVERIFY(user.boxes().first().title.isEmpty());
        QCOMPARE(firstObserver.events, (QStringList{"1", "0", "onTimeOut"}));
        QCOMPARE(secondObserver.events, (QStringList{"1", "2", "firmware(official)", "onSuccess(2)", "0", "onTimeOut"}));
    }

    void unansweredLegacyFallbackTimesOut()
    {
        SimulatedBoard board({"--legacy-firmware"});
        QVERIFY(board.setSilent(CMD_GET_BOARD_INFORMATION));
        Port port;
        Observer observer(port);
        ModalAnswerer user;
        QVERIFY(port.connectTo(board.portName(), &observer));
        QVERIFY(user.waitForBoxes(1, 12000));
        QCOMPARE(observer.events, (QStringList{"1", "0", "onTimeOut"}));
    }

    void boardHangsUp_data()
    {
        QTest::addColumn<int>("silentCommand");
        QTest::addColumn<int>("stateBefore");
        QTest::newRow("identifying") << int(CMD_GET_FIRMWARE_INFORMATION) << 1;
        QTest::newRow("firmware received") << int(CMD_GET_BOARD_INFORMATION) << 2;
        QTest::newRow("connected") << 0 << 3;
    }
    void boardHangsUp()
    {
        QFETCH(int, silentCommand);
        QFETCH(int, stateBefore);
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_12_2.cyacd2"));
        SimulatedBoard board;
        if (silentCommand)
            QVERIFY(board.setSilent(silentCommand));
        Port port;
        ModalAnswerer user;
        QVERIFY(port.connectTo(board.portName()));
        QVERIFY(waitForState(port, Port::State(stateBefore)));
        QSignalSpy states(&port, &Port::connectionStatus);
        QVERIFY(board.hangUp());
        QVERIFY(waitForState(port, Port::Disconnected));
        QTest::qWait(200);
        QCOMPARE(states.count(), 1);
        QVERIFY(user.boxes().isEmpty());
    }

    // The prompt runs its own event loop: a board lost meanwhile must not be acted on afterwards.
    void boardLostWhileThePromptIsOpen()
    {
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_13_0.hex"));
        SimulatedBoard board;
        Port port;
        Observer observer(port);
        bool answered = false;
        QTimer user;
        connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || answered)
                return;
            answered = true;
            board.hangUp();
            QTRY_COMPARE(port.getState(), Port::Disconnected);
            box->button(QMessageBox::Ignore)->click();
        });
        user.start(20);
        QVERIFY(port.connectTo(board.portName(), &observer));
        QTRY_VERIFY(answered);
        QTest::qWait(200);
        QCOMPARE(observer.events, (QStringList{"1", "2", "0"}));
    }

    void nameAndListenerRules()
    {
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_12_2.cyacd2"));
        SimulatedBoard board;
        QVERIFY(board.setSilent(CMD_GET_BOARD_INFORMATION));
        Port port;
        Observer first(port), second(port);
        QVERIFY(port.connectTo(board.portName(), &first));
        QVERIFY(waitForState(port, Port::FirmwareReceived));
        QVERIFY(port.name().isEmpty());
        port.disconnect();
        // A second attempt without a listener still reports to the first one.
        QVERIFY(port.connectTo(board.portName()));
        QVERIFY(waitForState(port, Port::FirmwareReceived));
        QCOMPARE(first.events.count("onSuccess(2)"), 2);
        QCOMPARE(second.events.count("onSuccess(2)"), 0);
        port.disconnectListener();
        port.disconnect();
        QVERIFY(port.connectTo(board.portName()));
        QVERIFY(waitForState(port, Port::FirmwareReceived));
        QCOMPARE(first.events.count("onSuccess(2)"), 2);
    }

    void prettyVersions_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cyacd2") << "firmware/BOARD_PCB_121_QVR4120_DEVKIT-2_12_2.cyacd2"
                                << "BOARD_PCB_121_QVR4120_DEVKIT 2.12.2.cyacd2";
        QTest::newRow("no dash") << "firmware/image.hex" << "image.hex image.hex";
    }
    void prettyVersions()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(Port::showPrettyFwVersion(path), shown);
    }

    void firmwareListOrder()
    {
        QVERIFY(runtime->addFile("firmware/b.hex"));
        QVERIFY(runtime->addFile("firmware/deep/a.cyacd2"));
        QVERIFY(runtime->addFile("firmware/notes.txt"));
        QCOMPARE(Port::getFirmwareVersionStringList(), (QStringList{"firmware/deep/a.cyacd2", "firmware/b.hex"}));
        QVERIFY(runtime->remove("firmware"));
        QVERIFY(Port::getFirmwareVersionStringList().isEmpty());
    }
};

QTEST_MAIN(TestBoardConnection)
#include "tst_boardconnection.moc"
