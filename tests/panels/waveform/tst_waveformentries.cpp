/*
 * Tests Waveform::Entries, the model that holds a chip's waveform entries as texts, alone and
 * bound to a WaveformWidget. Each model is built from a chip's attributes with a lite flag, and
 * its texts are read back in one fixed order. Signals counts configChanged separately from
 * entriesChanged, which lets the tests tell an edit of the configuration from a change of what is
 * shown. The tests cover how a reported configuration is formatted, the limits that make an entry
 * valid, narrowing by piezo model, FIFO mode, the view's two-way binding, and destroying model and
 * view in either order.
 */
#include "ChipTable.h"
#include "WidgetFinder.h"
#include "waveform/WaveformEntries.h"
#include "waveform/WaveformWidget.h"

#include <QCheckBox>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Waveform::Entries;

namespace {

// Chip ids used as keys into icMap().
constexpr unsigned short qvr2280 = 0x006A;
constexpr unsigned short qvr7350 = 0x0031;
constexpr unsigned short qvr4120 = 0x4114;

// lite defaults to true; in the validity rows a lite model leaves the sampling rate out of config
// validity.
std::unique_ptr<Entries> entriesOf(unsigned short chipId, bool lite = true)
{
    return std::make_unique<Entries>(icMap().value(chipId), lite);
}

// Same order as the "texts" column in textsOfAReportedConfig.
QStringList textsOf(const Entries& entries)
{
    QStringList texts;
    for (Entries::Entry entry :
         {Entries::VMin, Entries::VMax, Entries::Frequency, Entries::Cycles, Entries::Stabilization, Entries::SamplingRate})
        texts << entries.text(entry);
    return texts;
}

// Every signal a model sends, counted.
struct Signals {
    // config counts configChanged, shown counts entriesChanged.
    explicit Signals(const Entries& entries)
        : config(&entries, &Entries::configChanged)
        , shown(&entries, &Entries::entriesChanged)
    {
    }
    QSignalSpy config;
    QSignalSpy shown;
};

} // namespace

class TestWaveformEntries : public QObject
{
    Q_OBJECT

private slots:
    // The C locale makes the decimal point "." in every text.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void textsOfAReportedConfig_data()
    {
        QTest::addColumn<float>("vmin");
        QTest::addColumn<float>("vmax");
        QTest::addColumn<float>("frequency");
        QTest::addColumn<uint>("cycles");
        QTest::addColumn<int>("stabilization");
        QTest::addColumn<uint>("samplingRate");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("fifo");
        // Voltages show two decimals, frequency one, the rest as integers; mode 2 reads back as
        // FIFO mode, modes 0 and 1 do not.
        QTest::newRow("as reported") << -10.0f << 60.0f << 175.0f << 1u << 4 << 8u << 2u
                                     << QStringList{"-10.00", "60.00", "175.0", "1", "4", "8"} << true;
        // The float is rounded, not the decimal the board was given: 12.345f is 12.3450003, 99.95f is 99.9499969.
        QTest::newRow("rounded to the shown decimals")
            << 0.004f << 12.345f << 99.95f << 254u << 1000 << 1024u << 0u
            << QStringList{"0.00", "12.35", "99.9", "254", "1000", "1024"} << false;
        // Out-of-limit values are shown as reported, not clamped.
        QTest::newRow("beyond the limits, kept as reported")
            << -200.0f << 500.0f << 0.0f << 300u << 65535 << 2000u << 1u
            << QStringList{"-200.00", "500.00", "0.0", "300", "65535", "2000"} << false;
    }
    void textsOfAReportedConfig()
    {
        QFETCH(float, vmin);
        QFETCH(float, vmax);
        QFETCH(float, frequency);
        QFETCH(uint, cycles);
        QFETCH(int, stabilization);
        QFETCH(uint, samplingRate);
        QFETCH(uint, mode);
        auto entries = entriesOf(qvr2280);
        Waveform::Config config;
        config.mode = mode;
        // A single segment, with 0 as its first field.
        config.segments = {{0, vmin, vmax, frequency, cycles}};
        config.stabilization = static_cast<uint16_t>(stabilization);
        config.samplingRate = samplingRate;
        entries->setLiteSynthesizerConfig(config);
        QTEST(textsOf(*entries), "texts");
        QTEST(entries->fifoMode(), "fifo");
    }

