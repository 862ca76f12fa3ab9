/*
 * Tests how Communication::Port connects to a simulated board. The port identifies the board with
 * the firmware and board information requests, checks the firmware against the images in the
 * runtime folder's firmware tree, and may ask the user through a message box. Each test gets a
 * fresh RuntimeFolder from init() and starts one or more SimulatedBoard processes. An Observer
 * records state signals, firmware reports and listener callbacks as strings, so a whole sequence
 * is compared in one line. ModalAnswerer, or a QTimer polling the active modal widget, plays the
 * user, and some tests run in real time against the ten-second identification time-out.
 */
#include "BoardTypeNames.h"
#include "CmdNames.h"
#include "CommunicationPort.h"
#include "CommunicationStack.h"
#include "FrameBuilder.h"
#include "ModalAnswerer.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QElapsedTimer>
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
    // State numbers are recorded bare, such as "1", and listener callbacks are marked, such as
    // "onSuccess(2)", so one list shows the order of signals and callbacks together.
    explicit Observer(Port& port)
    {
        QObject::connect(&port, &Port::connectionStatus, [this](Port::State state) { events << QString::number(state); });
        QObject::connect(&port, &Port::firmwareInformationReceived, [this](const Board::FirmwareInfo& info) {
            // Only the official flag is kept, which is the outcome of the firmware check against
            // the folder's images.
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

    // Polls every 10 ms with QTest::qWait, which keeps events running. The state is read once more
    // after the loop, so a state reached right at the deadline still counts.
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
        // A new folder per test keeps one test's firmware images away from the next, and relative
        // paths like firmware/ resolve against it.
        runtime = std::make_unique<RuntimeFolder>();
        QVERIFY(runtime->isValid());
        // skipFwValidation is static, so it is cleared both before and after every test, whatever
        // a failed firmwareCheck row left set.
        Port::skipFwValidation = false;
    }

    void cleanup()
    {
        Port::skipFwValidation = false;
        // The folder is reset after the flag, so the earlier working directory and environment
        // return before the next test makes its folder.
        runtime.reset();
    }

    void boardTypeKeysAreTheEnumeratorNames()
    {
        const QMetaEnum keys = QMetaEnum::fromType<Port::QBspList>();
        // There must be exactly 20 enumerators, each mapping entry's name must equal the key the
        // port reports, and type 12 has no key at all, which gives an empty string.
        QCOMPARE(keys.keyCount(), 20);
        for (const auto& [type, name] : Board::boardEnumMapping())
            QCOMPARE(Port::boardTypeKey(type), QString::fromLatin1(name.data(), int(name.size())));
        QCOMPARE(Port::boardTypeKey(BoardSupportType(12)), QString());
    }

    void normalConnection()
    {
        // An image with the simulator's default key and version 2.12.2 makes the board official,
        // so no prompt is expected.
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_12_2.cyacd2"));
        SimulatedBoard board;
        Port port;
        Observer observer(port);
        ModalAnswerer user;
        QVERIFY(port.connectTo(board.portName(), &observer));
        QVERIFY(waitForState(port, Port::Connected));
        // The expected order is identifying, firmware received, the firmware report, the
        // listener's success in state 2, then connected.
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
        // Exactly two requests are expected, since identification needs nothing more before the
        // port reports connected.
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
        // The legacy board's version must come from the board information, so the stack version
        // stays empty; the image sits in a subfolder to show that the search goes into subfolders.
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
        // A line that fails to open goes from identifying straight back to 0 with no firmware
        // step, and disconnect on the idle port still succeeds and emits 0 again.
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

        // %1 is filled in per row with the board's version, so each row checks that the version
        // reaches the prompt unchanged.
        const QString mismatch = "The detected firmware is incompatible with this application.\n"
                                 "Current firmware:        "
                                 + devKitKey + " %1\nCompatible firmware: " + devKitKey
                                 + " 2.13.0.hex\n\nDo you wish to update the firmware?";
        const QString unsupported = "The detected firmware is not supported by this application. "
                                    "Please verify the proper device is connected.";
        const QStringList newer{"firmware/" + devKitKey + "-2_13_0.hex"};

        // Rows with an empty box text expect no prompt and only wait for the final state, which is
        // 3 for connected and 0 for disconnected.
        QTest::newRow("match in a subfolder, any case") << "2.12.2" << QStringList{"firmware/a/" + devKitKey + "-2_12_2.CYACD2"}
                                                        << false << 0 << "" << 3 << true;
        QTest::newRow("version with +") << "2.12.2+build" << QStringList{"firmware/" + devKitKey + "-2_12_2+build.hex"}
                                        << false << 0 << "" << 3 << true;
        // With only 2.13.0 present, 2.12.2 does not match: Ignore keeps the connection as
        // unofficial, while Cancel or closing the box ends it.
        QTest::newRow("mismatch, Ignore") << "2.12.2" << newer << false << int(QMessageBox::Ignore)
                                          << mismatch.arg("2.12.2") << 3 << false;
        QTest::newRow("mismatch, Cancel") << "2.12.2" << newer << false << int(QMessageBox::Cancel)
                                          << mismatch.arg("2.12.2") << 0 << false;
        QTest::newRow("mismatch, box closed") << "2.12.2" << newer << false << int(QMessageBox::NoButton)
                                              << mismatch.arg("2.12.2") << 0 << false;
        // These versions hold regex and rich-text characters, which must neither match an image as
        // a pattern nor be rendered; hence the plain-text format check below.
        QTest::newRow("pattern characters match only themselves")
            << ".*" << newer << false << int(QMessageBox::Cancel) << mismatch.arg(".*") << 0 << false;
        QTest::newRow("alternation") << "2|" << newer << false << int(QMessageBox::Cancel) << mismatch.arg("2|") << 0 << false;
        QTest::newRow("unbalanced bracket") << "(" << newer << false << int(QMessageBox::Cancel) << mismatch.arg("(") << 0 << false;
        QTest::newRow("rich text stays text") << "<b>2</b>" << newer << false << int(QMessageBox::Cancel)
                                              << mismatch.arg("<b>2</b>") << 0 << false;
        // An image for another board only, or none at all, brings up the unsupported error,
        // answered with Ok, and the port disconnects.
        QTest::newRow("no image for the board") << "2.12.2" << QStringList{"firmware/BOARD_PCB_064-2_12_2.hex"}
                                                << false << int(QMessageBox::Ok) << unsupported << 0 << false;
        QTest::newRow("empty folder") << "2.12.2" << QStringList{} << false << int(QMessageBox::Ok) << unsupported << 0 << false;
        // Skipping validation connects even with no images, but the firmware is still reported
        // unofficial.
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
        // Answers any box with the row's button; the box-closed row passes NoButton.
        ModalAnswerer user{QMessageBox::StandardButton(answer)};
        QVERIFY(port.connectTo(board.portName()));
        if (boxText.isEmpty()) {
            QVERIFY(waitForState(port, Port::State(finalState)));
            // A short extra wait gives a late prompt time to appear before the test asserts that
            // none did.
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
        // On refusal the state must fall straight from firmware received to 0, with no connected
        // state in between.
        if (finalState == Port::Disconnected)
            QCOMPARE(observer.events, (QStringList{"1", "2", "0"}));
        QCOMPARE(user.boxes().size(), boxText.isEmpty() ? 0 : 1);
    }

    void refusedOrGarbledIdentificationEndsAtOnce_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QStringList>("events");
        // A refused or unreadable identification reports failure right away with a warning, rather
        // than waiting for the time-out.
        const QStringList atOnce{"1", "0", "onFailure"};
        const int firmware = CMD_GET_FIRMWARE_INFORMATION;
        QTest::newRow("error status") << firmware << 3 << QByteArray()
                                      << "refused the identification request (Request format error)" << atOnce;
        // These rows use status 0 with payloads the port cannot read, so the parsing, not the
        // status, ends the attempt.
        QTest::newRow("version byte 0") << firmware << 0 << QByteArray::fromHex("000008") << "could not be read" << atOnce;
        QTest::newRow("cut short") << firmware << 0 << QByteArray::fromHex("01000800") << "could not be read" << atOnce;
        // Board information is refused after the firmware step has already reported success, so
        // the 0 and onFailure come late in the list.
        QTest::newRow("board information refused")
            << int(CMD_GET_BOARD_INFORMATION) << 5 << QByteArray()
            << "refused the identification request (Response error)"
            << QStringList{"1", "2", "firmware(official)", "onSuccess(2)", "0", "onFailure"};
    }
    void refusedOrGarbledIdentificationEndsAtOnce()
    {
        QFETCH(int, command);
        QFETCH(int, status);
        QFETCH(QByteArray, payload);
        QFETCH(QString, boxText);
        QFETCH(QStringList, events);
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_12_2.cyacd2"));
        SimulatedBoard board;
        QVERIFY(board.setReply(command, status, payload));
        Port port;
        Observer observer(port);
        ModalAnswerer user;
        QVERIFY(port.connectTo(board.portName(), &observer));
        QVERIFY(user.waitForBoxes(1));
        QVERIFY(user.boxes().first().text.contains(boxText));
        QCOMPARE(user.boxes().first().icon, QMessageBox::Warning);
        QCOMPARE(observer.events, events);
        // The wait makes sure the failure brings only one box, with no second one from a time-out.
        QTest::qWait(200);
        QCOMPARE(user.boxes().size(), 1);
    }

    // Real time: an attempt cancelled after a second leaves a ten-second time-out behind, which
    // must not end the next connection, not even while its upgrade prompt is open.
    void cancelledAttemptLeavesNoTimeOutBehind_data()
    {
        QTest::addColumn<int>("unansweredCommand");
        QTest::addColumn<QString>("nextBoardVersion");
        QTest::newRow("firmware information unanswered") << int(CMD_GET_FIRMWARE_INFORMATION) << "2.12.2";
        QTest::newRow("board information unanswered, prompt held open")
            << int(CMD_GET_BOARD_INFORMATION) << "2.13.0";
    }
    void cancelledAttemptLeavesNoTimeOutBehind()
    {
        QFETCH(int, unansweredCommand);
        QFETCH(QString, nextBoardVersion);
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_12_2.cyacd2"));
        SimulatedBoard silent;
        // The first board never answers the chosen command, so its attempt hangs in identifying or
        // in firmware received until it is cancelled.
        QVERIFY(silent.setSilent(unansweredCommand));
        // The second board's version decides the path: 2.12.2 matches the image, while 2.13.0
        // raises the upgrade prompt.
        SimulatedBoard good({"--bsp-version", nextBoardVersion});
        Port port;
        Observer observer(port);

        // The user: holds the upgrade prompt open for eleven seconds, then ignores the mismatch;
        // any other box is noted and closed.
        QStringList otherBoxes;
        QElapsedTimer sinceSecondConnection;
        QTimer user;
        // Polls the active modal widget every 50 ms; any box other than the mismatch prompt is
        // recorded and closed, so a stray time-out box fails the test instead of blocking it.
        connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!box->text().startsWith("The detected firmware is incompatible")) {
                otherBoxes << box->text();
                box->done(QMessageBox::Ok);
            } else if (sinceSecondConnection.elapsed() > 11000) {
                box->button(QMessageBox::Ignore)->click();
            }
        });
        user.start(50);

        QVERIFY(port.connectTo(silent.portName(), &observer));
        QVERIFY(waitForState(port, unansweredCommand == CMD_GET_FIRMWARE_INFORMATION ? Port::Identifying
                                                                                     : Port::FirmwareReceived));
        // Waiting one second here puts the first attempt's time-out about nine seconds into the
        // second connection.
        QTest::qWait(1000);
        QVERIFY(port.disconnect());
        sinceSecondConnection.start();
        QVERIFY(port.connectTo(good.portName(), &observer));
        // The 15 s limit covers the prompt being held for over 11 s.
        QVERIFY(waitForState(port, Port::Connected, 15000));
        // Keeps watching until 12 s after the second connection, past any time-out left over from
        // the first attempt.
        QTest::qWait(int(qMax<qint64>(0, 12000 - sinceSecondConnection.elapsed())));
        QCOMPARE(port.getState(), Port::Connected);
        QCOMPARE(otherBoxes, QStringList{});
        // Only the events from the last 0, the cancellation, onward are compared, and they must
        // form a clean connection with no onTimeOut.
        QCOMPARE(observer.events.mid(observer.events.lastIndexOf("0")),
                 (QStringList{"0", "1", "2", nextBoardVersion == "2.12.2" ? "firmware(official)" : "firmware(unofficial)",
                              "onSuccess(2)", "3"}));
    }

    // The board answers a request of a connection that was cancelled while the next one runs:
    // the answer belongs to nothing any more.
    void lateAnswerAfterDisconnectionIsNotTaken()
    {
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_12_2.cyacd2"));
        SimulatedBoard board;
        // The board information request gets no answer, so its sequence number is still open when
        // the port disconnects.
        QVERIFY(board.setSilent(CMD_GET_BOARD_INFORMATION));
        Port port;
        Observer observer(port);
        QVERIFY(port.connectTo(board.portName(), &observer));
        QVERIFY(waitForState(port, Port::FirmwareReceived));
        const QList<SimulatedFrame> first = board.waitFrames(2);
        QCOMPARE(first.size(), 2);
        QCOMPARE(first[1].command, int(CMD_GET_BOARD_INFORMATION));
        QVERIFY(port.disconnect());

        // The second attempt stays in identifying, so any state change could only come from the
        // stale answer.
        QVERIFY(board.setSilent(CMD_GET_FIRMWARE_INFORMATION));
        QVERIFY(port.connectTo(board.portName()));
        // Three frames are expected: the first attempt's two requests and the second attempt's
        // firmware request.
        QCOMPARE(board.waitFrames(3).size(), 3);
        // A raw response carrying the first attempt's sequence number and a success status is
        // injected, as if the board had answered late.
        QVERIFY(board.writeRaw(responseFrame(first[1].seq, CMD_GET_BOARD_INFORMATION, 0, QByteArray::fromHex("020015"))));
        QTest::qWait(300);
        // The stale answer must change neither the state nor the board information, which keeps
        // the default board type 0.
        QCOMPARE(port.getState(), Port::Identifying);
        QCOMPARE(port.getBoardInformation().boardType, BoardSupportType(0));
        QCOMPARE(observer.events.last(), QString("1"));
        QVERIFY(port.disconnect());
    }

    void imageMatching_data()
    {
        QTest::addColumn<int>("boardType");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("official");
        QTest::addColumn<QString>("corresponding");

        // All rows share one 2.12.2 image name for the development kit and vary only the version
        // or the file list.
        const QString image = "firmware/" + devKitKey + "-2_12_2.hex";
        const int devKit = BOARD_PCB_086_QVR4120_DEVKIT;
        QTest::newRow("exact match") << devKit << "2.12.2" << QStringList{image} << true << image;
        // Partial or longer versions are not official, yet they still get the same corresponding
        // image, because the corresponding image is chosen by key rather than by version.
        QTest::newRow("prefix version") << devKit << "2.1" << QStringList{image} << false << image;
        QTest::newRow("major version only") << devKit << "2" << QStringList{image} << false << image;
        QTest::newRow("longer version") << devKit << "2.12.2.1" << QStringList{image} << false << image;
        QTest::newRow("longer last number") << devKit << "2.12.22" << QStringList{image} << false << image;
        QTest::newRow("empty version") << devKit << "" << QStringList{image} << false << image;
        // The key must begin the file name and end at the dash, so a longer key or a prefixed name
        // gives neither a match nor an image.
        QTest::newRow("key prefix of another key")
            << int(BOARD_PCB_064) << "2.12.2" << QStringList{"firmware/BOARD_PCB_064_REV2-2_12_2.hex"} << false << "";
        QTest::newRow("key inside another name")
            << int(BOARD_PCB_064) << "2.12.2" << QStringList{"firmware/OLD_BOARD_PCB_064-2_12_2.hex"} << false << "";
        QTest::newRow("subfolder") << devKit << "2.12.2" << QStringList{"firmware/a/b/" + devKitKey + "-2_12_2.cyacd2"}
                                   << true << "firmware/a/b/" + devKitKey + "-2_12_2.cyacd2";
        // Only files count: a folder named like the image is skipped, and the file inside it has
        // another name.
        QTest::newRow("folder named like the image")
            << devKit << "2.12.2" << QStringList{image + "/notes.hex"} << false << "";
        QTest::newRow("extensions in any case")
            << devKit << "2.12.2" << QStringList{"firmware/" + devKitKey + "-2_12_2.CyAcD2"} << true
            << "firmware/" + devKitKey + "-2_12_2.CyAcD2";
        // Only .hex and .cyacd2 qualify, in any letter case, while the key itself is
        // case-sensitive.
        QTest::newRow("other extension") << devKit << "2.12.2" << QStringList{"firmware/" + devKitKey + "-2_12_2.bin"}
                                         << false << "";
        QTest::newRow("key in another case")
            << devKit << "2.12.2" << QStringList{"firmware/" + devKitKey.toLower() + "-2_12_2.hex"} << false << "";
        QTest::newRow("version with +") << devKit << "2.12.2+build"
                                        << QStringList{"firmware/" + devKitKey + "-2_12_2+build.hex"} << true
                                        << "firmware/" + devKitKey + "-2_12_2+build.hex";
        // A + in the version is literal, so 2_12_2build is not official for 2.12.2+build, though
        // it is still the corresponding image by key.
        QTest::newRow("+ is no pattern") << devKit << "2.12.2+build"
                                         << QStringList{"firmware/" + devKitKey + "-2_12_2build.hex"} << false
                                         << "firmware/" + devKitKey + "-2_12_2build.hex";
        // Type 12 has no key, so even a file whose name starts straight with the dash matches
        // nothing.
        QTest::newRow("board type without a key")
            << 12 << "2.12.2" << QStringList{"firmware/-2_12_2.hex", image} << false << "";
        QTest::newRow("first image of the board's own key")
            << devKit << "3.0" << QStringList{"firmware/BOARD_PCB_064-3_0.hex", "firmware/" + devKitKey + "-2_13_0.cyacd2", image}
            << false << "firmware/" + devKitKey + "-2_13_0.cyacd2";
        // A dash with no version after it matches no image.
        QTest::newRow("no version after the key")
            << devKit << "2.12.2" << QStringList{"firmware/" + devKitKey + "-.hex"} << false << "";
    }
    void imageMatching()
    {
        QFETCH(int, boardType);
        QFETCH(QString, version);
        QFETCH(QStringList, files);
        Board::FirmwareInfo info;
        info.boardType = BoardSupportType(boardType);
        info.bspVersion = version;
        // QTEST compares each result with the row's column of the same name.
        QTEST(Port::validateCompatibility(info, files), "official");
        QTEST(Port::findCorrespondingFwFromList(info, files), "corresponding");
    }

    // A board of a type that names no image is not supported, whatever the folder holds.
    void boardTypeWithoutImageKey()
    {
        QVERIFY(runtime->addFile("firmware/-2_12_2.hex"));
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_12_2.hex"));
        // Both the keyless image and a development kit image are present, and neither may make
        // type 12 supported.
        SimulatedBoard board({"--board-type", "12"});
        Port port;
        Observer observer(port);
        ModalAnswerer user;
        QVERIFY(port.connectTo(board.portName(), &observer));
        QVERIFY(user.waitForBoxes(1));
        // Unsupported boards get an Error title, unlike the untitled time-out box.
        QCOMPARE(user.boxes().first().title, QString("Error"));
        QVERIFY(user.boxes().first().text.startsWith("The detected firmware is not supported"));
        QVERIFY(waitForState(port, Port::Disconnected));
        QCOMPARE(observer.events, (QStringList{"1", "2", "0"}));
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
        // Both time-outs start at about the same moment, so after 9 s no box may have appeared
        // yet, and both must appear within the next 3 s.
        QVERIFY(waitForState(second, Port::FirmwareReceived));
        QTest::qWait(9000);
        QVERIFY(user.boxes().isEmpty());
        QVERIFY(user.waitForBoxes(2, 3000));
        QCOMPARE(user.texts(), (QStringList{timeoutText, timeoutText}));
        QVERIFY(user.boxes().first().title.isEmpty());
        QCOMPARE(firstObserver.events, (QStringList{"1", "0", "onTimeOut"}));
        // A time-out during board information comes after the firmware step's success, and both
        // ports reach 0 before onTimeOut.
        QCOMPARE(secondObserver.events, (QStringList{"1", "2", "firmware(official)", "onSuccess(2)", "0", "onTimeOut"}));
    }

    void unansweredLegacyFallbackTimesOut()
    {
        // A legacy board is identified through the board information alone, so leaving that
        // request unanswered must time out with no firmware step.
        SimulatedBoard board({"--legacy-firmware"});
        QVERIFY(board.setSilent(CMD_GET_BOARD_INFORMATION));
        Port port;
        Observer observer(port);
        ModalAnswerer user;
        QVERIFY(port.connectTo(board.portName(), &observer));
        // The 12 s limit leaves room beyond the 10 s time-out.
        QVERIFY(user.waitForBoxes(1, 12000));
        QCOMPARE(observer.events, (QStringList{"1", "0", "onTimeOut"}));
    }

    void boardHangsUp_data()
    {
        QTest::addColumn<int>("silentCommand");
        QTest::addColumn<int>("stateBefore");
        QTest::newRow("identifying") << int(CMD_GET_FIRMWARE_INFORMATION) << 1;
        QTest::newRow("firmware received") << int(CMD_GET_BOARD_INFORMATION) << 2;
        // A command of 0 means nothing is silenced, so the board identifies fully before it hangs
        // up.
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
        // The spy starts only once the state is reached, so exactly one status signal, the
        // disconnection, may follow the hang-up, and no box.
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
        // Runs inside the prompt's own event loop: the board hangs up, the port is waited on until
        // it disconnects, and only then is Ignore clicked, so the answer arrives for a board
        // already lost.
        connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The flag makes the hang-up and the click happen once, though the timer keeps firing.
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
        // The Ignore must lead to neither onSuccess nor connected after the loss.
        QCOMPARE(observer.events, (QStringList{"1", "2", "0"}));
    }

    void nameAndListenerRules()
    {
        QVERIFY(runtime->addFile("firmware/" + devKitKey + "-2_12_2.cyacd2"));
        SimulatedBoard board;
        QVERIFY(board.setSilent(CMD_GET_BOARD_INFORMATION));
        Port port;
        // The second observer only watches signals and is never passed as a listener, so it must
        // collect no callbacks.
        Observer first(port), second(port);
        QVERIFY(port.connectTo(board.portName(), &first));
        QVERIFY(waitForState(port, Port::FirmwareReceived));
        // The name stays empty while the port is short of connected.
        QVERIFY(port.name().isEmpty());
        port.disconnect();
        // A second attempt without a listener still reports to the first one.
        QVERIFY(port.connectTo(board.portName()));
        QVERIFY(waitForState(port, Port::FirmwareReceived));
        QCOMPARE(first.events.count("onSuccess(2)"), 2);
        QCOMPARE(second.events.count("onSuccess(2)"), 0);
        // After disconnectListener, an attempt made without a listener reports to nobody, so the
        // first observer's count stays at 2.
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
        // Without a dash, the whole file name stands on both sides of the space.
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
        // Only .hex and .cyacd2 files are listed, with paths relative to the working directory,
        // and the expected order puts the subfolder's image first.
        QCOMPARE(Port::getFirmwareVersionStringList(), (QStringList{"firmware/deep/a.cyacd2", "firmware/b.hex"}));
        QVERIFY(runtime->remove("firmware"));
        // Once the firmware folder is gone, the list is simply empty.
        QVERIFY(Port::getFirmwareVersionStringList().isEmpty());
    }
};

QTEST_MAIN(TestBoardConnection)
#include "tst_boardconnection.moc"
