/*
 * Tests how the board-information and firmware-information queries decode replies from the
 * simulated board. Payloads are either built by hand with str and hex or made by the board itself
 * from a JSON configuration. The two describe overloads flatten the decoded structures into text,
 * so one QCOMPARE checks every field. A firmware request that the board refuses falls back to a
 * board-information request, and the tests follow that fallback through its data, its errors, its
 * time-out and a stale reply. FirmwareOutcomes records every signal a firmware handler raises, so
 * a second or wrong outcome shows up as an extra list entry.
 */
#include "BoardInformationCommand.h"
#include "CommunicationStack.h"
#include "FirmwareInformationCommand.h"
#include "FrameBuilder.h"
#include "BoardLink.h"
#include "SimulatedBoard.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A board string: u16 length, then the bytes.
QByteArray str(const QByteArray& text)
{
    // The size is printed in hex, padded to four digits and converted back, which gives a
    // big-endian u16. For example, "1.0" becomes 00 03 followed by its three bytes, and a 256-byte
    // text starts with 01 00.
    return QByteArray::fromHex(QByteArray::number(text.size(), 16).rightJustified(4, '0')) + text;
}

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// Each slot prints as letter:on/off:chip:extra1:extra2, for example A:on:4114:7:9. The letter
// counts from A by slot index, and the chip id shows as four lower-case hex digits. modes lists
// getSupportedModes in order.
QString describe(const Board::Meta& meta)
{
    QStringList modes;
    for (ApplicationMode mode : meta.dkMode.getSupportedModes())
        modes << QString::number(mode);
    QStringList slotTexts;
    for (const Device::Meta& slot : meta.devices)
        slotTexts << QString("%1:%2:%3:%4:%5")
                     .arg(QChar('A' + slot.slotIndex))
                     .arg(slot.enabled ? "on" : "off")
                     .arg(slot.chipId, 4, 16, QChar('0'))
                     .arg(slot.extraWord1)
                     .arg(slot.extraWord2);
    return QString("type=%1 text=%2 mode=%3 modes=%4 slots=%5")
        .arg(meta.boardType)
        .arg(meta.firmwareVersion)
        .arg(meta.dkMode.getCurrentMode())
        .arg(modes.join(','))
        .arg(slotTexts.join(' '));
}

QString describe(const Board::FirmwareInfo& info)
{
    // The five strings go through one multi-argument arg call, which fills %2 to %6 at once.
    return QString("data type=%1 stack=%2 core=%3 bsp=%4 host=%5 time=%6 official=%7")
        .arg(info.boardType)
        .arg(info.stackVersion, info.coreVersion, info.bspVersion, info.hostname, info.timestamp)
        .arg(info.official);
}

// Every way a firmware-information request can end, in the order they came.
struct FirmwareOutcomes {
    // Outcomes are appended in the order the handler signals them. A test comparing the whole list
    // therefore also catches a second signal after the first.
    explicit FirmwareOutcomes(QueryCmd::FirmwareInformation* handler)
    {
        QObject::connect(handler, &QueryCmd::FirmwareInformation::dataReady, handler,
                         [this](const Board::FirmwareInfo& info) { seen << describe(info); });
        QObject::connect(handler, &QueryCmd::FirmwareInformation::malformedReply, handler,
                         [this] { seen << "malformed"; });
        QObject::connect(handler, &QueryCmd::FirmwareInformation::requestError, handler,
                         [this](ResponseStatus status) { seen << QString("error %1").arg(status); });
        QObject::connect(handler, &QueryCmd::FirmwareInformation::requestTimeout, handler,
                         [this] { seen << "timeout"; });
    }
    QStringList seen;
};

// Format byte 01 and board type 00 13, read as 19, are followed by five length-prefixed strings
// for stack, core, bsp, host and time, matching goodFirmwareOutcome field by field.
const QByteArray goodFirmwareReply =
    hex("010013") + str("1.0") + str("2.0") + str("2.12.2") + str("pc") + str("2022");