    void configWithoutSegmentsChangesNothing()
    {
        auto entries = entriesOf(qvr4120);
        const QStringList before = textsOf(*entries);
        Signals spies(*entries);
        Waveform::Config config;
        config.mode = 2;
        config.samplingRate = 64;
        // A configuration with no segments leaves the texts and FIFO mode unchanged and emits
        // nothing shown, even with mode 2.
        entries->setLiteSynthesizerConfig(config);
        QCOMPARE(textsOf(*entries), before);
        QVERIFY(!entries->fifoMode());
        QVERIFY(spies.shown.isEmpty());
    }

    // Each row changes one entry of the QVR4120's default waveform (0..60 V, 175 Hz, 1 cycle, 4 ms, 8 kSa/s).
    void validity_data()
    {
        QTest::addColumn<bool>("lite");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("entryValid");
        QTest::addColumn<bool>("configValid");
        // Rows from this helper build a full model, whose entry validity and config validity
        // agree.
        const auto row = [](const char* name, int entry, const char* text, bool valid) {
            QTest::newRow(name) << false << entry << QString(text) << valid << valid;
        };
        row("vmin 0", Entries::VMin, "0", true);
        row("vmin -0.01", Entries::VMin, "-0.01", false);
        row("vmax 60", Entries::VMax, "60", true);
        row("vmax 60.01", Entries::VMax, "60.01", false);
        row("vmax three decimals", Entries::VMax, "12.345", false);
        // A comma is taken as a decimal point; three decimals or an exponent are refused.
        row("vmax comma", Entries::VMax, "12,5", true);
        row("vmax exponent", Entries::VMax, "1e1", false);
        row("vmax empty", Entries::VMax, "", false);
        row("frequency 4", Entries::Frequency, "4", true);
        row("frequency 3.9", Entries::Frequency, "3.9", false);
        row("frequency 300", Entries::Frequency, "300", true);
        row("frequency 300.05", Entries::Frequency, "300.05", false);
        row("frequency comma", Entries::Frequency, "150,5", true);
        row("frequency two decimals", Entries::Frequency, "150.25", false);
        row("frequency empty", Entries::Frequency, "", false);
        row("cycles 1", Entries::Cycles, "1", true);
        row("cycles 0", Entries::Cycles, "0", false);
        row("cycles 254", Entries::Cycles, "254", true);
        row("cycles 255", Entries::Cycles, "255", false);
        row("cycles empty", Entries::Cycles, "", false);
        row("stabilization 0", Entries::Stabilization, "0", true);
        row("stabilization 1000", Entries::Stabilization, "1000", true);
        row("stabilization 1001", Entries::Stabilization, "1001", false);
        // A comma is a decimal point here too, never a thousands separator.
        row("stabilization 1,000", Entries::Stabilization, "1,000", false);
        row("sampling rate 8", Entries::SamplingRate, "8", true);
        row("sampling rate 7", Entries::SamplingRate, "7", false);
        row("sampling rate 1024", Entries::SamplingRate, "1024", true);
        row("sampling rate 2000", Entries::SamplingRate, "2000", false);
        // In a lite model an out-of-range sampling rate marks its entry invalid, but the config
        // stays valid.
        QTest::newRow("lite: sampling rate 2000 left out")
            << true << int(Entries::SamplingRate) << "2000" << false << true;
        // Cycles counts even in a lite model.
        QTest::newRow("lite: cycles 255 counts") << true << int(Entries::Cycles) << "255" << false << false;
    }
    void validity()
    {
        QFETCH(bool, lite);
        QFETCH(int, entry);
        QFETCH(QString, text);
        auto entries = entriesOf(qvr4120, lite);
        QVERIFY(entries->configIsValid());
        entries->setText(Entries::Entry(entry), text);
        QTEST(entries->entryValid(Entries::Entry(entry)), "entryValid");
        QTEST(entries->configIsValid(), "configValid");
    }

    void vminAboveVmaxInvalidatesBoth()
    {
        auto entries = entriesOf(qvr2280);
        entries->setText(Entries::VMax, "40.00");
        // Vmin above Vmax marks both entries invalid, while the others stay valid.
        entries->setText(Entries::VMin, "40.01");
        QVERIFY(!entries->configIsValid());
        QVERIFY(!entries->entryValid(Entries::VMin));
        QVERIFY(!entries->entryValid(Entries::VMax));
        QVERIFY(entries->entryValid(Entries::Frequency));
        // Vmin equal to Vmax is valid again.
        entries->setText(Entries::VMin, "40");
        QVERIFY(entries->configIsValid());
        QVERIFY(entries->entryValid(Entries::VMax));
    }

