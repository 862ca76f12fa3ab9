/*
 * Exercises Sensing::Entries and the SensingWidget view built over it. chip picks a device's
 * attributes from the chip table, or a variant of the qvr4120 entry. SlotEntries then selects the
 * chip's default piezo, which builds the press and release forms. Tests drive the entries through
 * setText, setValues, setModeIndex and piezo changes, then read back getConfig as flattened by
 * fields, along with row validity and the signals emitted. The last tests attach a SensingWidget:
 * building it must change nothing, edits and changes must flow both ways, and the view must keep
 * working after its entries are gone.
 */
#include "ChipTable.h"
#include "GetSensingConfigCommand.h"
#include "WidgetFinder.h"
#include "sensing/SensingConfigForm.h"
#include "sensing/SensingEntries.h"
#include "sensing/SensingWidget.h"

#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using Sensing::EventEntries;

namespace {

using Action = std::function<void(Sensing::Entries&)>;

// The chips of the table, and variants that offer what no chip of the table combines.
Device::Attributes chip(const QString& name)
{
    if (name == "qvr7350")
        return icMap().value(0x0031);
    if (name == "qvr2280")
        return icMap().value(0x006A);
    // Other names start from the qvr4120 entry and add or remove one feature. Any other name,
    // qvr4120 itself included, gets the entry unchanged.
    Device::Attributes qvr4120 = icMap().value(0x4114);
    if (name == "both modes")
        qvr4120.features.append(Device::SupportedFeatures(4));
    else if (name == "no slope")
        qvr4120.features.removeAll(Device::SupportedFeatures(3));
    else if (name == "no mode")
        qvr4120.features.removeAll(Device::SupportedFeatures(5));
    return qvr4120;
}

// What reaches the board, field by field: index and mode, then per event its event, type, hold
// time, threshold, stabilisation type, amplitude and period.
QString fields(const Sensing::Config& config)
{
    // Enums print as numbers, so a config reads like "0 0 | 0 0 500 1200 1 30 60": index and mode,
    // then one group per event.
    QStringList parts{QString("%1 %2").arg(config.index).arg(config.mode)};
    for (const Sensing::EventConfig& e : config.events)
        parts.append(QString("%1 %2 %3 %4 %5 %6 %7")
                         .arg(e.event)
                         .arg(e.type)
                         .arg(e.holdTime)
                         .arg(e.threshold)
                         .arg(e.stabilisationType)
                         .arg(e.stabilisationAmplitude)
                         .arg(e.stabilisationPeriod));
    return parts.join(" | ");
}

Sensing::Config reported(Sensing::HapticButtonType mode, QList<Sensing::EventConfig> events)
{
    Sensing::Config config;
    // The reported index is 3, yet every expected config starts with 0: setValues leaves the index
    // alone.
    config.index = 3;
    config.mode = mode;
    config.events = events;
    return config;
}

// Both events differ from every chip's default forms, so a read-back shows which form each one
// landed in.
const Sensing::EventConfig press{Sensing::Press, Sensing::Threshold, 500, 1200, Sensing::Sine, 30, 60};
const Sensing::EventConfig release{Sensing::Release, Sensing::Slope, 100, -4000, Sensing::Constant, 20, 40};

// A slot's entries as the slot holds them from its construction on: with the default piezo's forms.
struct SlotEntries {
    explicit SlotEntries(const QString& name)
        : entries(chip(name))
    {
        // Selecting the default piezo builds the forms. Without it, Entries has none, as the modes
        // test shows.
        entries.piezoSelectedChanged(chip(name).defaultPiezo);
    }

    Sensing::Entries entries;
};

QComboBox* box(const Sensing::ConfigForm& form, EventEntries::Row row)
{
    // Row r of a form sits at grid row r + 1, column 1, inside a widget that holds the QComboBox
    // returned here.
    return form.itemAtPosition(row + 1, 1)->widget()->findChild<QComboBox*>();
}

} // namespace

// Lets QTest keep the lambdas of signalsOnlyOnChange in a data column.
Q_DECLARE_METATYPE(Action)