const QString goodFirmwareOutcome = "data type=19 stack=1.0 core=2.0 bsp=2.12.2 host=pc time=2022 official=0";

// A slot list with one chip in slot A, for the replies of format 3 and later.
const QByteArray oneSlot = hex("0001") + str("A") + hex("01 4114");

} // namespace

class TestIdentification : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;

    // Adds the configure operation to the keys, sends them to the simulated board and reports
    // whether the board accepted them.
    bool configure(QJsonObject keys)
    {
        keys.insert("op", "configure");
        return board->ok(keys);
    }

    // Returns the decoded meta as text, or a short reason when dataReady does not come exactly
    // once within 3 s, so a failure reads clearly in the QCOMPARE output.
    QString askBoardInformation()
    {
        QueryCmd::BoardInformation handler(stack.get());
        QSignalSpy ready(&handler, &QueryCmd::BoardInformation::dataReady);
        handler.request();
        if (!ready.wait(3000))
            return "no dataReady";
        if (ready.size() != 1)
            return "dataReady more than once";
        return describe(ready.first().at(0).value<Board::Meta>());
    }

    // Waits up to 3 s for the first outcome and returns every outcome seen by then, or "nothing"
    // when none came.
    QStringList askFirmwareInformation()
    {
        QueryCmd::FirmwareInformation handler(stack.get());
        FirmwareOutcomes outcomes(&handler);
        handler.request();
        if (!QTest::qWaitFor([&] { return !outcomes.seen.isEmpty(); }, 3000))
            return {"nothing"};
        return outcomes.seen;
    }

    // Lists the commands of all frames the board has received, in arrival order. The fallback
    // tests use it to see whether board information was asked for after command 35.
    QList<int> commandsReceived()
    {
        QList<int> commands;
        for (const SimulatedFrame& frame : board->frames())
            commands << frame.command;
        return commands;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ResponseStatus>();
        qRegisterMetaType<Board::Meta>();
        qRegisterMetaType<Board::FirmwareInfo>();
    }

    void init() { QVERIFY(openBoardLink(board, stack)); }
    void cleanup() { closeBoardLink(board, stack); }

    void firmwareReply_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("outcome");
        // head and tail sit on either side of the bsp string, so each row below changes only that
        // field.
        const QByteArray head = hex("010013") + str("1.0") + str("2.0");
        const QByteArray tail = str("pc") + str("2022");
        QTest::newRow("complete") << goodFirmwareReply << goodFirmwareOutcome;
        QTest::newRow("trailing bytes ignored") << goodFirmwareReply + hex("FFFF") << goodFirmwareOutcome;
        // Only a format byte of 0 is refused; 02 decodes just like 01.
        QTest::newRow("any non-zero format") << hex("02") + goodFirmwareReply.mid(1) << goodFirmwareOutcome;
        // A zero byte inside a string ends the text, but the declared length of 8 still decides
        // where the next string starts, so host and time decode normally.
        QTest::newRow("text ends at zero byte") << head + str(QByteArray("2.1\0junk", 8)) + tail
                                                << "data type=19 stack=1.0 core=2.0 bsp=2.1 host=pc time=2022 official=0";
        QTest::newRow("utf-8 text") << head + str("2.1-\xC2\xB5") + tail
                                    << QString::fromUtf8("data type=19 stack=1.0 core=2.0 bsp=2.1-\xC2\xB5 host=pc "
                                                         "time=2022 official=0");
        // 255 bytes is the longest string accepted; one more byte makes the whole reply malformed.
        QTest::newRow("255-byte string") << head + str(QByteArray(255, 'x')) + tail
                                         << QString("data type=19 stack=1.0 core=2.0 bsp=%1 host=pc time=2022 official=0")
                                                .arg(QString(255, 'x'));
        QTest::newRow("format byte 0") << hex("00") + goodFirmwareReply.mid(1) << "malformed";
        QTest::newRow("empty") << QByteArray() << "malformed";
        // 01 00 holds the format byte but only half of the board type.
        QTest::newRow("board type cut") << hex("0100") << "malformed";
        // The fourth string declares 2 bytes, but only "p" follows.
        QTest::newRow("cut inside fourth string") << head + str("2.12.2") + hex("0002") + "p" << "malformed";
        QTest::newRow("last string missing") << head + str("2.12.2") + str("pc") << "malformed";
        QTest::newRow("256-byte string") << head + str(QByteArray(256, 'x')) + tail << "malformed";
    }
    void firmwareReply()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, outcome);
        QVERIFY(board->setReply(CMD_GET_FIRMWARE_INFORMATION, RESPONSE_SUCCESS, payload));
        // The reply must produce exactly one outcome, because the single-entry list is compared
        // with everything FirmwareOutcomes collected.
        QCOMPARE(askFirmwareInformation(), QStringList{outcome});
    }

    void firmwareErrorStatusIsReported_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("not supported in current mode") << int(RESPONSE_NOT_SUPPORTED_IN_CURRENT_MODE);
        QTest::newRow("request format error") << int(RESPONSE_REQUEST_FORMAT_ERROR);
        QTest::newRow("version mismatch") << int(RESPONSE_VERSION_MISMATCH);
        QTest::newRow("response error") << int(RESPONSE_ERROR);
    }
    void firmwareErrorStatusIsReported()
    {
        QFETCH(int, status);
        // These error statuses go straight to requestError. The board receives command 35 alone,
        // with no fallback request after it. Command-not-supported is not among these rows; the
        // legacy tests cover that refusal.
        QVERIFY(board->setReply(CMD_GET_FIRMWARE_INFORMATION, status));
        QCOMPARE(askFirmwareInformation(), QStringList{QString("error %1").arg(status)});
        QCOMPARE(commandsReceived(), QList<int>{CMD_GET_FIRMWARE_INFORMATION});
    }

    // Older firmware refuses command 35; its board information stands in.
    void legacyFallback_data()
    {
        QTest::addColumn<int>("boardFormat");
        QTest::newRow("legacy board format") << 0;
        QTest::newRow("board format with modes") << 4;
    }
    void legacyFallback()
    {
        QFETCH(int, boardFormat);
        // The legacy board refuses command 35, and the handler asks for board information next.
        // The firmware data then carries board type 21 and the board's version text as bsp, with
        // the other strings empty. Both board formats give the same result.
        QVERIFY(configure({{"legacy_firmware", true},
                           {"board_format", boardFormat},
                           {"board_type", 21},
                           {"board_version", "1.2.3"},
                           {"slots", QJsonArray{QJsonObject{{"chip_id", 0x14}}, QJsonObject{{"enabled", false}}}}}));
        QCOMPARE(askFirmwareInformation(),
                 QStringList{"data type=21 stack= core= bsp=1.2.3 host= time= official=0"});
        QCOMPARE(commandsReceived(), (QList<int>{CMD_GET_FIRMWARE_INFORMATION, CMD_GET_BOARD_INFORMATION}));
    }

    void legacyFallbackAnswerReachesTheRequester_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("board information not supported either") << int(RESPONSE_COMMAND_NOT_SUPPORTED) << QByteArray()
                                                                << "error 1";
        QTest::newRow("response error") << int(RESPONSE_ERROR) << QByteArray() << "error 5";
        // Board information is never refused: what was read stands in, here nothing.
        QTest::newRow("board reply cut short") << int(RESPONSE_SUCCESS) << hex("00")
                                               << "data type=0 stack= core= bsp= host= time= official=0";
    }
    void legacyFallbackAnswerReachesTheRequester()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, payload);
        QFETCH(QString, outcome);
        // Whatever the fallback returns is what the requester sees. A not-supported
        // board-information reply gives "error 1" and a response error gives "error 5". A one-byte
        // success payload still yields data, with board type 0.
        QVERIFY(configure({{"legacy_firmware", true}}));
        QVERIFY(board->setReply(CMD_GET_BOARD_INFORMATION, status, payload));
        QCOMPARE(askFirmwareInformation(), QStringList{outcome});
    }

    // One window of real time: an unanswered fallback times out like the request itself, 10 s
    // after it was sent; the fallback of a request that has been replaced says nothing, and
    // the replacing request times out on its own clock.
    void unansweredFallbackTimesOut()
    {
        // The board refuses command 35 and stays silent on board information, so each request
        // leaves its fallback unanswered: two requests make four frames.
        QVERIFY(configure({{"legacy_firmware", true}}));
        QVERIFY(board->setSilent(CMD_GET_BOARD_INFORMATION));
        QueryCmd::FirmwareInformation abandoned(stack.get());
        QueryCmd::FirmwareInformation replaced(stack.get());
        FirmwareOutcomes abandonedOutcomes(&abandoned);
        FirmwareOutcomes replacedOutcomes(&replaced);
        QElapsedTimer clock;
        clock.start();
        abandoned.request();
        replaced.request();
        QCOMPARE(board->waitFrames(4).size(), 4);

        // At 5 s the replaced handler asks again, this time with command 35 itself unanswered, so
        // its new request is the one that has to time out.
        QTest::qWait(5000);
        QVERIFY(board->setSilent(CMD_GET_FIRMWARE_INFORMATION));
        replaced.request();

        // The abandoned handler times out 10 s after its request, even though the silence was on
        // its fallback. The replaced handler says nothing at that point, since its earlier
        // fallback is dropped, and it times out near 15 s instead.
        QTRY_COMPARE_WITH_TIMEOUT(abandonedOutcomes.seen, QStringList{"timeout"}, 7000);
        QVERIFY(clock.elapsed() >= 9900);
        QVERIFY(replacedOutcomes.seen.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(replacedOutcomes.seen, QStringList{"timeout"}, 7000);
        QVERIFY(clock.elapsed() >= 14900);
        // This wait shows that the abandoned handler gives no second time-out.
        QTest::qWait(300);
        QCOMPARE(abandonedOutcomes.seen, QStringList{"timeout"});
    }

    // A late answer to the fallback of an earlier request must not end the current one.
    void fallbackAnswerOfAnEarlierRequestIsDropped()
    {
        // The first request's fallback goes unanswered. Command 35 is then made silent, so the
        // second request makes a third frame and the handler is left waiting on it.
        QVERIFY(configure({{"legacy_firmware", true}}));
        QVERIFY(board->setSilent(CMD_GET_BOARD_INFORMATION));
        QueryCmd::FirmwareInformation handler(stack.get());
        FirmwareOutcomes outcomes(&handler);
        handler.request();
        const QList<SimulatedFrame> first = board->waitFrames(2);
        QCOMPARE(first.size(), 2);
        QCOMPARE(first[1].command, int(CMD_GET_BOARD_INFORMATION));

        QVERIFY(board->setSilent(CMD_GET_FIRMWARE_INFORMATION));
        handler.request();
        QCOMPARE(board->waitFrames(3).size(), 3);
        // The spy on the stack proves that both stale frames arrived. An empty outcome list
        // therefore comes from the handler dropping them, not from frames being lost.
        QSignalSpy replies(stack.get(), &Communication::Stack::applicationFrameResponse);
        // The stale sequence is that of the first fallback. A success reply and an error reply
        // carrying it are written back to back.
        const int staleSeq = first[1].seq;
        QVERIFY(board->writeRaw(responseFrame(staleSeq, CMD_GET_BOARD_INFORMATION, 0, hex("00001501FF")
                                                                                          + "9.9" + hex("00"))
                                + responseFrame(staleSeq, CMD_GET_BOARD_INFORMATION, RESPONSE_ERROR)));
        QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 2, 3000);
        QVERIFY(outcomes.seen.isEmpty());
        QVERIFY(handler.isTimeoutRunning());
    }

    // The simulated board's own replies in each format, from one configuration.
    void boardInformationFormats_data()
    {
        // One board configuration is read back in each format. Formats 0 and 16 use the legacy
        // layout, and 1 and 2 decode only the board type. Format 3 adds the slot list. Format 4
        // adds current mode 2 and the mask 0x000B, whose set bits 0, 1 and 3 give modes 1,2,8.
        // Formats 5 and 6 also carry slot A's extra words 7 and 9.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        const QString legacy = "type=19 text=7.1 mode=1 modes=1 slots=A:on:0014:0:0 B:off:00ff:0:0";
        const QString headOnly = "type=19 text= mode=1 modes=1 slots=";
        const QString slotList = "type=19 text=7.1 mode=%1 modes=%2 slots=A:on:4114:%3 B:off:2280:0:0";
        QTest::newRow("0") << 0 << legacy;
        QTest::newRow("16") << 16 << legacy;
        QTest::newRow("1") << 1 << headOnly;
        QTest::newRow("2") << 2 << headOnly;
        QTest::newRow("3") << 3 << slotList.arg("1", "1", "0:0");
        QTest::newRow("4") << 4 << slotList.arg("2", "1,2,8", "0:0");
        QTest::newRow("5") << 5 << slotList.arg("2", "1,2,8", "7:9");
        QTest::newRow("6") << 6 << slotList.arg("2", "1,2,8", "7:9");
    }
    void boardInformationFormats()
    {
        QFETCH(int, format);
        QFETCH(QString, expected);
        const QJsonArray slotList{QJsonObject{{"name", "Left"}, {"chip_id", 0x4114}, {"extra1", 7}, {"extra2", 9}},
                               QJsonObject{{"name", "Right"}, {"enabled", false}, {"chip_id", 0x2280}}};
        QVERIFY(configure({{"board_format", format},
                           {"board_type", 19},
                           {"board_version", "7.1"},
                           {"current_mode", 2},
                           {"supported_modes", 0x000B},
                           {"slots", slotList}}));
        QCOMPARE(askBoardInformation(), expected);
    }

    // Replies the simulated board does not make on its own: legacy corners and replies cut short.
    void boardInformationReply_data()
    {
        // In the legacy layout (format 0 or 16), a slot-count byte is followed by one chip byte
        // per slot, with FF shown as a disabled slot. The version text runs to a zero byte or to
        // the end. Anything not read keeps the defaults: type 0, mode 1 and modes 1.
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("expected");
        // oneSlot is a count of 1, the name "A", then 01 and chip id 41 14, which prints as
        // A:on:4114:0:0.
        const QByteArray format4 = hex("040013") + oneSlot + str("2.0");
        const QString slotA = "slots=A:on:4114:0:0";
        QTest::newRow("legacy") << hex("00001502 14FF") + "1.2.3" + hex("00")
                                << "type=21 text=1.2.3 mode=1 modes=1 slots=A:on:0014:0:0 B:off:00ff:0:0";
        QTest::newRow("legacy 16, no zero byte") << hex("100008 01 0D 4142")
                                                 << "type=8 text=AB mode=1 modes=1 slots=A:on:000d:0:0";
        QTest::newRow("legacy text ends at zero") << hex("000008 01 0D 41 00 42")
                                                  << "type=8 text=A mode=1 modes=1 slots=A:on:000d:0:0";
        // A count of 3 with only two chip bytes keeps the two slots it read and stops there.
        QTest::newRow("legacy slots stop early") << hex("000008 03 0102")
                                                 << "type=8 text= mode=1 modes=1 slots=A:on:0001:0:0 B:on:0002:0:0";
        // Format 2 decodes only the board type, so the slot-list bytes after it are ignored.
        QTest::newRow("format 2, extra bytes") << hex("020013 0001 41 01") << "type=19 text= mode=1 modes=1 slots=";
        QTest::newRow("unnamed board type") << hex("02000C") << "type=12 text= mode=1 modes=1 slots=";
        QTest::newRow("empty") << QByteArray() << "type=0 text= mode=1 modes=1 slots=";
        QTest::newRow("format byte only") << hex("04") << "type=0 text= mode=1 modes=1 slots=";
        QTest::newRow("board type cut") << hex("0400") << "type=0 text= mode=1 modes=1 slots=";
        QTest::newRow("slot count cut") << hex("030013 00") << "type=19 text= mode=1 modes=1 slots=";
        // After the version text, format 4 reads the current mode and then the mode mask: 0001
        // 0003 gives mode 1 and modes 1,2.
        QTest::newRow("format 4 with modes") << format4 + hex("0001 0003") << "type=19 text=2.0 mode=1 modes=1,2 " + slotA;
        // A mode word with no mask keeps mode 2 and leaves the mode list empty. A reply ending
        // right after the text gives mode 0 and no modes. A missing text keeps the defaults, mode
        // 1 and modes 1.
        QTest::newRow("format 4, mask missing") << format4 + hex("0002") << "type=19 text=2.0 mode=2 modes= " + slotA;
        QTest::newRow("format 4 ends after text") << format4 << "type=19 text=2.0 mode=0 modes= " + slotA;
        QTest::newRow("format 4, text missing") << hex("040013") + oneSlot << "type=19 text= mode=1 modes=1 " + slotA;
        // A 256-byte text is refused, so text, mode and modes keep their defaults even though the
        // mode bytes follow.
        QTest::newRow("format 4, text of 256 bytes")
            << hex("040013") + oneSlot + str(QByteArray(256, 'x')) + hex("0001 0003")
            << "type=19 text= mode=1 modes=1 " + slotA;
        // An over-long name on the second slot ends the slot list after A, and the bytes after it
        // are not read as text either.
        QTest::newRow("slot name of 256 bytes ends the list")
            << hex("040013 0002") + str("A") + hex("01 4114") + str(QByteArray(256, 'n')) + hex("01 2280") + str("2.0")
                   + hex("0001 0003")
            << "type=19 text= mode=1 modes=1 " + slotA;
        // A slot index is one byte: the 257th entry must not come back as slot A.
        QByteArray entries;
        // 256 entries with empty names fill slot indexes 0 to 255, lettered from A onward. The
        // 257th entry, chip 2280, is dropped, while the version text and modes after it are still
        // read.
        QStringList kept;
        for (int index = 0; index < 256; ++index) {
            entries += hex("0000 01 4114");
            kept << QString("%1:on:4114:0:0").arg(QChar('A' + index));
        }
        QTest::newRow("entries past slot index 255 are refused")
            << hex("040008 0101") + entries + hex("0000 01 2280") + str("2.12.2") + hex("0001 0003")
            << "type=8 text=2.12.2 mode=1 modes=1,2 slots=" + kept.join(' ');
        // In format 5 each slot carries extra words. After the whole word 00000007 only three
        // bytes follow, and the slot list is dropped as a whole.
        QTest::newRow("slot cut inside its extra words")
            << hex("050013") + oneSlot + hex("00000007 000000") << "type=19 text= mode=1 modes=1 slots=";
    }
    void boardInformationReply()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, expected);
        QVERIFY(board->setReply(CMD_GET_BOARD_INFORMATION, RESPONSE_SUCCESS, payload));
        QCOMPARE(askBoardInformation(), expected);
    }
};

QTEST_GUILESS_MAIN(TestIdentification)
#include "tst_identification.moc"
