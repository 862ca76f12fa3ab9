// The LED test with the operator: each colour lit, asked about in a dialog that does not block,
// answered by pressing its buttons; the next colour only after the answer and the device's
// acknowledgement; the all-off command and its guard; the test destroyed with its dialog open.

#include "MfgBench.h"
#include "TestRunner.h"

#include "led/Led.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace MfgTest;

namespace {

// Turns a literal hex string into bytes, so expected payloads can be written compactly.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Builds the LED test input. The expected result has all three colours confirmed, and the
// parameters carry three lists of LED positions and the schematic image.
Input<LedResult, LedParameters> ledInput()
{
    return {"LED", "", {true, true, true},
            {{0, 3, 7, 8, 12, 17}, {1, 4, 9, 10, 15, 16}, {2, 5, 6, 11, 13, 14},
             QStringLiteral("manufacturing/PCB086/boardLedPositionSchematic.png")}};
}

// The operator: answers every LED dialog that shows, in turn, with the next of its answers, once
// the dialog has been on screen a moment. `beforeAnswer(i)` runs before the i-th answer.
class Operator : public QObject
{
public:
    explicit Operator(QList<bool> answers)
        : answers(std::move(answers))
    {
        // Polling every 30 ms finds each new top-level dialog, whatever creates it. The timer is a
        // member, so it stops when the Operator is destroyed.
        connect(&poll, &QTimer::timeout, this, &Operator::look);
        poll.start(30);
    }

    QStringList questions;
    QStringList titles;
    // The number of LED commands the device had received when each dialog showed.
    QList<int> commandsWhenShown;
    std::function<int()> countCommands;
    std::function<void(int)> beforeAnswer;

private:
    void look()
    {
        // Each dialog is handled at most once. It goes into `handled` the first time it is seen
        // visible, so later polls skip it even while it stays open during the 150 ms delay.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible() || handled.contains(dialog))
                continue;
            handled.append(dialog);
            titles << dialog->windowTitle();
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->text().startsWith("Are all"))
                    questions << label->text();
            // The count is taken when the dialog shows, before any answer. This lets a test check
            // that a colour's command went out before its question, and that the next command went
            // out only after the answer.
            if (countCommands)
                commandsWhenShown << countCommands();
            // The index follows the order in which dialogs were first seen; for example, the third
            // dialog gets index 2 and the third answer. Answers past the end of the list default
            // to true, that is, "Yes".
            const int index = handled.size() - 1;
            // The guarded pointer becomes null if the dialog is destroyed during the 150 ms wait,
            // and the lambda then does nothing.
            QPointer<QDialog> shown(dialog);
            QTimer::singleShot(150, this, [this, shown, index]() {
                if (!shown)
                    return;
                if (beforeAnswer)
                    beforeAnswer(index);
                const QString text = answers.value(index, true) ? "Yes" : "No";
                // Every button whose text matches the answer is clicked.
                for (QPushButton* button : shown->findChildren<QPushButton*>())
                    if (button->text() == text)
                        button->click();
            });
        }
    }

    QList<bool> answers;
    // Guarded pointers, so a destroyed dialog leaves a null entry rather than a dangling one.
    // Entries are never removed, which keeps the answer indices stable.
    QList<QPointer<QDialog>> handled;
    QTimer poll;
};

} // namespace

class LedTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void coloursOneAfterTheOther();
    void operatorAnswers_data();
    void operatorAnswers();
    void unacknowledgedColourFailsAndTheTestGoesOn();
    void missingAllOffAnswerReportsAfterTheGuard();
    void destroyedWithItsDialogOpen();
    void destroyedBeforeItRan();

private:
    // Only the device's frames with id 206 count as LED commands, taken from the frames the bench
    // attributes to the test.
    QList<SimulatedFrame> ledCommands() { return MfgBench::framesOf(MfgBench::testFrames(bench->dut().frames()), 206); }
    TestInformation run(ITest& test)
    {
        // QVERIFY returns from the function it is in. Wrapping it in a lambda lets a failed run be
        // logged while this helper still returns a record, or an empty one if the runner produced
        // none.
        [&]() { QVERIFY(runner->runTest(test)); }();
        return runner->records().isEmpty() ? TestInformation{} : runner->records().last();
    }

    std::unique_ptr<MfgBench> bench;
    std::unique_ptr<TestRunner> runner;
    std::unique_ptr<Communication::Port> dutPort;
};

void LedTest::init()
{
    // Each setup step is verified. The device's frame log is cleared last, so each test counts
    // only its own LED commands.
    bench = std::make_unique<MfgBench>();
    QVERIFY(bench->isReady());
    QVERIFY(bench->connectTester());
    dutPort = std::make_unique<Communication::Port>();
    QVERIFY(bench->connectDut(*dutPort));
    QVERIFY(bench->dut().clearFrames());
    runner = std::make_unique<TestRunner>(20000);
}

void LedTest::cleanup()
{
    // Any contract breach the runner noted during the test fails it here, before everything is
    // torn down in the reverse order of creation.
    if (runner)
        QCOMPARE(runner->contractBreaches(), QStringList());
    runner.reset();
    dutPort.reset();
    bench.reset();
}