class TestSensingEntries : public QObject
{
    Q_OBJECT

private slots:
    // Uses the C locale so numbers print and parse without group separators on any machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void modes_data()
    {
        QTest::addColumn<QString>("chipName");
        QTest::addColumn<QStringList>("modes");
        QTest::addColumn<int>("buttonType");
        QTest::addColumn<bool>("sleep");
        QTest::newRow("qvr4120") << "qvr4120" << QStringList{"Autonomous Sensing"} << int(Sensing::AutonomousSensing) << true;
        QTest::newRow("qvr7350") << "qvr7350" << QStringList{"Active Sensing"} << int(Sensing::ActiveSensing) << false;
        QTest::newRow("qvr2280") << "qvr2280" << QStringList{"Active Sensing"} << int(Sensing::ActiveSensing) << false;
        QTest::newRow("both modes") << "both modes" << QStringList{"Active Sensing", "Autonomous Sensing"}
                                    << int(Sensing::ActiveSensing) << true;
        QTest::newRow("no mode") << "no mode" << QStringList{} << int(Sensing::AutonomousSensing) << false;
    }
    void modes()
    {
        QFETCH(QString, chipName);
        QFETCH(QStringList, modes);
        QFETCH(int, buttonType);
        QFETCH(bool, sleep);
        // Entries alone, with no piezo selected: no forms, the panel disabled, and a config with
        // no events.
        const Sensing::Entries entries(chip(chipName));
        QStringList names;
        for (const auto& mode : entries.modes())
            names.append(mode.first);
        QCOMPARE(names, modes);
        // With no mode offered, the index is -1 and the button type falls back to autonomous.
        QCOMPARE(entries.modeIndex(), modes.isEmpty() ? -1 : 0);
        QCOMPARE(int(entries.getButtonType()), buttonType);
        // Sleep is shown exactly in the cases where autonomous sensing is offered.
        QCOMPARE(entries.sleepShown(), sleep);
        QVERIFY(!entries.panelEnabled());
        QCOMPARE(entries.formCount(), 0);
        QCOMPARE(fields(entries.getConfig()), QString("0 %1").arg(buttonType));
    }

    void defaultPiezo_data()
    {
        QTest::addColumn<QString>("chipName");
        QTest::addColumn<QString>("config");
        // Each chip's default piezo brings its own press and release values; qvr2280's hold times
        // are 5000 and 15000.
        QTest::newRow("qvr4120") << "qvr4120" << "0 0 | 0 0 0 1000 0 0 40 | 1 1 0 -2500 0 0 100";
        QTest::newRow("qvr7350") << "qvr7350" << "0 1 | 0 0 1 1000 0 0 80 | 1 1 1 -3000 0 0 20";
        QTest::newRow("qvr2280") << "qvr2280" << "0 1 | 0 0 5000 800 1 -10000 2 | 1 1 15000 -4000 1 -10000 2";
        // The release's type is not offered: its form stays at the threshold type.
        QTest::newRow("no slope") << "no slope" << "0 0 | 0 0 0 1000 0 0 40 | 1 0 0 -2500 0 0 100";
    }
    void defaultPiezo()
    {
        QFETCH(QString, chipName);
        QFETCH(QString, config);
        const SlotEntries slot(chipName);
        QCOMPARE(fields(slot.entries.getConfig()), config);
        QVERIFY(slot.entries.configIsValid());
        // Titles follow form position, press first.
        QCOMPARE(slot.entries.form(0).title(), QString("Button Press"));
        QCOMPARE(slot.entries.form(1).title(), QString("Button Release"));
    }

