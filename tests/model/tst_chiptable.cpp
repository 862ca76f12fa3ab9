/*
 * Checks the chip attribute table returned by icMap, keyed by 16-bit chip ID, together with the
 * piezo catalogue that it refers to. Small helpers turn table members into QList<int> so that rows
 * written as integer lists compare directly, and unknown IDs resolve to a default-constructed
 * record. A namespace-scope counter reads the table during static initialisation, and
 * builtBeforeMain asserts that it already held five chips. The other slots compare per-chip
 * voltages, features, register counts, default waveforms, default sensing events, form limits and
 * threshold ranges against fixed rows.
 */
#include "ChipTable.h"
#include "piezoProfile.h"

#include <QtTest>

#include <algorithm>
#include <limits>

namespace {

// Read while other translation units are still being initialised.
const int chipsSeenBeforeMain = icMap().size();

// For IDs absent from icMap this returns a function-local static default record, so a bad row
// fails on its field comparisons instead of dereferencing an end iterator. The static lives for
// the whole run, so the returned reference never dangles.
const Device::Attributes& chip(unsigned short chipId)
{
    static const Device::Attributes none;
    const auto entry = icMap().constFind(chipId);
    return entry == icMap().constEnd() ? none : *entry;
}

// Each feature is widened to int so QCOMPARE can match the row's QList<int>. Order is kept, so a
// row such as {0, 1, 2, 3, 6, 5} must match the stored order exactly.
QList<int> numbers(const QList<Device::SupportedFeatures>& features)
{
    QList<int> list;
    for (Device::SupportedFeatures feature : features)
        list << feature;
    return list;
}

// The same conversion is done for piezo models. knownChips also compares the first element against
// defaultPiezo.
QList<int> numbers(const std::vector<PiezoModelEnum>& models)
{
    QList<int> list;
    for (PiezoModelEnum model : models)
        list << int(model);
    return list;
}

// Sums field counts over all registers, giving totals such as 195 fields across 42 registers for
// 0x000D.
int fieldCount(const QList<Register::Meta>& map)
{
    int count = 0;
    for (const Register::Meta& reg : map)
        count += reg.fields.size();
    return count;
}

// hold time, threshold, stabilisation type, amplitude, period
using EventValues = QList<int>;

// The five members are ordered as the EventValues comment lists them, so {0, 1000, 0, 0, 40} means
// hold time 0, threshold 1000, stabilisation type 0, amplitude 0 and period 40.
EventValues values(const Sensing::EventConfig& event)
{
    return {event.holdTime, event.threshold, event.stabilisationType, event.stabilisationAmplitude,
            event.stabilisationPeriod};
}

} // namespace

// Each private slot is one Qt Test function, and slots ending in _data only declare columns and
// rows for the slot of the same stem.
class TestChipTable : public QObject {
    Q_OBJECT

private slots:
    void builtBeforeMain();
    void knownChips_data();
    void knownChips();
    void unknownChipsFindNothing_data();
    void unknownChipsFindNothing();
    void defaultWaveforms_data();
    void defaultWaveforms();
    void sensingProfiles_data();
    void sensingProfiles();
    void offeredModelsAreComplete();
    void sensingFormLimits_data();
    void sensingFormLimits();
    void thresholdLimitsFitTheWireField_data();
    void thresholdLimitsFitTheWireField();
};

void TestChipTable::builtBeforeMain()
{
    // Five equals the number of distinct IDs in knownChips_data. 0x30 and 0x31 are separate keys,
    // even though both expect the same values.
    QCOMPARE(chipsSeenBeforeMain, 5);
}

