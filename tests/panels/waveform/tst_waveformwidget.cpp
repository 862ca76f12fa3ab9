/*
 * Drives the waveform editor widget built from a chip's icMap entry. It fills labelled entries as
 * a user would, then checks the resulting Config, the validity flag, the red invalid frames and
 * the configChanged signal. Entries are found by their label text through entryOf, frameOf and
 * labelOf, and enter writes either a combo's current text or a line edit's text. Each slot builds
 * its own editors, mostly in the lite form, so the slots share no state apart from the C locale
 * set once at the start.
 */
#include "ChipTable.h"
#include "WidgetFinder.h"
#include "waveform/WaveformWidget.h"

#include <QCheckBox>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

constexpr unsigned short qvr2280 = 0x006A;
constexpr unsigned short qvr7350 = 0x0031;
constexpr unsigned short qvr4120 = 0x4114;

// Builds a fresh editor for the chip's table entry. lite defaults to true; the full form differs
// in showing the Sampling Rate entry and in its rate limit, as liteFormKeepsRateAndMode checks.
std::unique_ptr<Waveform::WaveformWidget> editorOf(unsigned short chipId, bool lite = true)
{
    return std::make_unique<Waveform::WaveformWidget>(icMap().value(chipId), lite);
}

// Sets an entry's text as the user would leave it.
void enter(Waveform::WaveformWidget& editor, const QString& label, const QString& text)
{
    // Frequency, Cycles and Stabilization are combos in these tests and Vmin and Vmax are line
    // edits, so the combo is tried first.
    if (auto* combo = entryOf<QComboBox>(&editor, label))
        combo->setCurrentText(text);
    else
        entryOf<QLineEdit>(&editor, label)->setText(text);
}

} // namespace

class TestWaveformWidget : public QObject
{
    Q_OBJECT

private slots:
    // With the C locale the expected texts such as "-10.00" use a point on any machine, and the
    // comma in commaBecomesAPoint is never the locale's own decimal separator.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void showsTheChipDefaultWaveform()
    {
        auto editor = editorOf(qvr2280);
        QCOMPARE(entryOf<QLineEdit>(editor.get(), "Vmin: ")->text(), QString("-10.00"));
        QCOMPARE(entryOf<QLineEdit>(editor.get(), "Vmax: ")->text(), QString("60.00"));
        QCOMPARE(entryOf<QComboBox>(editor.get(), "Frequency: ")->currentText(), QString("175.0"));
        QCOMPARE(entryOf<QComboBox>(editor.get(), "Cycles: ")->currentText(), QString("1"));
        QCOMPARE(entryOf<QComboBox>(editor.get(), "Stabilization: ")->currentText(), QString("4"));
        const Waveform::Config config = editor->getConfig();
        QCOMPARE(config.mode, 2u); // the QVR2280 default plays in FIFO mode
        QCOMPARE(config.samplingRate, 8u);
        QCOMPARE(config.segments.size(), size_t(1));
        QCOMPARE(config.segments[0].frequency, 175.0f);
        QVERIFY(editor->configIsValid());
        // Vmin is fixed on the QVR7350 and QVR4120
        QVERIFY(entryOf<QLineEdit>(editorOf(qvr7350).get(), "Vmin: ")->isReadOnly());
        QVERIFY(!entryOf<QLineEdit>(editorOf(qvr7350).get(), "Vmax: ")->isReadOnly());
    }