    void readBack_data()
    {
        QTest::addColumn<QString>("chipName");
        QTest::addColumn<Sensing::Config>("report");
        QTest::addColumn<QString>("config");
        QTest::addColumn<bool>("valid");
        QTest::newRow("qvr4120") << "qvr4120" << reported(Sensing::AutonomousSensing, {press, release})
                                 << "0 0 | 0 0 500 1200 1 30 60 | 1 1 100 -4000 0 20 40" << true;
        QTest::newRow("mode offered") << "both modes" << reported(Sensing::AutonomousSensing, {press, release})
                                      << "0 0 | 0 0 500 1200 1 30 60 | 1 1 100 -4000 0 20 40" << true;
        // qvr7350 offers only active sensing. The reported mode is ignored, but the events still
        // load.
        QTest::newRow("mode not offered") << "qvr7350" << reported(Sensing::AutonomousSensing, {press, release})
                                          << "0 1 | 0 0 500 1200 1 30 60 | 1 1 100 -4000 0 20 40" << true;
        // Mode 7 is not offered, so the mode index stays at 0, active.
        QTest::newRow("unknown mode") << "both modes" << reported(Sensing::HapticButtonType(7), {press, release})
                                      << "0 1 | 0 0 500 1200 1 30 60 | 1 1 100 -4000 0 20 40" << true;
        // Events fill the forms in reported order and the third is dropped. A form takes whichever
        // event the report puts there.
        QTest::newRow("more events than forms")
            << "qvr4120" << reported(Sensing::AutonomousSensing, {release, press, press})
            << "0 0 | 1 1 100 -4000 0 20 40 | 0 0 500 1200 1 30 60" << true;
        // Form 1 keeps qvr4120's default release values.
        QTest::newRow("fewer events: the rest keep theirs")
            << "qvr4120" << reported(Sensing::AutonomousSensing, {release})
            << "0 0 | 1 1 100 -4000 0 20 40 | 1 1 0 -2500 0 0 100" << true;
        QTest::newRow("no events") << "qvr4120" << reported(Sensing::AutonomousSensing, {})
                                   << "0 0 | 0 0 0 1000 0 0 40 | 1 1 0 -2500 0 0 100" << true;
        Sensing::EventConfig odd = press;
        odd.holdTime = 42;
        // The amplitude reads as 70000 - 65536 = 4464 while its text stays out of range, so the
        // config is invalid. 42 is not among qvr4120's hold time suggestions, so there form 0
        // keeps 0.
        odd.stabilisationAmplitude = 70000;
        // A hold time among fixed suggestions only; the amplitude's text is read into 16 bits.
        QTest::newRow("fixed hold time, amplitude past 16 bits")
            << "qvr4120" << reported(Sensing::AutonomousSensing, {odd}) << "0 0 | 0 0 0 1200 1 4464 60 | 1 1 0 -2500 0 0 100"
            << false;
        // qvr7350's hold time is free, so 42 is kept, but the amplitude still makes the config
        // invalid.
        QTest::newRow("free hold time") << "qvr7350" << reported(Sensing::ActiveSensing, {odd})
                                        << "0 1 | 0 0 42 1200 1 4464 60 | 1 1 1 -3000 0 0 20" << false;
    }
    void readBack()
    {
        QFETCH(QString, chipName);
        QFETCH(Sensing::Config, report);
        QFETCH(QString, config);
        QFETCH(bool, valid);
        SlotEntries slot(chipName);
        slot.entries.setValues(report);
        QCOMPARE(fields(slot.entries.getConfig()), config);
        QCOMPARE(slot.entries.configIsValid(), valid);
    }

