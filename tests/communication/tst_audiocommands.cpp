/*
 * Each test gets a fresh link from openBoardLink in init and starts with the board's recorded
 * frames cleared, so lastPayloadOf sees only the frames of that test. cleanup closes the link
 * after every test. The set tests compare the hex of the payload the board recorded. The reply
 * tests preset the board's answer with setReply, fire the command and check what its signal
 * carries. initTestCase registers the vector types so spies and data columns can hold them.
 */
#include "BoardLink.h"
#include "CommunicationStack.h"
#include "GetAudioModeConfigCommand.h"
#include "GetPiezoConfigCommand.h"
#include "SetAudioModeConfigCommand.h"
#include "SetPiezoConfigCommand.h"
#include "SimulatedBoard.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The piezo and audio-routing commands against the simulated board: the exact bytes they send
// and what they make of whole, cut-short and odd replies.
class TestAudioCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;

    QByteArray lastPayloadOf(int command)
    {
        const QList<SimulatedFrame> frames = board->waitFrames(1);
        for (auto it = frames.crbegin(); it != frames.crend(); ++it)
            if (it->command == command)
                return it->payload;
        return "<none>";
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ResponseStatus>();
        qRegisterMetaType<std::vector<PiezoInstance>>();
        qRegisterMetaType<std::vector<AudioModeConfig>>();
    }
    void init()
    {
        QVERIFY(openBoardLink(board, stack));
        QVERIFY(board->clearFrames());
    }
    void cleanup() { closeBoardLink(board, stack); }

    // As the rows lay it out, the payload is a 16-bit count followed, per instance, by three
    // one-byte fields and then two 32-bit big-endian signed values. In the "one" row, 120000
    // becomes 0001D4C0. In the "negative minimum" row, -10000 becomes FFFFD8F0 and model 255 stays
    // the single byte FF.
    void setPiezoConfigPayload_data()
    {
        QTest::addColumn<std::vector<PiezoInstance>>("instances");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("none") << std::vector<PiezoInstance>{} << QByteArray::fromHex("0000");
        QTest::newRow("one") << std::vector<PiezoInstance>{{0, 2, PiezoModelEnum(20), 0, 120000}}
                             << QByteArray::fromHex("0001" "00021400000000" "0001D4C0");
        QTest::newRow("negative minimum")
            << std::vector<PiezoInstance>{{1, 0, PiezoModelEnum(255), -10000, 60000}}
            << QByteArray::fromHex("0001" "0100FF" "FFFFD8F0" "0000EA60");
    }
    void setPiezoConfigPayload()
    {
        QFETCH(std::vector<PiezoInstance>, instances);
        QFETCH(QByteArray, payload);
        QueryCmd::SetPiezoConfigCommand command(stack.get());
        QVERIFY(command.setPiezoConfig(instances));
        QCOMPARE(lastPayloadOf(CMD_SET_PIEZO_CONFIG).toHex(), payload.toHex());
    }

    // Every config is padded to the length of the longest channel list, here 3. The first config's
    // one pair (0001) is followed by two zero pairs (0000 0000), and both configs announce 0003
    // entries. Each pair is a channel byte and an enabled byte. An empty list sends only the count
    // 0000.
    void setAudioModeConfigPadsToLongestList()
    {
        QueryCmd::SetAudioModeConfigCommand command(stack.get());
        const std::vector<AudioModeConfig> configs{{0, 1, {{0, true}}}, {1, 0, {{0, false}, {1, true}, {2, true}}}};
        command.setAudioModeConfig(configs);
        QCOMPARE(lastPayloadOf(CMD_SET_AUDIO_MODE_CONFIG).toHex(),
                 QByteArray("0002" "00010003" "0001" "0000" "0000" "01000003" "0000" "0101" "0201"));
        // Clears the first payload from the board, so the empty-list check cannot pick it up
        // again.
        board->clearFrames();
        command.setAudioModeConfig({});
        QCOMPARE(lastPayloadOf(CMD_SET_AUDIO_MODE_CONFIG).toHex(), QByteArray("0000"));
    }

    // After the 16-bit count come 11-byte records. Parsing stops at the announced count or at the
    // first record cut short, whichever comes first. An empty reply still emits the signal, with
    // no records. The second record has channel 1, model 2 and maximum 0x4E20 = 20000.
    void piezoConfigReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("records");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("count only") << QByteArray::fromHex("0000") << 0;
        QTest::newRow("two whole") << QByteArray::fromHex("0002" "0000010000000000002710" "0001020000000000004E20") << 2;
        QTest::newRow("three announced, two and a half there")
            << QByteArray::fromHex("0003" "0000010000000000002710" "0001020000000000004E20" "000203000000") << 2;
        QTest::newRow("more than announced") << QByteArray::fromHex("0001" "0000010000000000002710" "0001020000000000004E20") << 1;
    }
    void piezoConfigReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, records);
        QVERIFY(board->setReply(CMD_GET_PIEZO_CONFIG, 0, reply));
        QueryCmd::GetPiezoConfigCommand command(stack.get());
        QSignalSpy received(&command, &QueryCmd::GetPiezoConfigCommand::piezoConfigReceived);
        command.request();
        QVERIFY(received.wait(3000));
        const auto instances = received.first().first().value<std::vector<PiezoInstance>>();
        QCOMPARE(int(instances.size()), records);
        if (records >= 2) {
            QCOMPARE(int(instances[1].channel), 1);
            QCOMPARE(int(instances[1].model), 2);
            QCOMPARE(instances[1].maximum, 20000);
        }
    }

    // As the rows lay it out, after the count each config has two one-byte fields, a 16-bit entry
    // count and two-byte entries (channel, enabled). In "second cut short", the second config
    // announces 0002 entries but only one follows, so that config is dropped and one config
    // remains.
    void audioModeConfigReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("configs");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("zero") << QByteArray::fromHex("0000") << 0;
        QTest::newRow("two") << QByteArray::fromHex("0002" "0001" "0002" "0001" "0100" "0100" "0001" "0001") << 2;
        QTest::newRow("second cut short") << QByteArray::fromHex("0002" "0001" "0002" "0001" "0100" "0100" "0002" "0001") << 1;
    }
    void audioModeConfigReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, configs);
        QVERIFY(board->setReply(CMD_GET_AUDIO_MODE_CONFIG, 0, reply));
        QueryCmd::GetAudioModeConfigCommand command(stack.get());
        QSignalSpy received(&command, &QueryCmd::GetAudioModeConfigCommand::audioModeConfigReceived);
        command.request();
        QVERIFY(received.wait(3000));
        const auto list = received.first().first().value<std::vector<AudioModeConfig>>();
        QCOMPARE(int(list.size()), configs);
        if (configs > 0) {
            QCOMPARE(int(list[0].audioChannel), 1);
            QCOMPARE(int(list[0].channelConfigs.size()), 2);
            QVERIFY(list[0].channelConfigs[0].enabled);
            QVERIFY(!list[0].channelConfigs[1].enabled);
        }
    }

    // The piezo command reports success whatever the reply holds, even when it is empty. The audio
    // command reports success only when the reply is exactly the single byte 01. Its other
    // outcomes emit nothing, and no requestError either.
    void setReplies_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("success");
        QTest::newRow("piezo, empty") << int(CMD_SET_PIEZO_CONFIG) << QByteArray() << true;
        QTest::newRow("piezo, anything") << int(CMD_SET_PIEZO_CONFIG) << QByteArray::fromHex("00") << true;
        QTest::newRow("audio, 01") << int(CMD_SET_AUDIO_MODE_CONFIG) << QByteArray::fromHex("01") << true;
        QTest::newRow("audio, 01 00") << int(CMD_SET_AUDIO_MODE_CONFIG) << QByteArray::fromHex("0100") << false;
        QTest::newRow("audio, 00") << int(CMD_SET_AUDIO_MODE_CONFIG) << QByteArray::fromHex("00") << false;
        QTest::newRow("audio, empty") << int(CMD_SET_AUDIO_MODE_CONFIG) << QByteArray() << false;
    }
    void setReplies()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, reply);
        QFETCH(bool, success);
        QVERIFY(board->setReply(command, 0, reply));
        QueryCmd::SetPiezoConfigCommand piezo(stack.get());
        QueryCmd::SetAudioModeConfigCommand audio(stack.get());
        QSignalSpy piezoSaved(&piezo, &QueryCmd::SetPiezoConfigCommand::setPiezoConfigSuccess);
        QSignalSpy audioSaved(&audio, &QueryCmd::SetAudioModeConfigCommand::setAudioModeConfigSuccess);
        QSignalSpy audioRefused(&audio, &QueryCmd::AbstractQueryHandler::requestError);
        if (command == CMD_SET_PIEZO_CONFIG)
            piezo.setPiezoConfig({});
        else
            audio.setAudioModeConfig({});
        QSignalSpy& spy = command == CMD_SET_PIEZO_CONFIG ? piezoSaved : audioSaved;
        // The reply is in once the handler's time-out has stopped.
        QTRY_VERIFY_WITH_TIMEOUT(!(command == CMD_SET_PIEZO_CONFIG ? piezo.isTimeoutRunning() : audio.isTimeoutRunning()), 3000);
        QCOMPARE(spy.count(), success ? 1 : 0);
        QCOMPARE(audioRefused.count(), 0);
    }

    // A non-zero status in the reply (3 here) goes out through requestError only; the data signal
    // must not fire.
    void refusalLeavesThroughRequestError()
    {
        QVERIFY(board->setReply(CMD_GET_PIEZO_CONFIG, 3));
        QueryCmd::GetPiezoConfigCommand command(stack.get());
        QSignalSpy received(&command, &QueryCmd::GetPiezoConfigCommand::piezoConfigReceived);
        QSignalSpy refused(&command, &QueryCmd::AbstractQueryHandler::requestError);
        command.request();
        QVERIFY(refused.wait(3000));
        QCOMPARE(received.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAudioCommands)
#include "tst_audiocommands.moc"
