/*
 * Tests the application-mode helpers and DkMode against table rows, then the mode-change command
 * and the mode-changed event handler through a Communication::Stack connected to a SimulatedBoard.
 * The pure checks cover validity, support against a 16-bit mask, the supported list built from a
 * mask, the mode names and the next-mode cycle. Only the tests that need the board call
 * connectBoard, which builds a fresh board and stack. cleanup drops both after every test, so no
 * frame or spy carries over. initTestCase registers ResponseStatus and ApplicationMode so that
 * QFETCH and QSignalSpy arguments can hold them.
 */
#include "ChangeModeCommand.h"
#include "ChangeModeEventHandler.h"
#include "CommunicationStack.h"
#include "SimulatedBoard.h"
#include "boardInformation.h"
#include "dkMode.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

using Modes = std::vector<ApplicationMode>;

// Casts any raw number to ApplicationMode, including values with no enumerator such as 0, 3 or 16,
// so the rows can feed them to the code under test.
ApplicationMode mode(quint32 value)
{
    return static_cast<ApplicationMode>(value);
}

} // namespace

// Lets a std::vector<ApplicationMode> be a QTest data column and be compared with QCOMPARE.
Q_DECLARE_METATYPE(Modes)

class TestApplicationModes : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;

    // Assigning replaces any board and stack from an earlier call. The result is false when the
    // board did not come up or the stack could not open the board's port; callers wrap it in
    // QVERIFY.
    bool connectBoard()
    {
        board = std::make_unique<SimulatedBoard>();
        stack = std::make_unique<Communication::Stack>();
        return board->isReady() && stack->connectTo(board->portName());
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ResponseStatus>();
        qRegisterMetaType<ApplicationMode>();
    }

    // The stack is released first, while the board whose port it holds still exists.
    void cleanup()
    {
        stack.reset();
        board.reset();
    }

    // The rows accept a value only when exactly one bit is set, whether or not that bit has a
    // name. 16 and bit 31 pass, while 0, 3 and all bits fail.
    void modeValidity_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<bool>("valid");
        QTest::newRow("0") << 0u << false;
        QTest::newRow("Haptic") << 1u << true;
        QTest::newRow("two bits") << 3u << false;
        QTest::newRow("Other") << 8u << true;
        QTest::newRow("unnamed bit 4") << 16u << true;
        QTest::newRow("bit 31 only") << 0x80000000u << true;
        QTest::newRow("all bits") << 0xFFFFFFFFu << false;
    }
    void modeValidity()
    {
        QFETCH(quint32, mode);
        QFETCH(bool, valid);
        QCOMPARE(isValidApplicationMode(::mode(mode)), valid);
    }

    // A mode counts as supported only if it is a single bit and that bit is set in the mask.
    // 0x10000 fails even against a full mask because its bit lies above the mask's 16 bits.
    void modeSupport_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<quint16>("mask");
        QTest::addColumn<bool>("supported");
        QTest::newRow("Audio in Haptic+Audio") << 2u << quint16(0x0003) << true;
        QTest::newRow("Audio in Haptic only") << 2u << quint16(0x0001) << false;
        QTest::newRow("two bits in full mask") << 3u << quint16(0xFFFF) << false;
        QTest::newRow("0 in full mask") << 0u << quint16(0xFFFF) << false;
        QTest::newRow("unnamed bit 4 set") << 16u << quint16(0x0010) << true;
        QTest::newRow("bit above 16 bits") << 0x10000u << quint16(0xFFFF) << false;
    }
    void modeSupport()
    {
        QFETCH(quint32, mode);
        QFETCH(quint16, mask);
        QFETCH(bool, supported);
        QCOMPARE(isApplicationModeSupported(::mode(mode), mask), supported);
    }

    // Only the named modes are listed, in bit order (Haptic 1, Audio 2, Storage 4, Other 8). Bit 4
    // (0x10) is left out of the list even though modeSupport calls it supported. For example,
    // 0x0005 gives Haptic then Storage.
    void supportedModesFollowTheMask_data()
    {
        QTest::addColumn<quint16>("mask");
        QTest::addColumn<Modes>("expected");
        QTest::newRow("low byte full") << quint16(0x00FF) << Modes{Haptic, Audio, Storage, Other};
        QTest::newRow("unnamed bit only") << quint16(0x0010) << Modes{};
        QTest::newRow("Haptic and Storage") << quint16(0x0005) << Modes{Haptic, Storage};
        QTest::newRow("none") << quint16(0x0000) << Modes{};
        QTest::newRow("Other only") << quint16(0x0008) << Modes{Other};
    }
    void supportedModesFollowTheMask()
    {
        QFETCH(quint16, mask);
        QFETCH(Modes, expected);
        // The current mode passed to the constructor does not depend on the mask; Audio stays
        // current even when the mask leaves it out.
        QCOMPARE(DkMode(Audio, mask).getSupportedModes(), expected);

        // A new mask replaces the old list and leaves the current mode alone.
        DkMode changed(Storage, 0x000F);
        changed.setSupportedModes(mask);
        QCOMPARE(changed.getSupportedModes(), expected);
        QCOMPARE(changed.getCurrentMode(), Storage);
    }

    // A default DkMode is Haptic with only Haptic supported. A zero mask gives an empty list while
    // the current mode stays Audio. A copy keeps working names, and 0, a two-bit value and the
    // unnamed bit 4 are all named "Unknown".
    void constructionAndNames()
    {
        const DkMode standard;
        QCOMPARE(standard.getCurrentMode(), Haptic);
        QCOMPARE(standard.getSupportedModes(), Modes{Haptic});

        const DkMode audioOnlyReported(Audio, 0);
        QCOMPARE(audioOnlyReported.getCurrentMode(), Audio);
        QVERIFY(audioOnlyReported.getSupportedModes().empty());

        const DkMode copy = audioOnlyReported;
        QCOMPARE(copy.toString(Haptic), "Haptic");
        QCOMPARE(copy.toString(Audio), "Audio");
        QCOMPARE(copy.toString(Storage), "Storage");
        QCOMPARE(copy.toString(Other), "Other");
        QCOMPARE(copy.toString(mode(0)), "Unknown");
        QCOMPARE(copy.toString(mode(3)), "Unknown");
        QCOMPARE(copy.toString(mode(16)), "Unknown");
    }

    // The next mode is the following supported mode in bit order, wrapping to the first. It stays
    // unchanged when the current mode is not in the list, when the list is empty, or when the
    // current mode is 0. For example, Audio with mask 0x000B (Haptic, Audio, Other) gives Other,
    // skipping the unsupported Storage.
    void nextMode_data()
    {
        QTest::addColumn<quint32>("current");
        QTest::addColumn<quint16>("mask");
        QTest::addColumn<quint32>("next");
        QTest::newRow("Haptic -> Audio") << 1u << quint16(0x0003) << 2u;
        QTest::newRow("Audio wraps to Haptic") << 2u << quint16(0x0003) << 1u;
        QTest::newRow("current not supported") << 4u << quint16(0x0003) << 4u;
        QTest::newRow("nothing supported") << 2u << quint16(0x0000) << 2u;
        QTest::newRow("single supported mode") << 1u << quint16(0x0001) << 1u;
        QTest::newRow("skips unsupported") << 2u << quint16(0x000B) << 8u;
        QTest::newRow("current 0") << 0u << quint16(0x000F) << 0u;
    }
    void nextMode()
    {
        QFETCH(quint32, current);
        QFETCH(quint16, mask);
        QFETCH(quint32, next);
        QCOMPARE(DkMode(mode(current), mask).getNextMode(), mode(next));
    }

    // The simulated board supports Haptic and Audio: it switches and announces Audio with event
    // 252, and refuses Other with status 2.
    void changeModeRoundTrip_data()
    {
        QTest::addColumn<ApplicationMode>("requested");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Audio") << Audio << QByteArray::fromHex("0002") << true;
        QTest::newRow("Other") << Other << QByteArray::fromHex("0008") << false;
    }
    // The request carries the mode as two bytes, high byte first: Audio goes as 0002. An accepted
    // change is announced only through the event handler, with no requestError. A refusal arrives
    // as requestError with RESPONSE_NOT_SUPPORTED_IN_CURRENT_MODE.
    void changeModeRoundTrip()
    {
        QFETCH(ApplicationMode, requested);
        QFETCH(QByteArray, payload);
        QFETCH(bool, accepted);
        QVERIFY(connectBoard());
        QueryCmd::ChangeModeCommand command(stack.get());
        EventCmd::ChangeModeEventHandler events(stack.get());
        QSignalSpy errors(&command, &QueryCmd::AbstractQueryHandler::requestError);
        QSignalSpy changes(&events, &EventCmd::ChangeModeEventHandler::dkModeChanged);

        command.changeMode(requested);
        // The answer to the board's mode-changed event may already be there behind it.
        const QList<SimulatedFrame> frames = board->waitFrames(1);
        // At least one frame must have reached the board, and the first one must be this
        // change-mode request with the expected payload.
        QVERIFY(!frames.isEmpty());
        QCOMPARE(frames[0].command, int(CMD_CHANGE_MODE));
        QCOMPARE(frames[0].payload, payload);

        if (accepted) {
            // The answer may have come while the frames were fetched: count, do not wait anew.
            QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 1, 3000);
            QCOMPARE(changes.first().at(0).value<ApplicationMode>(), requested);
            QVERIFY(errors.isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 3000);
            QCOMPARE(errors.first().at(0).value<ResponseStatus>(), RESPONSE_NOT_SUPPORTED_IN_CURRENT_MODE);
        }
        // In both branches the command's time-out must have been stopped, which shows that the
        // reply was taken as the answer to this request.
        QVERIFY(!command.isTimeoutRunning());
    }

    void modeChangedEvent_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QList<quint32>>("announced");
        QTest::newRow("Other") << QByteArray::fromHex("0008") << QList<quint32>{8};
        QTest::newRow("extra byte ignored") << QByteArray::fromHex("0002FF") << QList<quint32>{2};
        QTest::newRow("unnamed mode passes") << QByteArray::fromHex("0010") << QList<quint32>{16};
        QTest::newRow("one byte dropped") << QByteArray::fromHex("00") << QList<quint32>{};
        QTest::newRow("empty dropped") << QByteArray() << QList<quint32>{};
    }
    // A payload shorter than two bytes produces no signal. Bytes after the first two are ignored,
    // and a mode with no name is still passed on as its number.
    void modeChangedEvent()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QList<quint32>, announced);
        QVERIFY(connectBoard());
        EventCmd::ChangeModeEventHandler events(stack.get());
        QSignalSpy changes(&events, &EventCmd::ChangeModeEventHandler::dkModeChanged);

        // Events arrive in order: once the closing Storage event is in, the one under test has
        // been handled.
        QVERIFY(board->sendEvent(CMD_CHANGE_MODE_EVENT, payload));
        QVERIFY(board->sendEvent(CMD_CHANGE_MODE_EVENT, QByteArray::fromHex("0004")));
        // One more signal than the announced list is expected, for the closing Storage event.
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), announced.size() + 1, 3000);
        QList<quint32> seen;
        for (const QList<QVariant>& arguments : changes)
            seen.append(arguments.at(0).value<ApplicationMode>());
        QCOMPARE(seen, announced + QList<quint32>{Storage});
    }
};

QTEST_GUILESS_MAIN(TestApplicationModes)
#include "tst_applicationmodes.moc"