    // The threshold row starts again at the new type's first suggestion: a box that had no items
    // and gets none keeps its text.
    void typeChangeResetsTheThreshold_data()
    {
        QTest::addColumn<QString>("chipName");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("validitySignals");
        // The press form's type never changed: its threshold row has no items yet.
        QTest::newRow("qvr4120 press to slope") << "qvr4120" << 0 << "Slope" << "-11000" << QString::fromUtf8("µV/ms") << 2;
        // The release form starts as slope. Switching it to threshold gives -300 in mV, with the
        // unit text padded with spaces.
        QTest::newRow("qvr4120 release to threshold") << "qvr4120" << 1 << "Threshold" << "-300" << "mV   " << 3;
        QTest::newRow("qvr7350 press to slope") << "qvr7350" << 0 << "Slope" << "-11000" << QString::fromUtf8("µV/ms") << 2;
        // qvr2280's press threshold row has no items, so its text 800 stays and only one validity
        // signal comes.
        QTest::newRow("qvr2280 press to slope") << "qvr2280" << 0 << "Slope" << "800" << QString::fromUtf8("µV/ms") << 1;
        QTest::newRow("qvr2280 release to threshold") << "qvr2280" << 1 << "Threshold" << "-4000" << "mV   " << 1;
    }
    void typeChangeResetsTheThreshold()
    {
        QFETCH(QString, chipName);
        QFETCH(int, form);
        QFETCH(QString, type);
        QFETCH(QString, threshold);
        QFETCH(QString, unit);
        QFETCH(int, validitySignals);
        SlotEntries slot(chipName);
        EventEntries& entries = slot.entries.form(form);
        // The expected signal counts differ by chip and form. The panel relays each form's signal
        // exactly once.
        QSignalSpy validity(&entries, &EventEntries::configurationValidity);
        QSignalSpy panelValidity(&slot.entries, &Sensing::Entries::configurationValidity);
        entries.setText(EventEntries::Type, type);
        QCOMPARE(entries.text(EventEntries::Threshold), threshold);
        // The value sent follows the text, read as int16_t.
        QCOMPARE(entries.getValues().threshold, int16_t(threshold.toShort()));
        QCOMPARE(entries.unit(EventEntries::Threshold), unit);
        // Either the first suggestion equals the text, or there are no suggestions and the
        // fallback makes the comparison hold.
        QCOMPARE(entries.choices(EventEntries::Threshold).value(0, threshold), threshold);
        QCOMPARE(validity.count(), validitySignals);
        QCOMPARE(panelValidity.count(), validitySignals);
        // A read-back sets its threshold after its type.
        Sensing::EventConfig event = entries.getValues();
        event.type = Sensing::Slope;
        event.threshold = 777;
        // setValues applies the type before the threshold, so the reset caused by the new type
        // does not overwrite 777.
        entries.setValues(event);
        QCOMPARE(entries.getValues().threshold, int16_t(777));
    }

    void rowLimits_data()
    {
        QTest::addColumn<QString>("chipName");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        const int threshold = EventEntries::Threshold;
        const int amplitude = EventEntries::StabilisationAmplitude;
        const int holdTime = EventEntries::HoldTime;
        const int period = EventEntries::StabilisationPeriod;
        // qvr4120's threshold type accepts -3380 to 3390, both ends included.
        QTest::newRow("threshold at the top") << "qvr4120" << 1 << "Threshold" << threshold << "3390" << true;
        QTest::newRow("threshold over the top") << "qvr4120" << 1 << "Threshold" << threshold << "3391" << false;
        QTest::newRow("threshold at the bottom") << "qvr4120" << 1 << "Threshold" << threshold << "-3380" << true;
        QTest::newRow("threshold under the bottom") << "qvr4120" << 1 << "Threshold" << threshold << "-3381" << false;
        // The type the form was built with never brought its own limits.
        QTest::newRow("threshold of an unchanged type") << "qvr4120" << 0 << "" << threshold << "3391" << true;
        // The release form starts as slope, which is limited here by the signed 16-bit range,
        // -32768 to 32767.
        QTest::newRow("slope at 16 bits") << "qvr4120" << 1 << "" << threshold << "32767" << true;
        QTest::newRow("slope past 16 bits") << "qvr4120" << 1 << "" << threshold << "32768" << false;
        QTest::newRow("slope under 16 bits") << "qvr4120" << 1 << "" << threshold << "-32769" << false;
        QTest::newRow("threshold empty") << "qvr4120" << 0 << "" << threshold << "" << false;
        QTest::newRow("threshold not a number") << "qvr7350" << 0 << "" << threshold << "-" << false;
        QTest::newRow("amplitude at 16 bits") << "qvr4120" << 0 << "" << amplitude << "-32768" << true;
        QTest::newRow("amplitude past 16 bits") << "qvr4120" << 0 << "" << amplitude << "32768" << false;
        // -20000 passes on qvr2280's press form: only the 16-bit bound is checked.
        QTest::newRow("amplitude beyond the chip's") << "qvr2280" << 0 << "" << amplitude << "-20000" << true;
        QTest::newRow("amplitude empty") << "qvr2280" << 0 << "" << amplitude << "" << false;
        // A free hold time accepts 1 to 65535, and an empty text is invalid.
        QTest::newRow("free hold time at the bottom") << "qvr2280" << 0 << "" << holdTime << "1" << true;
        QTest::newRow("free hold time under the bottom") << "qvr7350" << 0 << "" << holdTime << "0" << false;
        QTest::newRow("free hold time at the top") << "qvr2280" << 1 << "" << holdTime << "65535" << true;
        QTest::newRow("free hold time past the top") << "qvr2280" << 1 << "" << holdTime << "65536" << false;
        QTest::newRow("free hold time empty") << "qvr2280" << 1 << "" << holdTime << "" << false;
        QTest::newRow("period empty") << "qvr4120" << 0 << "" << period << "" << false;
    }
    void rowLimits()
    {
        QFETCH(QString, chipName);
        QFETCH(int, form);
        QFETCH(QString, type);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        SlotEntries slot(chipName);
        EventEntries& entries = slot.entries.form(form);
        if (!type.isEmpty())
            entries.setText(EventEntries::Type, type);
        // The spy starts after any type change, so it counts only this edit's signal.
        QSignalSpy validity(&entries, &EventEntries::configurationValidity);
        entries.setText(EventEntries::Row(row), text);
        QCOMPARE(entries.text(EventEntries::Row(row)), text);
        QCOMPARE(entries.rowValid(EventEntries::Row(row)), valid);
        QCOMPARE(entries.isValid(), valid);
        QCOMPARE(slot.entries.configIsValid(), valid);
        // Exactly one validity signal per edit, carrying the new validity.
        QCOMPARE(validity.count(), 1);
        QCOMPARE(validity.last().at(0).toBool(), valid);
    }