    void piezoNarrowing_data()
    {
        QTest::addColumn<int>("chipId");
        QTest::addColumn<QString>("vminBefore");
        QTest::addColumn<QString>("vmaxBefore");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("vmin");
        QTest::addColumn<QString>("vmax");
        QTest::newRow("QVR2280, 60 V piezo") << int(qvr2280) << "-1.00" << "1.00" << 1 << "-10.00" << "60.00";
        QTest::newRow("QVR2280, 95 V piezo") << int(qvr2280) << "-1.00" << "1.00" << 30 << "-95.00" << "95.00";
        QTest::newRow("QVR2280, already narrowed") << int(qvr2280) << "-10.00" << "60.00" << 1 << "-10.00" << "60.00";
        // -10.0001 is -10.00 at millivolt precision, so neither text is rewritten.
        QTest::newRow("QVR2280, same millivolts") << int(qvr2280) << "-10.0001" << "60" << 1 << "-10.0001" << "60";
        QTest::newRow("QVR2280, unknown model") << int(qvr2280) << "-1.00" << "1.00" << 99 << "-1.00" << "1.00";
        // qvr7350 and qvr4120 keep their Vmin texts, and only Vmax becomes "60.00".
        QTest::newRow("QVR7350: fixed Vmin, preset cap") << int(qvr7350) << "-1.00" << "1.00" << 20 << "-1.00" << "60.00";
        QTest::newRow("QVR4120: fixed Vmin") << int(qvr4120) << "-1.00" << "1.00" << 1 << "-1.00" << "60.00";
    }
    void piezoNarrowing()
    {
        QFETCH(int, chipId);
        QFETCH(QString, vminBefore);
        QFETCH(QString, vmaxBefore);
        QFETCH(int, model);
        QFETCH(QString, vmin);
        QFETCH(QString, vmax);
        auto entries = entriesOf(static_cast<unsigned short>(chipId));
        entries->setText(Entries::VMin, vminBefore);
        entries->setText(Entries::VMax, vmaxBefore);
        Signals spies(*entries);
        entries->piezoSelectedChanged(PiezoModelEnum(model));
        QCOMPARE(entries->text(Entries::VMin), vmin);
        QCOMPARE(entries->text(Entries::VMax), vmax);
        // One entriesChanged per text that changed, so a row that changes nothing expects zero.
        QCOMPARE(spies.shown.count(), int(vmin != vminBefore) + int(vmax != vmaxBefore));
    }

    void configChangedOnlyOnAValidChange_data()
    {
        QTest::addColumn<bool>("lite");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("configChanges");
        QTest::addColumn<int>("shownChanges");
        QTest::newRow("valid change") << true << int(Entries::Cycles) << "3" << 1 << 1;
        // An invalid edit changes what is shown but not the config.
        QTest::newRow("invalid change") << true << int(Entries::Cycles) << "0" << 0 << 1;
        QTest::newRow("the same text") << true << int(Entries::Cycles) << "1" << 0 << 0;
        // "175,0" reads as 175.0, the text already held, so nothing is emitted.
        QTest::newRow("the same text with a comma") << true << int(Entries::Frequency) << "175,0" << 0 << 0;
        QTest::newRow("lite: sampling rate out of range") << true << int(Entries::SamplingRate) << "2000" << 1 << 1;
        QTest::newRow("full: sampling rate out of range") << false << int(Entries::SamplingRate) << "2000" << 0 << 1;
    }
    void configChangedOnlyOnAValidChange()
    {
        QFETCH(bool, lite);
        QFETCH(int, entry);
        QFETCH(QString, text);
        auto entries = entriesOf(qvr4120, lite);
        Signals spies(*entries);
        entries->setText(Entries::Entry(entry), text);
        QTEST(spies.config.count(), "configChanges");
        QTEST(spies.shown.count(), "shownChanges");
    }

    void fifoModeIsNoConfigEdit()
    {
        auto entries = entriesOf(qvr4120, false);
        Signals spies(*entries);
        // Setting FIFO mode twice sets mode 2, emits one shown change, and counts as no config
        // edit.
        entries->setFifoMode(true);
        entries->setFifoMode(true);
        QCOMPARE(entries->getConfig().mode, 2u);
        QCOMPARE(spies.shown.count(), 1);
        QVERIFY(spies.config.isEmpty());
    }

