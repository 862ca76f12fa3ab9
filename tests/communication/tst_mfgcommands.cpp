/*
 * Tests the manufacturing-test queries: the bytes each request puts on the line, the requests each
 * one refuses to send, and how each decodes its answer into signals and listener calls.
 * ListenerProbe records every ICommandListener call and CountingCallback every IListenerCallback
 * call. answered() primes the simulated board with a reply and waits for the handler's time-out to
 * stop, which shows the reply was handled. A listener given to a request stays attached across
 * later requests made with nullptr until disconnectListener drops it. Failures and time-outs reach
 * callers only through the handlers' own signals.
 */
#include "BoardLink.h"
#include "GetFlashIdCommand.h"
#include "GetGPIOCommand.h"
#include "I2cTestCommand.h"
#include "IListenerCallback.h"
#include "InitHapticDriverCommand.h"
#include "ReadAdcCommand.h"
#include "SampleDifferentialWaveformCommand.h"
#include "SampleWaveformCommand.h"
#include "SetDACCommandHandler.h"
#include "SetGpioCommand.h"
#include "SetLedCommand.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using SendRequest = std::function<void(Communication::Stack*)>;
// Registering the std::function type lets each requestBytes row carry the code that sends its
// request. The float vector is registered for the analogValues column.
Q_DECLARE_METATYPE(SendRequest)
Q_DECLARE_METATYPE(std::vector<float>)

namespace {

template <typename T>
class ListenerProbe : public ICommandListener<T>
{
public:
    std::vector<T> successes;
    int failures = 0;
    int timeouts = 0;
    // calls() adds successes, failures and time-outs, so zero means the listener was never touched
    // at all.
    int calls() const { return int(successes.size()) + failures + timeouts; }

    void onSuccess(T result) override { successes.push_back(result); }
    void onFailure() override { ++failures; }
    void onTimeOut() override { ++timeouts; }
};

class CountingCallback : public IListenerCallback
{
public:
    int calls = 0;
    void dataReceived() override { ++calls; }
};

MfgTest::Pin pin(uint8_t port, uint8_t number, uint32_t state = 0)
{
    MfgTest::Pin p;
    p.port = port;
    p.number = number;
    p.state = state;
    return p;
}

// Two pins, port 0D number 02 and port 02 number 07, whose request bytes appear in the set-GPIO
// and get-GPIO rows.
const std::vector<MfgTest::Pin> twoPins = {pin(0x0D, 0x02), pin(0x02, 0x07)};

// Pin i gets port i >> 8 and number i, so every count up to 256 keeps port 0 and gives each pin a
// distinct number.
std::vector<MfgTest::Pin> manyPins(std::size_t count)
{
    std::vector<MfgTest::Pin> pins;
    for (std::size_t i = 0; i < count; ++i)
        pins.push_back(pin(uint8_t(i >> 8), uint8_t(i)));
    return pins;
}

// The set-GPIO request that drives all of `manyPins(count)` high.
QByteArray setAllHighRequest(int count)
{
    // The request is a count byte, then port, number and state 1 for each pin, matching manyPins.
    // char(count) keeps only the low byte of the count.
    QByteArray request(1, char(count));
    for (int i = 0; i < count; ++i)
        request += QByteArray(1, char(i >> 8)) + QByteArray(1, char(i)) + QByteArray(1, char(1));
    return request;
}

// A pin answer of `count` records, every odd pin high.
QByteArray pinAnswer(int count)
{
    // The answer is a count byte, then port 1, number i and state i % 2 for each record, so 255
    // records make 766 bytes.
    QByteArray answer(1, char(count));
    for (int i = 0; i < count; ++i)
        answer += QByteArray(1, char(1)) + QByteArray(1, char(i)) + QByteArray(1, char(i % 2));
    return answer;
}

} // namespace

class TestMfgCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;

    // Has the board answer `send`'s request with `answer` and waits until the handler has
    // taken that answer.
    bool answered(const QueryCmd::AbstractQueryHandler& handler, const QByteArray& answer,
                  const std::function<void()>& send, int status = 0)
    {
        if (!board->setReply(handler.commandId(), status, answer))
            return false;
        send();
        // A refused request never starts the time-out, so answered returns false at once.
        // Otherwise it waits up to 5 s for the time-out to stop, which happens when the reply is
        // handled.
        return handler.isTimeoutRunning()
            && QTest::qWaitFor([&handler] { return !handler.isTimeoutRunning(); }, 5000);
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ResponseStatus>();
    }
    void init() { QVERIFY(openBoardLink(board, stack)); }
    void cleanup() { closeBoardLink(board, stack); }

    void requestBytes_data()
    {
        // Each row builds its handler as a temporary inside the lambda, and the test checks the
        // command and payload of the single frame that follows.
        QTest::addColumn<SendRequest>("send");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("payload");
        using Send = SendRequest;

        QTest::newRow("set-up") << Send([](Communication::Stack* s) { QueryCmd::InitHapticDriver(s).request(nullptr); })
                                << int(CMD_SETUP_TEST) << QByteArray();
        // Set-GPIO writes a count, then port, number and a 01 or 00 state per pin: 02 | 0D 02 01 |
        // 02 07 00.
        QTest::newRow("set GPIO") << Send([](Communication::Stack* s) {
            QueryCmd::SetGpio(s).request(twoPins, {true, false}, nullptr);
        }) << int(CMD_MCU_IO_WRITE_TEST) << QByteArray::fromHex("020D0201020700");
        // 255 pins is the most that one count byte can hold, and such a request is still sent.
        QTest::newRow("set 255 GPIOs") << Send([](Communication::Stack* s) {
            QueryCmd::SetGpio(s).request(manyPins(255), std::vector<bool>(255, true), nullptr);
        }) << int(CMD_MCU_IO_WRITE_TEST) << setAllHighRequest(255);
        // Get-GPIO sends the count and then port and number pairs, without states.
        QTest::newRow("get GPIO") << Send([](Communication::Stack* s) { QueryCmd::GetGpio(s).request(twoPins, nullptr); })
                                  << int(CMD_MCU_IO_READ_TEST) << QByteArray::fromHex("020D020207");
        // ADC channels go out as a count followed by the channel bytes. An empty list still sends
        // its zero count.
        QTest::newRow("read ADC") << Send([](Communication::Stack* s) { QueryCmd::ReadAdc(s).request({3, 0x85}, nullptr); })
                                  << int(CMD_ADC_READ_TEST) << QByteArray::fromHex("020385");
        QTest::newRow("read no ADC") << Send([](Communication::Stack* s) { QueryCmd::ReadAdc(s).request({}, nullptr); })
                                     << int(CMD_ADC_READ_TEST) << QByteArray::fromHex("00");
        // The voltage goes out as a signed big-endian word in hundredths, followed by the other
        // two arguments as single bytes. 3.3 gives 014A (330) and -1.0 gives FF9C (-100).
        QTest::newRow("set DAC") << Send([](Communication::Stack* s) { QueryCmd::SetDAC(s).request(3.3f, 1, 4); })
                                 << int(CMD_DAC_WRITE_TEST) << QByteArray::fromHex("014A0104");
        QTest::newRow("set DAC negative") << Send([](Communication::Stack* s) { QueryCmd::SetDAC(s).request(-1.0f, 0, 9); })
                                          << int(CMD_DAC_WRITE_TEST) << QByteArray::fromHex("FF9C0009");
        // The LED request is the first argument as one byte, followed by the listed bytes.
        QTest::newRow("LED") << Send([](Communication::Stack* s) { QueryCmd::SetLed(s).request(2, {0x10, 0xA0}, nullptr); })
                             << int(CMD_LED_TEST) << QByteArray::fromHex("0210A0");
        QTest::newRow("I2C") << Send([](Communication::Stack* s) { QueryCmd::i2cTestCommand(s).request(0x2C, nullptr); })
                             << int(CMD_I2C_TEST) << QByteArray::fromHex("2C");
        // The request bytes are one byte followed by three big-endian words: 01 | 0100 | 0008 |
        // FEDC.
        QTest::newRow("sample") << Send([](Communication::Stack* s) {
            QueryCmd::SampleWaveform(s).request(1, 0x0100, 8, 0xFEDC, nullptr);
        }) << int(CMD_SAMPLE_WAVEFORM_TEST) << QByteArray::fromHex("0101000008FEDC");
        // The differential request starts with two single bytes before its three words; 1000 goes
        // out as 03E8.
        QTest::newRow("sample differential") << Send([](Communication::Stack* s) {
            QueryCmd::DifferentialSampleWaveform(s).request(1, 2, 1000, 8, 5, nullptr);
        }) << int(CMD_SAMPLE_DIFFERENTIAL_WAVEFORM_TEST) << QByteArray::fromHex("010203E800080005");
        // The set-up and flash requests carry no payload.
        QTest::newRow("flash") << Send([](Communication::Stack* s) { QueryCmd::GetFlashId(s).request(nullptr); })
                               << int(CMD_FLASH_TEST) << QByteArray();
    }

    // The handler is gone as soon as its request is made: the request must be on the line by then.
    void requestBytes()
    {
        QFETCH(SendRequest, send);
        QFETCH(int, command);
        QFETCH(QByteArray, payload);
        send(stack.get());
        const QList<SimulatedFrame> frames = board->waitFrames(1);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().command, command);
        QCOMPARE(frames.first().payload, payload);
    }

    void refusedRequestsSendNothingAndKeepTheListener()
    {
        // The first, accepted request attaches kept. None of the refused requests below may send
        // anything or replace it.
        ListenerProbe<bool> kept, refused;
        QueryCmd::SetGpio setGpio(stack.get());
        setGpio.request(twoPins, {true, false}, &kept);
        QCOMPARE(board->waitFrames(1).size(), 1);
        QVERIFY(board->clearFrames());

        // Refused here: states that do not match the pins, no pins, pins without states, and 256
        // pins, one more than the count byte holds. The get-GPIO and ADC requests after these are
        // refused the same way, for no pins and for 256 entries.
        setGpio.request(twoPins, {true}, &refused);
        setGpio.request({}, {}, &refused);
        setGpio.request(twoPins, {}, &refused);
        setGpio.request(manyPins(256), std::vector<bool>(256, false), &refused);
        ListenerProbe<std::vector<MfgTest::Pin>> pinsRefused;
        QueryCmd::GetGpio getGpio(stack.get());
        getGpio.request({}, &pinsRefused);
        getGpio.request(manyPins(256), &pinsRefused);
        QueryCmd::ReadAdc(stack.get()).request(std::vector<unsigned char>(256, 1), nullptr);
        // The flash request goes last as a marker. Frames arrive in order, so when it is the first
        // frame seen, none of the refused requests went out. The 200 ms wait and the total of one
        // frame confirm this.
        QueryCmd::GetFlashId(stack.get()).request(nullptr);
        const QList<SimulatedFrame> frames = board->waitFrames(1);
        QTest::qWait(200);
        QCOMPARE(board->frames().size(), 1);
        QCOMPARE(frames.first().command, int(CMD_FLASH_TEST));
        // A refused request starts no time-out.
        QVERIFY(!getGpio.isTimeoutRunning());

        // The answer to a nullptr request still reaches kept, which the first request attached and
        // no refused request replaced.
        QVERIFY(answered(setGpio, QByteArray::fromHex("01"), [&] { setGpio.request(twoPins, {false, false}, nullptr); }));
        QCOMPARE(kept.successes, std::vector<bool>{true});
        QCOMPARE(refused.calls(), 0);
    }

    void setGpioAnswers()
    {
        ListenerProbe<bool> listener;
        QueryCmd::SetGpio handler(stack.get());
        QSignalSpy acks(&handler, &QueryCmd::SetGpio::writeAckReceived);
        const auto send = [&] { handler.request(twoPins, {true, true}, &listener); };

        // 01 confirms the write: the ack signal carries true and the listener gets one success.
        QVERIFY(answered(handler, QByteArray::fromHex("01"), send));
        QCOMPARE(acks.count(), 1);
        QCOMPARE(acks.takeFirst().at(0).toBool(), true);
        QCOMPARE(listener.successes, std::vector<bool>{true});

        // A refusal is no success: the listener waits for its own time-out.
        QVERIFY(answered(handler, QByteArray::fromHex("00"), send));
        QCOMPARE(acks.count(), 1);
        QCOMPARE(acks.takeFirst().at(0).toBool(), false);
        // An empty answer raises no ack at all, and the listener still has only its first call.
        QVERIFY(answered(handler, QByteArray(), send));
        QCOMPARE(acks.count(), 0);
        QCOMPARE(listener.calls(), 1);

        // After disconnectListener, an acknowledged write still signals but reaches no listener.
        handler.disconnectListener();
        QVERIFY(answered(handler, QByteArray::fromHex("01"), [&] { handler.request(twoPins, {true, true}, nullptr); }));
        QCOMPARE(acks.count(), 1);
        QCOMPARE(listener.calls(), 1);
    }

    void getGpioAnswers_data()
    {
        // An answer is a count byte followed by three-byte port, number and state records. Its
        // length must be exactly 1 + 3 × count, so a record one byte short or one byte over makes
        // the answer ignored.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("pins");  // -1: the answer is ignored
        QTest::newRow("two pins") << QByteArray::fromHex("020D0201020700") << 2;
        QTest::newRow("no pin") << QByteArray::fromHex("00") << 0;
        QTest::newRow("record cut short") << QByteArray::fromHex("020D02010207") << -1;
        QTest::newRow("record too many") << QByteArray::fromHex("010D020102") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("128 pins") << pinAnswer(128) << 128;
        QTest::newRow("255 pins") << pinAnswer(255) << 255;
        // 254 full records under a count of 255 make 763 bytes, short of the 766 required.
        QTest::newRow("255 pins, one missing") << pinAnswer(255).left(1 + 3 * 254) << -1;
    }

    void getGpioAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, pins);
        ListenerProbe<std::vector<MfgTest::Pin>> listener;
        QueryCmd::GetGpio handler(stack.get());
        QSignalSpy states(&handler, &QueryCmd::GetGpio::mcuIOStateReceived);
        QVERIFY(answered(handler, answer, [&] { handler.request(twoPins, &listener); }));
        // An ignored answer raises no signal and leaves the listener untouched.
        if (pins < 0) {
            QCOMPARE(states.count(), 0);
            QCOMPARE(listener.calls(), 0);
            return;
        }
        QCOMPARE(states.count(), 1);
        QCOMPARE(listener.calls(), 1);
        const std::vector<MfgTest::Pin> got = listener.successes.front();
        // The listener and the signal must carry the same decoded pins.
        QCOMPARE(states.first().at(0).value<std::vector<MfgTest::Pin>>(), got);
        QCOMPARE(int(got.size()), pins);
        // The two-pin answer decodes to pin 0D 02 high and pin 02 07 low.
        if (answer == QByteArray::fromHex("020D0201020700"))
            QCOMPARE(got, (std::vector<MfgTest::Pin>{pin(0x0D, 0x02, 1), pin(0x02, 0x07, 0)}));
        // answer.size() > 7 picks only the pinAnswer rows, whose records are port 1, number i and
        // state i % 2.
        for (int i = 0; answer.size() > 7 && i < pins; ++i)
            QCOMPARE(got[i], pin(1, uint8_t(i), uint32_t(i % 2)));
    }

    void getGpioDisconnectedListenerHearsNothing()
    {
        ListenerProbe<std::vector<MfgTest::Pin>> listener;
        QueryCmd::GetGpio handler(stack.get());
        QSignalSpy states(&handler, &QueryCmd::GetGpio::mcuIOStateReceived);
        handler.request(twoPins, &listener);
        // A listener detached before the answer comes hears nothing, while the signal still
        // carries the empty pin list from the 00 answer.
        handler.disconnectListener();
        QVERIFY(answered(handler, QByteArray::fromHex("00"), [&] { handler.request(twoPins, nullptr); }));
        QCOMPARE(states.count(), 1);
        QCOMPARE(listener.calls(), 0);
    }

    void analogValues_data()
    {
        // Values are signed big-endian words in hundredths after a first byte that is skipped
        // whatever it holds. 01F4 is 500, or 5.0; FF9C is -100, or -1.0; 7FFF and 8000 are the
        // extremes. A lone last byte counts as a high byte, so 01 gives 256, or 2.56. An answer
        // with no word yields no values and no signal.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<std::vector<float>>("values");
        QTest::newRow("two values") << QByteArray::fromHex("0201F4FF9C") << std::vector<float>{5.0f, -1.0f};
        QTest::newRow("lone last byte") << QByteArray::fromHex("0001F401") << std::vector<float>{5.0f, 2.56f};
        QTest::newRow("extremes") << QByteArray::fromHex("007FFF8000") << std::vector<float>{327.67f, -327.68f};
        QTest::newRow("leading byte only") << QByteArray::fromHex("07") << std::vector<float>{};
        QTest::newRow("empty") << QByteArray() << std::vector<float>{};
    }

    // The three sampling commands decode alike: a listener, when set, takes the values alone.
    void analogValues()
    {
        QFETCH(QByteArray, answer);
        QFETCH(std::vector<float>, values);
        QueryCmd::ReadAdc adc(stack.get());
        QueryCmd::SampleWaveform sample(stack.get());
        QueryCmd::DifferentialSampleWaveform differential(stack.get());
        // Each entry pairs a handler, seen through the shared AnalogValuesQuery base, with a
        // lambda that sends its request with the given listener.
        const std::vector<std::pair<QueryCmd::AnalogValuesQuery*, std::function<void(QueryCmd::AnalogValuesQuery::Listener*)>>> handlers = {
            {&adc, [&](auto* l) { adc.request({1, 2}, l); }},
            {&sample, [&](auto* l) { sample.request(1, 2, 8, 0, l); }},
            {&differential, [&](auto* l) { differential.request(1, 2, 2, 8, 0, l); }},
        };
        for (const auto& [handler, request] : handlers) {
            QSignalSpy signalled(handler, &QueryCmd::AnalogValuesQuery::adcValuesReceived);
            // The first pass has no listener, so the signal carries the values. In the second pass
            // the listener takes them, and the signal count stays where it was.
            QVERIFY(answered(*handler, answer, [&] { request(nullptr); }));
            QCOMPARE(signalled.count(), values.empty() ? 0 : 1);
            if (!values.empty())
                QCOMPARE(signalled.first().at(0).value<QVector<float>>(), QVector<float>(values.begin(), values.end()));

            ListenerProbe<std::vector<float>> listener;
            QVERIFY(answered(*handler, answer, [&] { request(&listener); }));
            QCOMPARE(signalled.count(), values.empty() ? 0 : 1);
            QCOMPARE(listener.successes.size(), values.empty() ? std::size_t(0) : std::size_t(1));
            if (!values.empty())
                QCOMPARE(listener.successes.front(), values);
            QCOMPARE(listener.failures + listener.timeouts, 0);
        }
    }

    void setDacAnswers_data()
    {
        // A DAC answer is a flag byte and two more bytes. Any non-zero flag reads as true, 05
        // included, and missing bytes read as 0. An empty answer raises no ack.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QVariantList>("ack");  // empty: no signal
        QTest::newRow("written") << QByteArray::fromHex("010204") << QVariantList{true, 2, 4};
        QTest::newRow("refused") << QByteArray::fromHex("00FF07") << QVariantList{false, 255, 7};
        QTest::newRow("flag only") << QByteArray::fromHex("05") << QVariantList{true, 0, 0};
        QTest::newRow("empty") << QByteArray() << QVariantList{};
    }

    void setDacAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QVariantList, ack);
        QueryCmd::SetDAC handler(stack.get());
        QSignalSpy acks(&handler, &QueryCmd::SetDAC::writeAckReceived);
        QVERIFY(answered(handler, answer, [&] { handler.request(1.5f, 2, 4); }));
        QCOMPARE(acks.count(), ack.isEmpty() ? 0 : 1);
        if (ack.isEmpty())
            return;
        QCOMPARE(acks.first().at(0).toBool(), ack.at(0).toBool());
        QCOMPARE(acks.first().at(1).toInt(), ack.at(1).toInt());
        QCOMPARE(acks.first().at(2).toInt(), ack.at(2).toInt());
    }

    void i2cChipId()
    {
        ListenerProbe<unsigned short> listener;
        QueryCmd::i2cTestCommand handler(stack.get());
        QSignalSpy ids(&handler, &QueryCmd::i2cTestCommand::validateChipIdReceived);
        // The two answer bytes form the chip id big-endian, so 41 14 gives 0x4114, which goes to
        // both the signal and the listener.
        QVERIFY(answered(handler, QByteArray::fromHex("4114"), [&] { handler.request(0x2C, &listener); }));
        QCOMPARE(ids.count(), 1);
        QCOMPARE(ids.first().at(0).value<uint16_t>(), uint16_t(0x4114));
        QCOMPARE(listener.successes, std::vector<unsigned short>{0x4114});

        // One byte is no chip ID: reported neither as one nor as a made-up value.
        QVERIFY(answered(handler, QByteArray::fromHex("41"), [&] { handler.request(0x2C, nullptr); }));
        QVERIFY(answered(handler, QByteArray(), [&] { handler.request(0x2C, nullptr); }));
        QCOMPARE(ids.count(), 1);
        QCOMPARE(listener.calls(), 1);

        // A detached listener misses FFFF, while the signal still reports it.
        handler.disconnectListener();
        QVERIFY(answered(handler, QByteArray::fromHex("FFFF"), [&] { handler.request(0x2C, nullptr); }));
        QCOMPARE(ids.count(), 2);
        QCOMPARE(ids.last().at(0).value<uint16_t>(), uint16_t(0xFFFF));
        QCOMPARE(listener.calls(), 1);
    }

    void flashId_data()
    {
        // Exactly four bytes give the id 0x12345678. Any other non-empty length is a failure for a
        // listener and raises no signal; without a listener it is silent. An empty answer produces
        // neither a failure nor a signal.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("withListener");
        QTest::addColumn<int>("successes");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("signalCount");
        QTest::newRow("id") << QByteArray::fromHex("12345678") << true << 1 << 0 << 1;
        QTest::newRow("id, no listener") << QByteArray::fromHex("12345678") << false << 0 << 0 << 1;
        QTest::newRow("five bytes") << QByteArray::fromHex("1234567890") << true << 0 << 1 << 0;
        QTest::newRow("five bytes, no listener") << QByteArray::fromHex("1234567890") << false << 0 << 0 << 0;
        QTest::newRow("one byte") << QByteArray::fromHex("12") << true << 0 << 1 << 0;
        QTest::newRow("three bytes") << QByteArray::fromHex("123456") << true << 0 << 1 << 0;
        QTest::newRow("empty") << QByteArray() << true << 0 << 0 << 0;
    }

    void flashId()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, withListener);
        QFETCH(int, successes);
        QFETCH(int, failures);
        QFETCH(int, signalCount);
        ListenerProbe<unsigned int> listener;
        QueryCmd::GetFlashId handler(stack.get());
        QSignalSpy ids(&handler, &QueryCmd::GetFlashId::flashIdReceived);
        QVERIFY(answered(handler, answer, [&] { handler.request(withListener ? &listener : nullptr); }));
        QCOMPARE(ids.count(), signalCount);
        QCOMPARE(int(listener.successes.size()), successes);
        QCOMPARE(listener.failures, failures);
        if (signalCount)
            QCOMPARE(ids.first().at(0).value<uint32_t>(), 0x12345678u);
        if (successes)
            QCOMPARE(listener.successes.front(), 0x12345678u);
    }

    void flagAnswers()
    {
        CountingCallback first, second;
        QueryCmd::InitHapticDriver setUp(stack.get());
        QueryCmd::SetLed led(stack.get());
        // Before any answer, both results read false.
        QVERIFY(!setUp.getResult());
        QVERIFY(!led.getResult());

        QVERIFY(answered(setUp, QByteArray::fromHex("01"), [&] { setUp.request(&first); }));
        QVERIFY(setUp.getResult());
        QCOMPARE(first.calls, 1);
        // An empty answer keeps the last result and tells nobody.
        QVERIFY(answered(setUp, QByteArray(), [&] { setUp.request(nullptr); }));
        QVERIFY(setUp.getResult());
        QCOMPARE(first.calls, 1);
        // 00 turns the result false and still calls first, which stayed attached through the
        // nullptr requests.
        QVERIFY(answered(setUp, QByteArray::fromHex("00"), [&] { setUp.request(nullptr); }));
        QVERIFY(!setUp.getResult());
        QCOMPARE(first.calls, 2);

        // Any non-zero first byte counts as true, so 01 00 and 80 both set the LED result. The
        // callback given with the second request replaces first, which is not called again.
        QVERIFY(answered(led, QByteArray::fromHex("0100"), [&] { led.request(1, {3}, &first); }));
        QVERIFY(answered(led, QByteArray::fromHex("80"), [&] { led.request(1, {3}, &second); }));
        QVERIFY(led.getResult());
        QCOMPARE(first.calls, 3);
        QCOMPARE(second.calls, 1);
    }

    // Failures reach callers only through the handlers' own signals, never their listeners.
    void errorsAndTimeoutsBypassTheListeners()
    {
        ListenerProbe<unsigned int> flashListener;
        ListenerProbe<std::vector<MfgTest::Pin>> pinListener;
        CountingCallback callback;
        QueryCmd::GetFlashId flash(stack.get());
        QueryCmd::GetGpio gpio(stack.get());
        QueryCmd::InitHapticDriver setUp(stack.get());
        QSignalSpy flashErrors(&flash, &QueryCmd::AbstractQueryHandler::requestError);
        // The flash answer holds a valid id, but under an error status only requestError fires.
        // flashListener stays untouched, as the check at the end confirms.
        QVERIFY(answered(flash, QByteArray::fromHex("12345678"), [&] { flash.request(&flashListener); },
                         RESPONSE_REQUEST_FORMAT_ERROR));
        QCOMPARE(flashErrors.count(), 1);

        // With all three commands silent, each request ends in requestTimeout. The 20 s wait
        // leaves room for the handlers' time-out.
        QVERIFY(board->setSilent(CMD_FLASH_TEST));
        QVERIFY(board->setSilent(CMD_MCU_IO_READ_TEST));
        QVERIFY(board->setSilent(CMD_SETUP_TEST));
        QSignalSpy flashTimeouts(&flash, &QueryCmd::AbstractQueryHandler::requestTimeout);
        QSignalSpy gpioTimeouts(&gpio, &QueryCmd::AbstractQueryHandler::requestTimeout);
        QSignalSpy setUpTimeouts(&setUp, &QueryCmd::AbstractQueryHandler::requestTimeout);
        flash.request(nullptr);
        gpio.request(twoPins, &pinListener);
        setUp.request(&callback);
        QTRY_COMPARE_WITH_TIMEOUT(flashTimeouts.count() + gpioTimeouts.count() + setUpTimeouts.count(), 3, 20000);
        QCOMPARE(flashListener.calls(), 0);
        QCOMPARE(pinListener.calls(), 0);
        QCOMPARE(callback.calls, 0);
    }
};

QTEST_GUILESS_MAIN(TestMfgCommands)
#include "tst_mfgcommands.moc"