    // A range wider than the signed 16-bit field would reach the board as a different number.
    void thresholdStaysWithinItsField()
    {
        const Device::Attributes qvr4120 = chip("qvr4120");
        Sensing::FormValidator wide = qvr4120.sensingForm;
        // The slope range is widened well past 16 bits in a copy of the chip's validator.
        wide.threshold[Sensing::Slope] = {-139000, 140000, {}};
        EventEntries entries(wide, qvr4120);
        // Switching to slope applies the widened range to the threshold row.
        entries.sensingTypeChanged(Sensing::Slope);
        entries.setText(EventEntries::Threshold, "32768");
        // 32768 is past int16_t's top and is refused despite the wider range, while -32768, the
        // bottom, passes unchanged.
        QVERIFY(!entries.rowValid(EventEntries::Threshold));
        entries.setText(EventEntries::Threshold, "-32768");
        QVERIFY(entries.rowValid(EventEntries::Threshold));
        QCOMPARE(entries.getValues().threshold, int16_t(-32768));
    }

    // A hold time with suggestions is a fixed choice: it carries no limits at all.
    void fixedHoldTimeHasNoValidator()
    {
        const SlotEntries slot("qvr4120");
        const EventEntries& entries = slot.entries.form(0);
        QVERIFY(!entries.editable(EventEntries::HoldTime));
        QCOMPARE(entries.validator(EventEntries::HoldTime), nullptr);
        // Without a validator, the row is valid; its text is bounded by the suggestions instead.
        QVERIFY(entries.rowValid(EventEntries::HoldTime));
        QVERIFY(entries.validator(EventEntries::Threshold));
        QVERIFY(entries.validator(EventEntries::StabilisationPeriod));
        QCOMPARE(entries.validator(EventEntries::Type), nullptr);
    }

    void periodLimitsFollowTheMode_data()
    {
        QTest::addColumn<QString>("chipName");
        QTest::addColumn<QList<int>>("modeIndices");
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("valid");
        // The autonomous period accepts 4 to 100.
        QTest::newRow("autonomous at the bottom") << "qvr4120" << QList<int>{} << "4" << true;
        QTest::newRow("autonomous under the bottom") << "qvr4120" << QList<int>{} << "3" << false;
        QTest::newRow("autonomous at the top") << "qvr4120" << QList<int>{} << "100" << true;
        QTest::newRow("autonomous over the top") << "qvr4120" << QList<int>{} << "101" << false;
        QTest::newRow("active at the top") << "qvr7350" << QList<int>{} << "250" << true;
        QTest::newRow("active over the top") << "qvr7350" << QList<int>{} << "251" << false;
        QTest::newRow("active from zero") << "qvr2280" << QList<int>{} << "0" << true;
        // Active is listed first, but the forms start with the autonomous limits.
        QTest::newRow("initial mode index keeps the autonomous range") << "both modes" << QList<int>{} << "200" << false;
        // Leaving index 0 and coming back applies the active limits, so 200 passes.
        QTest::newRow("active chosen") << "both modes" << QList<int>{1, 0} << "200" << true;
        QTest::newRow("autonomous chosen") << "both modes" << QList<int>{1} << "200" << false;
        // Index 2 is past the two modes and is ignored, so active stays chosen.
        QTest::newRow("an index out of range changes nothing") << "both modes" << QList<int>{1, 0, 2} << "200" << true;
    }
    void periodLimitsFollowTheMode()
    {
        QFETCH(QString, chipName);
        QFETCH(QList<int>, modeIndices);
        QFETCH(QString, period);
        QFETCH(bool, valid);
        SlotEntries slot(chipName);
        for (int index : modeIndices)
            slot.entries.setModeIndex(index);
        // Every form gets the period, so configIsValid depends on the period alone.
        for (int form = 0; form < slot.entries.formCount(); ++form)
            slot.entries.form(form).setText(EventEntries::StabilisationPeriod, period);
        QCOMPARE(slot.entries.configIsValid(), valid);
        QCOMPARE(slot.entries.form(1).rowValid(EventEntries::StabilisationPeriod), valid);
    }