    // Each entry a reported configuration changes is an edit of its own, valid or not at that moment.
    void reportedConfigIsOneEditPerChangedEntry()
    {
        auto entries = entriesOf(qvr4120);
        entries->setText(Entries::VMax, "10.00");
        Signals spies(*entries);
        Waveform::Config config = entries->getConfig();
        config.segments[0].vmin = 20.0f; // above the old Vmax: invalid until Vmax follows
        config.segments[0].vmax = 30.0f;
        config.mode = 2;
        entries->setLiteSynthesizerConfig(config);
        // Vmin 20 above Vmax 10 is invalid, so only the Vmax change edits the config; Vmin, Vmax
        // and FIFO mode make three shown changes.
        QCOMPARE(spies.config.count(), 1);
        QCOMPARE(spies.shown.count(), 3);
    }

    void viewShowsTheModelAndWritesEditsIntoIt()
    {
        // The model is edited before any view exists, including an invalid Cycles entry and hidden
        // stabilization.
        auto entries = entriesOf(qvr2280, false);
        entries->setText(Entries::Frequency, "12.5");
        entries->setText(Entries::Cycles, "0");
        entries->setFifoMode(true);
        entries->activateStabilization(false);
        const QStringList texts = textsOf(*entries);
        Signals spies(*entries);

        Waveform::WaveformWidget view(*entries);
        // Building the view emits nothing and leaves the model as it was.
        QVERIFY(spies.config.isEmpty());
        QVERIFY(spies.shown.isEmpty());
        QCOMPARE(textsOf(*entries), texts);
        QVERIFY(entries->fifoMode());
        QCOMPARE(entryOf<QComboBox>(&view, "Frequency: ")->currentText(), QString("12.5"));
        QVERIFY(paintedInvalid(frameOf(&view, "Cycles: ")));
        QVERIFY(!frameOf(&view, "Stabilization: ")->isVisibleTo(&view));
        QVERIFY(buttonOf<QCheckBox>(&view, "Fifo Mode ")->isChecked());

        auto* vmax = entryOf<QLineEdit>(&view, "Vmax: ");
        vmax->selectAll();
        QTest::keyClicks(vmax, "33,25");
        // A comma typed into Vmax is stored as a decimal point.
        QCOMPARE(entries->text(Entries::VMax), QString("33.25"));
        // The model's rewrite of a comma the line edit let through keeps the cursor where it was typed.
        QLineEdit* stabilization = entryOf<QComboBox>(&view, "Stabilization: ")->lineEdit();
        stabilization->setText("15");
        stabilization->setCursorPosition(1);
        // Typing ',' at position 1 of "15" gives "1,5", which the model rewrites to "1.5" with the
        // cursor after the inserted character, at 2.
        QTest::keyClick(stabilization, ',');
        QCOMPARE(entries->text(Entries::Stabilization), QString("1.5"));
        QCOMPARE(stabilization->text(), QString("1.5"));
        QCOMPARE(stabilization->cursorPosition(), 2);

        // Edits to the model reach the view and clear its invalid painting.
        entries->setText(Entries::Cycles, "7");
        QCOMPARE(entryOf<QComboBox>(&view, "Cycles: ")->currentText(), QString("7"));
        QVERIFY(!paintedInvalid(frameOf(&view, "Cycles: ")));
        entries->activateStabilization(true);
        QVERIFY(frameOf(&view, "Stabilization: ")->isVisibleTo(&view));
    }

    void modelAndViewMayGoInEitherOrder()
    {
        auto entries = entriesOf(qvr4120);
        auto view = std::make_unique<Waveform::WaveformWidget>(*entries);
        // The view is destroyed first; the edit after it reaches no view.
        view.reset();
        entries->setText(Entries::Cycles, "3"); // reaches no view

        view = std::make_unique<Waveform::WaveformWidget>(*entries);
        auto* cycles = entryOf<QComboBox>(view.get(), "Cycles: ");
        QCOMPARE(cycles->currentText(), QString("3"));
        // Then the model is destroyed first; the view's own config is invalid and has no segments.
        entries.reset();
        cycles->setCurrentText("5"); // reaches no model
        QVERIFY(!view->configIsValid());
        QVERIFY(view->getConfig().segments.empty());
    }
};

QTEST_MAIN(TestWaveformEntries)
#include "tst_waveformentries.moc"