void TestChipTable::knownChips_data()
{
    // QFETCH requires the fetched type to equal the column type, which is why rows build IDs
    // through Ids(...) rather than int literals.
    QTest::addColumn<unsigned short>("chipId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QList<int>>("voltages"); // vMin, vMax, vMaxPresetCap
    QTest::addColumn<bool>("vMinEditable");
    QTest::addColumn<int>("gpioNumber");
    QTest::addColumn<QList<int>>("features");
    QTest::addColumn<QList<int>>("piezoProfiles");
    QTest::addColumn<int>("registers");
    QTest::addColumn<int>("fields");

    using Ids = unsigned short;
    // Rows 0x30 and 0x31 are identical. Rev B (0x000D) and rev C (0x4114) differ only in register
    // and field counts, 42/195 versus 44/202.
    QTest::newRow("QVR2280") << Ids(0x006A) << "QVR2280" << 1 << QList<int>{-95, 95, 95} << true << 1
                             << QList<int>{2, 3, 4} << QList<int>{1, 2, 3, 30} << 12 << 38;
    QTest::newRow("QVR7350 0x31") << Ids(0x0031) << "QVR7350" << 1 << QList<int>{0, 120, 60} << false << 0
                                  << QList<int>{0, 1, 2, 3, 4} << QList<int>{20, 24, 21, 22} << 16 << 64;
    QTest::newRow("QVR7350 0x30") << Ids(0x0030) << "QVR7350" << 1 << QList<int>{0, 120, 60} << false << 0
                                  << QList<int>{0, 1, 2, 3, 4} << QList<int>{20, 24, 21, 22} << 16 << 64;
    QTest::newRow("QVR4120 rev B") << Ids(0x000D) << "QVR4120 Rev B" << 4 << QList<int>{0, 60, 60} << false << 0
                                   << QList<int>{0, 1, 2, 3, 6, 5} << QList<int>{1, 2} << 42 << 195;
    QTest::newRow("QVR4120 rev C") << Ids(0x4114) << "QVR4120 Rev C" << 4 << QList<int>{0, 60, 60} << false << 0
                                   << QList<int>{0, 1, 2, 3, 6, 5} << QList<int>{1, 2} << 44 << 202;
}

void TestChipTable::knownChips()
{
    QFETCH(unsigned short, chipId);
    QFETCH(QString, name);
    QFETCH(int, channelCount);
    QFETCH(QList<int>, voltages);
    QFETCH(bool, vMinEditable);
    QFETCH(int, gpioNumber);
    QFETCH(QList<int>, features);
    QFETCH(QList<int>, piezoProfiles);
    QFETCH(int, registers);
    QFETCH(int, fields);

    // contains is checked first because chip() would otherwise quietly hand back the empty
    // fallback record.
    QVERIFY(icMap().contains(chipId));
    const Device::Attributes& attributes = chip(chipId);
    QCOMPARE(attributes.name, name);
    QCOMPARE(int(attributes.channelCount), channelCount);
    QCOMPARE((QList<int>{attributes.vMin, attributes.vMax, attributes.vMaxPresetCap}), voltages);
    QCOMPARE(attributes.vMinEditable, vMinEditable);
    // Every chip in the table expects vMaxEditable to be true, so it needs no column.
    QVERIFY(attributes.vMaxEditable);
    QCOMPARE(int(attributes.gpioNumber), gpioNumber);
    QCOMPARE(numbers(attributes.features), features);
    QCOMPARE(numbers(attributes.piezoProfiles), piezoProfiles);
    // defaultPiezo must be the first offered model, for example 20 for 0x31 and 1 for 0x6A.
    QCOMPARE(int(attributes.defaultPiezo), piezoProfiles.first());
    QCOMPARE(attributes.registerMap.size(), registers);
    QCOMPARE(fieldCount(attributes.registerMap), fields);
}

void TestChipTable::unknownChipsFindNothing_data()
{
    QTest::addColumn<unsigned short>("chipId");

    // The IDs include values close to 0x4114 plus zero and all-ones, so a lookup must match the
    // whole 16-bit key.
    QTest::newRow("QVR4120 SPI variant") << static_cast<unsigned short>(0x4104);
    QTest::newRow("QVR4120 I3C variant") << static_cast<unsigned short>(0x4184);
    QTest::newRow("0x0614") << static_cast<unsigned short>(0x0614);
    QTest::newRow("zero") << static_cast<unsigned short>(0x0000);
    QTest::newRow("all ones") << static_cast<unsigned short>(0xFFFF);
}

void TestChipTable::unknownChipsFindNothing()
{
    QFETCH(unsigned short, chipId);

    // Probing with find against end never inserts. The repeated size check would show any earlier
    // lookup that had added a default entry.
    QVERIFY(icMap().find(chipId) == icMap().end());
    QCOMPARE(icMap().size(), 5);
}

void TestChipTable::defaultWaveforms_data()
{
    QTest::addColumn<unsigned short>("chipId");
    QTest::addColumn<int>("mode");
    QTest::addColumn<float>("vmin");
    QTest::addColumn<float>("vmax");
    QTest::addColumn<int>("cycles");

    QTest::newRow("QVR2280") << static_cast<unsigned short>(0x006A) << 2 << -10.0f << 60.0f << 1;
    QTest::newRow("QVR7350") << static_cast<unsigned short>(0x0030) << 0 << 0.0f << 120.0f << 2;
    QTest::newRow("QVR4120") << static_cast<unsigned short>(0x4114) << 0 << 0.0f << 60.0f << 1;
}

void TestChipTable::defaultWaveforms()
{
    QFETCH(unsigned short, chipId);
    QFETCH(int, mode);
    QFETCH(float, vmin);
    QFETCH(float, vmax);
    QFETCH(int, cycles);

    const Waveform::Config& waveform = chip(chipId).defaultWaveform;
    QCOMPARE(int(waveform.mode), mode);
    // Every default waveform shares sampling rate 8, stabilization 4, channel mask 0 and one
    // segment at frequency 175. Only mode, voltage span and cycle count vary per chip.
    QCOMPARE(int(waveform.samplingRate), 8);
    QCOMPARE(int(waveform.stabilization), 4);
    QCOMPARE(int(waveform.activeChannelMask), 0);
    QCOMPARE(waveform.segments.size(), size_t(1));
    const Waveform::Parameters& segment = waveform.segments.front();
    QCOMPARE(int(segment.reserved), 0);
    // QCOMPARE on floats uses Qt's fuzzy comparison, so values such as -10.0f and 60.0f match
    // within rounding.
    QCOMPARE(segment.vmin, vmin);
    QCOMPARE(segment.vmax, vmax);
    QCOMPARE(segment.frequency, 175.0f);
    QCOMPARE(int(segment.cycles), cycles);
}

void TestChipTable::sensingProfiles_data()
{
    QTest::addColumn<unsigned short>("chipId");
    QTest::addColumn<int>("model");
    QTest::addColumn<EventValues>("press");
    QTest::addColumn<EventValues>("release");

    // The lambda keeps each row on one line, and its brace lists become EventValues in
    // press-then-release order.
    const auto row = [](const char* name, unsigned short chipId, int model, EventValues press, EventValues release) {
        QTest::newRow(name) << chipId << model << press << release;
    };
    // Stored as int because EventValues holds ints and values() widens stabilisationType the same
    // way.
    const int sine = Sensing::Sine;
    row("QVR4120 B 1", 0x000D, 1, {0, 1000, 0, 0, 40}, {0, -2500, 0, 0, 100});
    row("QVR4120 C 1", 0x4114, 1, {0, 1000, 0, 0, 40}, {0, -2500, 0, 0, 100});
    row("QVR4120 2", 0x4114, 2, {0, 1000, 0, 0, 40}, {0, -2000, 0, 0, 100});
    row("QVR7350 20", 0x0031, 20, {1, 1000, 0, 0, 80}, {1, -3000, 0, 0, 20});
    row("QVR7350 21", 0x0031, 21, {1, 1300, 0, 0, 80}, {4000, -2000, 0, 0, 40});
    row("QVR7350 22", 0x0030, 22, {1, 1300, 0, 0, 80}, {6000, -3000, 0, 0, 40});
    row("QVR7350 24", 0x0031, 24, {1, 1300, 0, 0, 80}, {4000, -2000, 0, 0, 40});
    // The 0x6A rows are the only ones with nonzero stabilisation type, amplitude and period.
    row("QVR2280 1", 0x006A, 1, {5000, 800, sine, -10000, 2}, {15000, -4000, sine, -10000, 2});
    row("QVR2280 2", 0x006A, 2, {5000, 800, sine, -10000, 2}, {1000, -3000, sine, -10000, 2});
    row("QVR2280 3", 0x006A, 3, {5000, 600, sine, -10000, 2}, {1000, -3000, sine, -10000, 2});
    row("QVR2280 30", 0x006A, 30, {5000, 800, sine, -10000, 2}, {20000, -4000, sine, -10000, 2});
}

void TestChipTable::sensingProfiles()
{
    QFETCH(unsigned short, chipId);
    QFETCH(int, model);
    QFETCH(EventValues, press);
    QFETCH(EventValues, release);

    // A model without profiles yields an empty list from value(), so it fails the size check of 2
    // before any index access.
    const QList<Sensing::EventConfig> events = chip(chipId).piezoSensingProfiles.value(PiezoModelEnum(model));
    QCOMPARE(events.size(), 2);
    // The first event must be a threshold-type press, and the second must be a slope-type release.
    QCOMPARE(events[0].event, Sensing::Press);
    QCOMPARE(events[0].type, Sensing::Threshold);
    QCOMPARE(values(events[0]), press);
    QCOMPARE(events[1].event, Sensing::Release);
    QCOMPARE(events[1].type, Sensing::Slope);
    QCOMPARE(values(events[1]), release);
}

// Every offered model has a catalogue window and name, and exactly the offered
// models have default sensing events.
void TestChipTable::offeredModelsAreComplete()
{
    // Each key's record is visited, so 0x30 and 0x31 are checked separately even though they hold
    // the same values.
    for (const Device::Attributes& attributes : icMap()) {
        QList<int> offered = numbers(attributes.piezoProfiles);
        for (int model : offered) {
            // Each offered model must resolve in both the parameter lookup and the name lookup.
            // The chip name is printed on failure.
            QVERIFY2(getPiezoProfile(PiezoModelEnum(model)), qPrintable(attributes.name));
            QVERIFY2(getPiezoProfileName(PiezoModelEnum(model)), qPrintable(attributes.name));
        }
        QList<int> withProfiles;
        // Only offered is sorted, so this relies on keys() returning models in ascending order.
        // For example, offered {20, 24, 21, 22} sorts to {20, 21, 22, 24}.
        for (PiezoModelEnum model : attributes.piezoSensingProfiles.keys())
            withProfiles << int(model);
        std::sort(offered.begin(), offered.end());
        QCOMPARE(withProfiles, offered);
    }
}

void TestChipTable::sensingFormLimits_data()
{
    QTest::addColumn<unsigned short>("chipId");
    QTest::addColumn<QList<int>>("amplitude");            // min, max
    QTest::addColumn<QList<int>>("autonomousPeriod");     // min, max, suggested...; empty: no entry
    QTest::addColumn<QList<int>>("activePeriod");         // min, max, suggested...
    QTest::addColumn<QList<int>>("holdTime");             // min, max, suggested...

    // Each list is min, max, then suggested values. For 0x000D the autonomous period spans 4 to
    // 100 and the hold time spans 0 to 16000. The other two chips have no autonomous entry and a
    // hold time of 1 to 65535 with no suggestions.
    QTest::newRow("QVR4120") << static_cast<unsigned short>(0x000D) << QList<int>{0, 60}
                             << QList<int>{4, 100, 4, 20, 40, 50, 60, 80, 100}
                             << QList<int>{4, 250, 4, 20, 40, 50, 60, 80, 250}
                             << QList<int>{0, 16000, 0, 100, 500, 1000, 2000, 4000, 8000, 16000};
    QTest::newRow("QVR7350") << static_cast<unsigned short>(0x0031) << QList<int>{0, 120} << QList<int>{}
                             << QList<int>{4, 250, 4, 20, 40, 50, 60, 80, 250} << QList<int>{1, 65535};
    QTest::newRow("QVR2280") << static_cast<unsigned short>(0x006A) << QList<int>{-95, 95} << QList<int>{}
                             << QList<int>{0, 250} << QList<int>{1, 65535};
}

void TestChipTable::sensingFormLimits()
{
    QFETCH(unsigned short, chipId);
    QFETCH(QList<int>, amplitude);
    QFETCH(QList<int>, autonomousPeriod);
    QFETCH(QList<int>, activePeriod);
    QFETCH(QList<int>, holdTime);

    // This generic lambda takes any attribute with min, max and an iterable suggested member, and
    // flattens it into min, max, then the suggestions in order.
    const auto flatten = [](const auto& attribute) {
        QList<int> list{attribute.min, attribute.max};
        for (auto value : attribute.suggested)
            list << value;
        return list;
    };
    const Sensing::FormValidator& form = chip(chipId).sensingForm;
    QCOMPARE(flatten(form.stabilisationAmplitude), amplitude);
    // Whether an autonomous-sensing entry exists must match whether the row lists values, so an
    // unexpected entry fails as well as a missing one.
    QCOMPARE(form.stabilisationPeriod.contains(Sensing::AutonomousSensing), !autonomousPeriod.isEmpty());
    if (!autonomousPeriod.isEmpty())
        QCOMPARE(flatten(form.stabilisationPeriod.value(Sensing::AutonomousSensing)), autonomousPeriod);
    QVERIFY(form.stabilisationPeriod.contains(Sensing::ActiveSensing));
    QCOMPARE(flatten(form.stabilisationPeriod.value(Sensing::ActiveSensing)), activePeriod);
    QCOMPARE(flatten(form.holdTime), holdTime);
}

void TestChipTable::thresholdLimitsFitTheWireField_data()
{
    QTest::addColumn<unsigned short>("chipId");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("limits"); // min, max, suggested...

    // These are the qint16 bounds, -32768 and 32767. Rows use them where the full signed 16-bit
    // range is allowed.
    const int floor = std::numeric_limits<qint16>::min();
    const int ceiling = std::numeric_limits<qint16>::max();
    // Rows for 0x30 and 0x31 reuse these lists, so those chips must carry exactly the same limits
    // and suggestions.
    const QList<int> qvr4120Threshold{-3380, 3390, -300, 0, 600, 800, 1200, 1300, 3000};
    const QList<int> qvr4120Slope{floor, ceiling, -11000, -4000, 0, 4000, 11000, 22000};
    const auto row = [](const char* name, unsigned short chipId, Sensing::Type type, const QList<int>& limits) {
        QTest::newRow(name) << chipId << int(type) << limits;
    };
    row("QVR4120 threshold", 0x4114, Sensing::Threshold, qvr4120Threshold);
    row("QVR4120 slope", 0x000D, Sensing::Slope, qvr4120Slope);
    row("QVR7350 threshold", 0x0030, Sensing::Threshold, qvr4120Threshold);
    row("QVR7350 slope", 0x0031, Sensing::Slope, qvr4120Slope);
    row("QVR2280 threshold", 0x006A, Sensing::Threshold, {floor, ceiling});
    row("QVR2280 slope", 0x006A, Sensing::Slope, {floor, ceiling});
}

// A threshold travels as a signed 16-bit value: the form must accept nothing the
// field would carry truncated (a slope of 100000 would reach the chip as 0).
void TestChipTable::thresholdLimitsFitTheWireField()
{
    QFETCH(unsigned short, chipId);
    QFETCH(int, type);
    QFETCH(QList<int>, limits);

    const QMap<Sensing::Type, Sensing::FormValidator::Attribute<int>>& forms = chip(chipId).sensingForm.threshold;
    // Exactly two types, threshold and slope, must be configured for every chip tested.
    QCOMPARE(forms.size(), 2);
    QVERIFY(forms.contains(Sensing::Type(type)));
    const Sensing::FormValidator::Attribute<int> limit = forms.value(Sensing::Type(type));
    QList<int> actual{limit.min, limit.max};
    // Streaming a QList into a QList appends every suggested value after min and max.
    actual << limit.suggested;
    QCOMPARE(actual, limits);
    // The wire-width bounds are checked independently of the row, so editing expected limits
    // cannot let an out-of-range value through. Each suggestion must also lie between min and max,
    // e.g. 22000 against 32767.
    QVERIFY(limit.min >= std::numeric_limits<qint16>::min());
    QVERIFY(limit.max <= std::numeric_limits<qint16>::max());
    for (int value : limit.suggested)
        QVERIFY(value >= limit.min && value <= limit.max);
}

QTEST_GUILESS_MAIN(TestChipTable)
#include "tst_chiptable.moc"