    void sleepFollowsTheMode()
    {
        SlotEntries slot("both modes");
        QVERIFY(slot.entries.sleepShown()); // shown with autonomous sensing offered, whichever mode is shown
        slot.entries.setModeIndex(1);
        QVERIFY(slot.entries.sleepShown());
        QCOMPARE(slot.entries.getButtonType(), Sensing::AutonomousSensing);
        // Choosing active explicitly hides sleep and turns the config's mode to 1.
        slot.entries.setModeIndex(0);
        QVERIFY(!slot.entries.sleepShown());
        QCOMPARE(slot.entries.getButtonType(), Sensing::ActiveSensing);
        QCOMPARE(fields(slot.entries.getConfig()).left(3), QString("0 1"));
    }

    void fixedChoicesRefuseAForeignText_data()
    {
        QTest::addColumn<QString>("chipName");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        const int type = EventEntries::Type;
        const int stabilisation = EventEntries::StabilisationType;
        const int holdTime = EventEntries::HoldTime;
        QTest::newRow("type taken") << "qvr4120" << type << "Slope" << "Slope";
        QTest::newRow("type foreign") << "qvr4120" << type << "Sine" << "Threshold";
        QTest::newRow("type not offered") << "no slope" << type << "Slope" << "Threshold";
        QTest::newRow("stabilisation taken") << "qvr4120" << stabilisation << "Sine" << "Sine";
        // Matching is case-sensitive: lowercase "sine" is refused, and Constant stays.
        QTest::newRow("stabilisation foreign") << "qvr4120" << stabilisation << "sine" << "Constant";
        QTest::newRow("hold time suggested") << "qvr4120" << holdTime << "500" << "500";
        QTest::newRow("hold time not suggested") << "qvr4120" << holdTime << "42" << "0";
        QTest::newRow("hold time free") << "qvr7350" << holdTime << "42" << "42";
    }
    void fixedChoicesRefuseAForeignText()
    {
        QFETCH(QString, chipName);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, after);
        SlotEntries slot(chipName);
        EventEntries& entries = slot.entries.form(0);
        QSignalSpy changed(&entries, &EventEntries::entriesChanged);
        QSignalSpy validity(&entries, &EventEntries::configurationValidity);
        const QString before = entries.text(EventEntries::Row(row));
        entries.setText(EventEntries::Row(row), text);
        QCOMPARE(entries.text(EventEntries::Row(row)), after);
        // Signals come only when the text actually changed.
        QCOMPARE(changed.isEmpty(), after == before);
        QCOMPARE(validity.isEmpty(), after == before);
    }

    void signalsOnlyOnChange_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("validitySignals");
        QTest::addColumn<bool>("changed");
        // Each action runs on a fresh both-modes slot, and 1000 is form 0's current threshold.
        QTest::newRow("same text") << Action([](Sensing::Entries& e) { e.form(0).setText(EventEntries::Threshold, "1000"); }) << 0 << false;
        QTest::newRow("new text") << Action([](Sensing::Entries& e) { e.form(0).setText(EventEntries::Threshold, "1001"); }) << 1 << true;
        QTest::newRow("refused text") << Action([](Sensing::Entries& e) { e.form(0).setText(EventEntries::HoldTime, "42"); }) << 0 << false;
        QTest::newRow("type") << Action([](Sensing::Entries& e) { e.form(0).setText(EventEntries::Type, "Slope"); }) << 2 << true;
        QTest::newRow("same mode") << Action([](Sensing::Entries& e) { e.setModeIndex(0); }) << 0 << false;
        QTest::newRow("mode out of range") << Action([](Sensing::Entries& e) { e.setModeIndex(2); }) << 0 << false;
        QTest::newRow("other mode") << Action([](Sensing::Entries& e) { e.setModeIndex(1); }) << 1 << true;
        // Reselecting the current piezo, or picking one without a profile, changes nothing.
        QTest::newRow("same piezo") << Action([](Sensing::Entries& e) { e.piezoSelectedChanged(PiezoModelEnum(1)); }) << 0 << false;
        QTest::newRow("piezo without profile") << Action([](Sensing::Entries& e) { e.piezoSelectedChanged(PiezoModelEnum(99)); }) << 0 << false;
        QTest::newRow("other piezo") << Action([](Sensing::Entries& e) { e.piezoSelectedChanged(PiezoModelEnum(2)); }) << 1 << true;
        QTest::newRow("same period limits") << Action([](Sensing::Entries& e) { e.form(0).sensingMethodChanged(Sensing::AutonomousSensing); }) << 0 << false;
        // New period limits change what is shown but emit no validity signal.
        QTest::newRow("other period limits") << Action([](Sensing::Entries& e) { e.form(0).sensingMethodChanged(Sensing::ActiveSensing); }) << 0 << true;
        QTest::newRow("panel stays disabled") << Action([](Sensing::Entries& e) { e.setPanelEnabled(false); }) << 0 << false;
        // Enabling the panel counts as a shown change only.
        QTest::newRow("panel enabled") << Action([](Sensing::Entries& e) { e.setPanelEnabled(true); }) << 0 << true;
    }
    void signalsOnlyOnChange()
    {
        QFETCH(Action, action);
        QFETCH(int, validitySignals);
        QFETCH(bool, changed);
        SlotEntries slot("both modes");
        QSignalSpy validity(&slot.entries, &Sensing::Entries::configurationValidity);
        QSignalSpy shown(&slot.entries, &Sensing::Entries::entriesChanged);
        action(slot.entries);
        QCOMPARE(validity.count(), validitySignals);
        QCOMPARE(!shown.isEmpty(), changed);
    }

    void formsAreBuiltOnce()
    {
        Sensing::Entries entries(chip("qvr4120"));
        QSignalSpy shown(&entries, &Sensing::Entries::entriesChanged);
        // An empty list builds nothing and emits nothing.
        entries.setForms({});
        QCOMPARE(entries.formCount(), 0);
        QVERIFY(shown.isEmpty());
        entries.setForms({release});
        QCOMPARE(entries.formCount(), 1);
        QVERIFY(!shown.isEmpty());
        EventEntries* first = &entries.form(0);
        // Once forms exist, a piezo change keeps the same form objects.
        entries.piezoSelectedChanged(PiezoModelEnum(1));
        QCOMPARE(entries.formCount(), 1);
        QCOMPARE(&entries.form(0), first);
        // The title follows position, not the event the form was built from.
        QCOMPARE(entries.form(0).title(), QString("Button Press"));
    }

    // The tab is built late: what it shows must not change what the slot sends.
    void aViewChangesNothingInItsEntries()
    {
        SlotEntries slot("both modes");
        // Mode index 1 is autonomous on this chip, listed after active.
        slot.entries.setModeIndex(1);
        // 40000 is past the 16-bit threshold range, so the view must paint this form's row as
        // invalid.
        slot.entries.form(1).setText(EventEntries::Threshold, "40000");
        const QString before = fields(slot.entries.getConfig());
        QSignalSpy validity(&slot.entries, &Sensing::Entries::configurationValidity);
        QSignalSpy shown(&slot.entries, &Sensing::Entries::entriesChanged);
        QSignalSpy formShown(&slot.entries.form(1), &EventEntries::entriesChanged);

        // Building the view must emit nothing and change nothing, as the checks below show.
        SensingWidget view(slot.entries);
        QCOMPARE(&view.entries(), &slot.entries);
        QVERIFY(validity.isEmpty());
        QVERIFY(shown.isEmpty());
        QVERIFY(formShown.isEmpty());
        QCOMPARE(fields(slot.entries.getConfig()), before);
        QCOMPARE(view.findChild<QComboBox*>("SensingModeComboBox")->currentIndex(), 1);
        const QList<Sensing::ConfigForm*> forms = view.findChildren<Sensing::ConfigForm*>();
        QCOMPARE(forms.size(), 2);
        QCOMPARE(box(*forms[1], EventEntries::Threshold)->currentText(), QString("40000"));
        QVERIFY(paintedInvalid(box(*forms[1], EventEntries::Threshold)->parentWidget()));
        // The panel was never enabled, so the view is disabled.
        QVERIFY(!view.isEnabled());

        // The user's edit reaches the entries once.
        QSignalSpy viewValidity(&view, &SensingWidget::configurationValidity);
        box(*forms[1], EventEntries::Threshold)->setCurrentText("-1500");
        QCOMPARE(slot.entries.form(1).text(EventEntries::Threshold), QString("-1500"));
        // One validity signal on the entries, relayed once by the view.
        QCOMPARE(validity.count(), 1);
        QCOMPARE(viewValidity.count(), 1);
        QVERIFY(viewValidity.last().at(0).toBool());
        QVERIFY(!paintedInvalid(box(*forms[1], EventEntries::Threshold)->parentWidget()));
        view.findChild<QComboBox*>("SensingModeComboBox")->setCurrentIndex(0);
        QCOMPARE(slot.entries.modeIndex(), 0);

        // The entries' changes reach the view.
        slot.entries.setValues(reported(Sensing::AutonomousSensing, {press, release}));
        // The reported autonomous mode moves the combo back to index 1 and shows the sleep button.
        QCOMPARE(view.findChild<QComboBox*>("SensingModeComboBox")->currentIndex(), 1);
        QVERIFY(view.findChild<QPushButton*>("SleepButton")->isVisibleTo(&view));
        QCOMPARE(box(*forms[0], EventEntries::StabilisationType)->currentText(), QString("Sine"));
        QCOMPARE(box(*forms[1], EventEntries::Threshold)->currentText(), QString("-4000"));
        slot.entries.setPanelEnabled(true);
        QVERIFY(view.isEnabled());
    }

    void aViewBuildsTheFormsItsEntriesBuildLater()
    {
        Sensing::Entries entries(chip("qvr7350"));
        SensingWidget view(entries);
        QVERIFY(view.findChildren<Sensing::ConfigForm*>().isEmpty());
        // Piezo 21 gives qvr7350 its forms, and the view adds a ConfigForm for each.
        entries.piezoSelectedChanged(PiezoModelEnum(21));
        QCOMPARE(view.findChildren<Sensing::ConfigForm*>().size(), 2);
        QVERIFY(labelOf(&view, "Button Press"));
        QVERIFY(labelOf(&view, "Button Release"));
        // The release hold time comes from that piezo's values.
        QCOMPARE(box(*view.findChildren<Sensing::ConfigForm*>()[1], EventEntries::HoldTime)->currentText(),
                 QString("4000"));
    }

    void aViewOutlivesItsEntries()
    {
        auto entries = std::make_unique<Sensing::Entries>(chip("both modes"));
        entries->piezoSelectedChanged(PiezoModelEnum(1));
        SensingWidget view(*entries);
        const QList<Sensing::ConfigForm*> forms = view.findChildren<Sensing::ConfigForm*>();
        // The entries are destroyed while the view and its forms remain; the edits below must
        // reach nothing.
        entries.reset();
        box(*forms[0], EventEntries::Threshold)->setCurrentText("12");
        view.findChild<QComboBox*>("SensingModeComboBox")->setCurrentIndex(1);
        view.piezoSelectedChanged(PiezoModelEnum(2));
        // With no entries behind it, the view reports no events.
        QVERIFY(view.getConfig().events.isEmpty());
        QVERIFY(forms[0]->isValid());
    }
};

QTEST_MAIN(TestSensingEntries)
#include "tst_sensingentries.moc"