void LedTest::coloursOneAfterTheOther()
{
    // Three "Yes" answers. The operator also samples the LED command count each time a dialog
    // appears.
    Operator person({true, true, true});
    person.countCommands = [this]() { return ledCommands().size(); };
    auto test = bench->make<Led>(*dutPort, ledInput(), 0, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(record.result, std::string("Red\ttrue\nGreen\ttrue\nBlue\ttrue\n"));
    QCOMPARE(record.expectedResult, std::string("Red\ttrue\nGreen\ttrue\nBlue\ttrue\n"));
    QVERIFY(record.passed);
    QCOMPARE(person.titles, QStringList({"LED Test", "LED Test", "LED Test"}));
    QCOMPARE(person.questions, QStringList({"Are all LEDs (circled red above) <font color = \"Red\">Red",
                                            "Are all LEDs (circled red above) <font color = \"Green\">Green",
                                            "Are all LEDs (circled red above) <font color = \"Blue\">Blue"}));
    // Each colour's command goes out only once the one before has been answered.
    QCOMPARE(person.commandsWhenShown, QList<int>({1, 2, 3}));
    QList<QByteArray> payloads;
    for (const SimulatedFrame& frame : ledCommands())
        payloads << frame.payload;
    // Four commands: one per colour, then the all-off command after the blue answer.
    QCOMPARE(payloads, QList<QByteArray>({hex("0600030708" "0c11"), hex("060104090a0f10"), hex("060205060b0d0e"),
                                          hex("00")}));
}

void LedTest::operatorAnswers_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("resultText");
    // A refused colour shows as false in its own line only. The other colours are still asked and
    // reported, and the record fails.
    QTest::newRow("red refused") << QList<bool>{false, true, true} << "Red\tfalse\nGreen\ttrue\nBlue\ttrue\n";
    QTest::newRow("blue refused") << QList<bool>{true, true, false} << "Red\ttrue\nGreen\ttrue\nBlue\tfalse\n";
}

void LedTest::operatorAnswers()
{
    QFETCH(QList<bool>, answers);
    QFETCH(QString, resultText);
    Operator person(answers);
    auto test = bench->make<Led>(*dutPort, ledInput(), 0, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(QString::fromStdString(record.result), resultText);
    QVERIFY(!record.passed);
}

void LedTest::unacknowledgedColourFailsAndTheTestGoesOn()
{
    Operator person({true, true, true});
    // The device stops answering while green is lit, and answers again from blue on.
    int shown = 0;
    // Index 0 runs before red is answered, so green's command meets a silent device. Index 1 runs
    // before green is answered and restores a reply before blue is sent.
    person.beforeAnswer = [&](int index) {
        shown = index;
        if (index == 0)
            bench->dut().setSilent(206);
        if (index == 1)
            bench->dut().setReply(206, 0, hex("01"));
    };
    auto test = bench->make<Led>(*dutPort, ledInput(), 0, runner.get());
    const TestInformation record = run(*test);
    QCOMPARE(record.result, std::string("Red\ttrue\nGreen\tfalse\nBlue\ttrue\n"));
    QVERIFY(!record.passed);
    // The blue dialog still appeared, so the unacknowledged green did not stop the test.
    QCOMPARE(shown, 2);
    // Green was still sent while the device was silent, and the all-off followed blue: four
    // commands in all.
    QCOMPARE(ledCommands().size(), 4);
}

void LedTest::missingAllOffAnswerReportsAfterTheGuard()
{
    Operator person({true, true, true});
    person.beforeAnswer = [&](int index) {
        if (index == 2) {
            // Blue is acknowledged by now; the all-off command will not be.
            QTRY_COMPARE(ledCommands().size(), 3);
            QTest::qWait(100);
            bench->dut().setSilent(206);
        }
    };
    auto test = bench->make<Led>(*dutPort, ledInput(), 0, runner.get());
    const TestInformation record = run(*test);
    // The unanswered all-off command changes neither the colour results nor the verdict, and it
    // was still sent as the fourth command.
    QCOMPARE(record.result, std::string("Red\ttrue\nGreen\ttrue\nBlue\ttrue\n"));
    QVERIFY(record.passed);
    QCOMPARE(ledCommands().size(), 4);
}

void LedTest::destroyedWithItsDialogOpen()
{
    // Executed directly rather than through the runner, so the test can be destroyed while its
    // dialog is still up.
    auto test = bench->make<Led>(*dutPort, ledInput(), 0, runner.get());
    test->execute();
    QPointer<ImageValidatorDialog> dialog = test->dialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    test.reset();
    // Destroying the test takes its dialog with it.
    QVERIFY(!dialog);
    // The wait gives any late callback time to fire; none of them adds a record.
    QTest::qWait(300);
    QCOMPARE(runner->records().size(), 0);
}

void LedTest::destroyedBeforeItRan()
{
    auto test = bench->make<Led>(*dutPort, ledInput(), 0, runner.get());
    // No dialog exists before execution, and destroying a test that never ran sends nothing to the
    // device.
    QVERIFY(!test->dialog());
    test.reset();
    QCOMPARE(ledCommands().size(), 0);
}

// The dialogs and QApplication::topLevelWidgets need the widget application that QTEST_MAIN sets
// up.
QTEST_MAIN(LedTest)
#include "tst_mfg_led.moc"
