/*
 * Checks the bytes SensingController hands to the stack for each command, using a StackRecorder
 * that captures frames and can feed a reply back. Each test builds controllers on the recorder's
 * stack with a slot number and calls them. It then takes the recorded frames and compares their
 * commands and payloads with hex strings, and readBackIsRelayed answers a recorded request and
 * watches receivedSensingConfig.
 */
#include "StackRecorder.h"
#include "sensing/SensingController.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TestSensingController : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy stores a signal's argument only if its type is registered, and
    // receivedSensingConfig carries this map.
    void initTestCase() { qRegisterMetaType<QMap<int, Sensing::Config>>(); }

    void setSensingPayload()
    {
        StackRecorder board;
        QVERIFY(board.isReady());
        SensingController sensing(board.stack, 1);
        Sensing::Config config;
        config.index = 2;
        config.mode = Sensing::ActiveSensing;
        config.events = {{Sensing::Press, Sensing::Threshold, 1000, 600, Sensing::Constant, 30, 50},
                         {Sensing::Release, Sensing::Slope, 5, -4000, Sensing::Sine, -95, 4}};
        sensing.setSensing(config);
        config.events.clear();
        sensing.setSensing(config);
        const auto sent = board.take();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].command, int(CMD_SET_SENSING_CONFIG));
        // The header is slot 1, index 2, mode 1, two events. Each event then carries: event,
        // threshold (600 = 0258, -4000 = F060), hold time, type, stabilisation type, a 32-bit
        // amplitude (-95 = FFFFFFA1) and a one-byte period.
        QCOMPARE(sent[0].payload, hex("01 02 01 02" "00 0258 03E8 00 00 0000001E 32" "01 F060 0005 01 01 FFFFFFA1 04"));
        // With no events, the payload is the header alone, with a count of 0.
        QCOMPARE(sent[1].payload, hex("01 02 01 00"));
    }

    void valuesOutsideTheFlagsGoAsZero()
    {
        StackRecorder board;
        SensingController sensing(board.stack, 0);
        Sensing::Config config;
        config.events = {{Sensing::Event(2), Sensing::Type(3), 0, 0, Sensing::StabilisationType(7), 0, 0}};
        sensing.setSensing(config);
        // Enum values beyond the known ones go out as 0. The header is slot 0, index 0, default
        // mode 0, one event.
        QCOMPARE(board.take().first().payload, hex("00 00 00 01" "00 0000 0000 00 00 00000000 00"));
    }

    void setFeedbackPayload()
    {
        StackRecorder board;
        SensingController sensing(board.stack, 1);
        sensing.setFeedback(0, {{Sensing::Release, "PlaybackController-1", "release"}});
        sensing.setFeedback(3, {});
        sensing.setFeedback(1, {{Sensing::Press, std::string("ab\0cd", 5), ""}});
        const auto sent = board.take();
        QCOMPARE(sent[0].command, int(CMD_SET_SENSING_FEEDBACK));
        // Slot, feedback index and entry count come first. Each of the two strings then follows as
        // a 16-bit length and its text (0x14 = 20 characters), and the event comes last, 1 for
        // Release.
        QCOMPARE(sent[0].payload, hex("01 00 01 0014") + "PlaybackController-1" + hex("0007") + "release" + hex("01"));
        // An empty list sends only the slot, the index and a zero count.
        QCOMPARE(sent[1].payload, hex("01 03 00"));
        // a name ends at its first NUL
        QCOMPARE(sent[2].payload, hex("01 01 01 0002") + "ab" + hex("0000 00"));
    }

    void slotCommands()
    {
        StackRecorder board;
        SensingController slot0(board.stack, 0);
        SensingController slot2(board.stack, 2);
        slot0.deactivate(3);
        slot2.enableIcSleepMode();
        slot2.getSensingConf();
        slot2.loadConfig(hex("0001"));
        slot2.loadConfig(hex("0102"));
        const auto sent = board.take();
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent[0].command, int(CMD_DEACTIVATE_SENSING));
        QCOMPARE(sent[0].payload, hex("0003"));
        QCOMPARE(sent[1].command, int(CMD_SLEEP));
        QCOMPARE(sent[1].payload, hex("02"));
        QCOMPARE(sent[2].command, int(CMD_GET_SENSING_CONFIG));
        QCOMPARE(sent[2].payload, hex("02"));
        // Only one of the two loadConfig calls sends anything, a config read; the test does not
        // check which one.
        QCOMPARE(sent[3].command, int(CMD_GET_SENSING_CONFIG));
        // getDirectionValue is true for Release and false for Press.
        QVERIFY(slot0.getDirectionValue(Sensing::Release));
        QVERIFY(!slot0.getDirectionValue(Sensing::Press));
    }

    void readBackIsRelayed()
    {
        StackRecorder board;
        SensingController sensing(board.stack, 0);
        QSignalSpy configs(&sensing, &SensingController::receivedSensingConfig);
        sensing.getSensingConf();
        // Answering the recorded request emits the signal once. Its map holds a single config,
        // keyed 1.
        board.reply(board.take().first(), hex("01 01 00 01" "0064FF38010001" "0000003C05"));
        QCOMPARE(configs.count(), 1);
        const auto received = configs.first().at(0).value<QMap<int, Sensing::Config>>();
        QCOMPARE(received.keys(), QList<int>{1});
    }
};

QTEST_GUILESS_MAIN(TestSensingController)
#include "tst_sensingcontroller.moc"