    // Each row names an entry on the QVR4120 editor, the text put in it and whether the form must
    // then be valid. The rows bracket Cycles at 1 to 254, Frequency at 4 to 300, Stabilization at
    // 0 to 1000 (including values not in the list), and Vmax at 60 with at most two decimals and
    // no exponent.
    void entryLimits_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("cycles 254") << "Cycles: " << "254" << true;
        QTest::newRow("cycles 255") << "Cycles: " << "255" << false;
        QTest::newRow("cycles 0") << "Cycles: " << "0" << false;
        QTest::newRow("cycles empty") << "Cycles: " << "" << false;
        QTest::newRow("frequency 4") << "Frequency: " << "4" << true;
        QTest::newRow("frequency 300") << "Frequency: " << "300" << true;
        QTest::newRow("frequency 300.05") << "Frequency: " << "300.05" << false;
        QTest::newRow("frequency 3.9") << "Frequency: " << "3.9" << false;
        QTest::newRow("frequency 0") << "Frequency: " << "0" << false;
        QTest::newRow("frequency empty") << "Frequency: " << "" << false;
        QTest::newRow("stabilization 1000") << "Stabilization: " << "1000" << true;
        QTest::newRow("stabilization 1001") << "Stabilization: " << "1001" << false;
        QTest::newRow("stabilization 42, not listed") << "Stabilization: " << "42" << true;
        QTest::newRow("stabilization 0") << "Stabilization: " << "0" << true;
        QTest::newRow("vmax 60") << "Vmax: " << "60" << true;
        QTest::newRow("vmax 60.01") << "Vmax: " << "60.01" << false;
        QTest::newRow("vmax three decimals") << "Vmax: " << "12.345" << false;
        QTest::newRow("vmax exponent") << "Vmax: " << "1e1" << false;
    }
    void entryLimits()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        auto editor = editorOf(qvr4120);
        // An invalid entry must emit no configChanged at all, while a valid one must emit at least
        // once.
        QSignalSpy changes(editor.get(), &Waveform::WaveformWidget::configChanged);
        enter(*editor, label, text);
        QCOMPARE(editor->configIsValid(), valid);
        QCOMPARE(paintedInvalid(frameOf(editor.get(), label)), !valid);
        QCOMPARE(changes.isEmpty(), !valid);
        // Puts back a value valid for every entry: 9 lies inside each combo's range, and 1 keeps
        // Vmax above the QVR4120's fixed Vmin of 0.00.
        enter(*editor, label, entryOf<QComboBox>(editor.get(), label) ? "9" : "1");
        QVERIFY(editor->configIsValid());
        QVERIFY(!paintedInvalid(frameOf(editor.get(), label))); // the red frame goes with the fault
    }

    void commaBecomesAPoint()
    {
        auto editor = editorOf(qvr4120);
        auto* vmax = entryOf<QLineEdit>(editor.get(), "Vmax: ");
        vmax->setText("12,5");
        // The cursor sits after "12" to show that replacing the comma leaves it where it was.
        vmax->setCursorPosition(2);
        QVERIFY(editor->configIsValid());
        QCOMPARE(vmax->text(), QString("12.5"));
        QCOMPARE(vmax->cursorPosition(), 2);
        // typed: the comma turns into a point as it is typed
        vmax->clear();
        // keyClicks sends one key event per character, so the conversion is checked per keystroke
        // and not only on setText.
        QTest::keyClicks(vmax, "33,25");
        QCOMPARE(vmax->text(), QString("33.25"));
        auto* frequency = entryOf<QComboBox>(editor.get(), "Frequency: ");
        frequency->setCurrentText("12,5");
        QVERIFY(editor->configIsValid());
        QCOMPARE(frequency->currentText(), QString("12.5"));
        // The point form is what reaches the parsed Config: "12,5" becomes 12.5 Hz in the single
        // segment.
        QCOMPARE(editor->getConfig().segments[0].frequency, 12.5f);
    }

    // Vmin 50 against Vmax 40 marks both frames red. Raising Vmax to 50 makes the pair valid
    // again, so equal limits are accepted.
    void vminAboveVmaxIsInvalid()
    {
        auto editor = editorOf(qvr2280);
        enter(*editor, "Vmin: ", "50.00");
        enter(*editor, "Vmax: ", "40.00");
        QVERIFY(!editor->configIsValid());
        QVERIFY(paintedInvalid(frameOf(editor.get(), "Vmin: ")));
        QVERIFY(paintedInvalid(frameOf(editor.get(), "Vmax: ")));
        enter(*editor, "Vmax: ", "50.00");
        QVERIFY(editor->configIsValid());
        QVERIFY(!paintedInvalid(frameOf(editor.get(), "Vmin: ")));
    }

    // The same config goes to a lite and a full editor. Only the lite one keeps rate 2000, mode 2
    // and stabilization 25 and stays valid, and only the full one shows the Sampling Rate entry.
    void liteFormKeepsRateAndMode()
    {
        auto lite = editorOf(qvr4120, true);
        auto full = editorOf(qvr4120, false);
        Waveform::Config config = icMap().value(qvr4120).defaultWaveform;
        config.samplingRate = 2000; // beyond the full form's limit
        config.mode = 2;
        config.stabilization = 25;
        for (auto* editor : {lite.get(), full.get()})
            editor->setLiteSynthesizerConfig(config);
        QVERIFY(lite->configIsValid());
        QCOMPARE(lite->getConfig().samplingRate, 2000u);
        QCOMPARE(lite->getConfig().mode, 2u);
        QCOMPARE(lite->getConfig().stabilization, uint16_t(25));
        QVERIFY(!full->configIsValid());
        QVERIFY(!labelOf(lite.get(), "Sampling Rate: ")->isVisibleTo(lite.get()));
        QVERIFY(labelOf(full.get(), "Sampling Rate: ")->isVisibleTo(full.get()));

        // A config without segments is still taken, and the Vmax entry then reads 60.00.
        config.segments.clear();
        lite->setLiteSynthesizerConfig(config);
        QCOMPARE(entryOf<QLineEdit>(lite.get(), "Vmax: ")->text(), QString("60.00"));
    }

    // Each row sets Vmin to -1.00 and Vmax to 1.00, selects a piezo model and gives the texts
    // expected afterwards. Model 99 leaves both entries as they were.
    void piezoClamp_data()
    {
        QTest::addColumn<int>("chipId");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("vmin");
        QTest::addColumn<QString>("vmax");
        QTest::newRow("QVR2280, 60 V piezo") << int(qvr2280) << 1 << "-10.00" << "60.00";
        QTest::newRow("QVR2280, 95 V piezo") << int(qvr2280) << 30 << "-95.00" << "95.00";
        QTest::newRow("QVR7350: the preset cap") << int(qvr7350) << 20 << "0.00" << "60.00";
        QTest::newRow("QVR4120: Vmin is fixed") << int(qvr4120) << 1 << "0.00" << "60.00";
        QTest::newRow("unknown model: unchanged") << int(qvr2280) << 99 << "-1.00" << "1.00";
    }
    void piezoClamp()
    {
        QFETCH(int, chipId);
        QFETCH(int, model);
        auto editor = editorOf(static_cast<unsigned short>(chipId));
        enter(*editor, "Vmin: ", "-1.00");
        enter(*editor, "Vmax: ", "1.00");
        editor->piezoSelectedChanged(PiezoModelEnum(model));
        // Where Vmin is read-only, as on the QVR7350 and QVR4120, the vmin column is not compared.
        if (!entryOf<QLineEdit>(editor.get(), "Vmin: ")->isReadOnly())
            QTEST(entryOf<QLineEdit>(editor.get(), "Vmin: ")->text(), "vmin");
        QTEST(entryOf<QLineEdit>(editor.get(), "Vmax: ")->text(), "vmax");
    }

    // Vmin -0.0005 V reads back as 0 mV and 0.0015 V as 2 mV. setMaxMilliVolt(12345) shows 12.35
    // with two decimals, so reading it back gives 12350. On the QVR7350, setMinMilliVolt leaves
    // the fixed Vmin at 0.
    void milliVolts()
    {
        auto editor = editorOf(qvr2280);
        auto* vmin = entryOf<QLineEdit>(editor.get(), "Vmin: ");
        vmin->setText("-0.0005");
        QCOMPARE(editor->getMinMilliVolt(), 0);
        vmin->setText("0.0015");
        QCOMPARE(editor->getMinMilliVolt(), 2);
        editor->setMaxMilliVolt(12345);
        QCOMPARE(entryOf<QLineEdit>(editor.get(), "Vmax: ")->text(), QString("12.35"));
        QCOMPARE(editor->getMaxMilliVolt(), 12350);
        auto fixed = editorOf(qvr7350);
        fixed->setMinMilliVolt(5000);
        QCOMPARE(fixed->getMinMilliVolt(), 0);
    }

    // activateStabilization(false) hides the Stabilization frame within the editor, and true shows
    // it again.
    void stabilizationCanBeHidden()
    {
        auto editor = editorOf(qvr4120);
        QFrame* frame = frameOf(editor.get(), "Stabilization: ");
        QVERIFY(frame->isVisibleTo(editor.get()));
        editor->activateStabilization(false);
        QVERIFY(!frame->isVisibleTo(editor.get()));
        editor->activateStabilization(true);
        QVERIFY(frame->isVisibleTo(editor.get()));
    }
};

// QTEST_MAIN creates the application object that the widgets need.
QTEST_MAIN(TestWaveformWidget)
#include "tst_waveformwidget.moc"
