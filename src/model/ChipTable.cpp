/*
 * Builds the table of chip attributes keyed by the chip ID a board reports. One function per chip
 * type builds the constants of that type: features, piezo models, default sensing profiles,
 * sensing form limits and the default waveform. Each ChipRow pairs a chip's scalar attributes with
 * a register map and one of these constant sets, and attributes() merges them into a
 * Device::Attributes. buildChipTable runs once, through the static in icMap, and the result is
 * returned by reference for the rest of the run. Two chip IDs share the QVR7350 map and constants,
 * while the two QVR4120 revisions share constants but use different register maps.
 */
#include "ChipTable.h"

#include "Qvr2280RegisterMap.h"
#include "Qvr4120RegisterMap.h"
#include "Qvr7350RegisterMap.h"

#include <initializer_list>
#include <limits>

namespace {

using Model = PiezoModelEnum;
using Sensing::Constant;
using Sensing::Sine;

// What a chip type brings beyond its scalar attributes; both QVR4120 revisions share it.
struct ChipConstants {
    // One set is shared through ChipRow and copied into each Attributes. Editing one builder
    // function therefore changes every chip ID that uses that set.
    QList<Device::SupportedFeatures> features;
    std::vector<PiezoModelEnum> piezoProfiles;
    QMap<PiezoModelEnum, QList<Sensing::EventConfig>> piezoSensingProfiles;
    Sensing::FormValidator sensingForm;
    Waveform::Config defaultWaveform;
};

// Casts each number to the unnamed feature enum and keeps the given order. Callers only test
// membership through Device::Attributes::offers, so neither order nor duplicates change any
// result.
QList<Device::SupportedFeatures> features(std::initializer_list<int> values)
{
    QList<Device::SupportedFeatures> list;
    for (int value : values)
        list << static_cast<Device::SupportedFeatures>(value);
    return list;
}

// Model numbers are cast the same way, but here order matters: Attributes keeps it as the display
// order and takes the first model as the default.
std::vector<PiezoModelEnum> piezoModels(std::initializer_list<std::uint32_t> values)
{
    std::vector<PiezoModelEnum> list;
    for (std::uint32_t value : values)
        list.push_back(static_cast<PiezoModelEnum>(value));
    return list;
}

// Every default profile detects the press by threshold and the release by slope.
Sensing::EventConfig press(std::uint16_t holdTime, std::int16_t threshold, Sensing::StabilisationType stabilisation,
                           std::int32_t amplitude, std::uint8_t period)
{
    // The arguments follow the EventConfig field order after the event and detection type. They
    // are all integers that convert into one another, so a swapped pair still compiles. For
    // example, press(0, 1000, Constant, 0, 40) gives hold time 0, threshold 1000, Constant
    // stabilisation, amplitude 0 and period 40.
    return {Sensing::Press, Sensing::Threshold, holdTime, threshold, stabilisation, amplitude, period};
}

Sensing::EventConfig release(std::uint16_t holdTime, std::int16_t threshold, Sensing::StabilisationType stabilisation,
                             std::int32_t amplitude, std::uint8_t period)
{
    return {Sensing::Release, Sensing::Slope, holdTime, threshold, stabilisation, amplitude, period};
}

// Every default waveform is one segment played at 8 kSa/s after 4 ms of stabilisation.
Waveform::Config oneSegmentWaveform(std::uint32_t mode, float vmin, float vmax, float frequency, std::uint32_t cycles)
{
    // Only the mode, the voltage limits, the frequency and the cycle count differ between chips,
    // and the segment list always holds a single entry.
    return {mode, {{0, vmin, vmax, frequency, cycles}}, 8, 4, 0};
}

// A threshold travels to the board as a signed 16-bit value; a limit beyond that
// range would let the form accept values that reach the chip truncated.
constexpr int thresholdFloor = std::numeric_limits<std::int16_t>::min();
constexpr int thresholdCeiling = std::numeric_limits<std::int16_t>::max();

// The QVR7350 accepts the same thresholds as the QVR4120.
QMap<Sensing::Type, Sensing::FormValidator::Attribute<int>> qvr4120ThresholdLimits()
{
    // The first two numbers of each entry are its limits, and every value in the accompanying list
    // lies within them. Threshold accepts -3380 to 3390 and lists -300 to 3000, while Slope takes
    // the whole signed 16-bit range.
    return {
        {Sensing::Threshold, {-3380, 3390, {-300, 0, 600, 800, 1200, 1300, 3000}}},
        {Sensing::Slope, {thresholdFloor, thresholdCeiling, {-11000, -4000, 0, 4000, 11000, 22000}}},
    };
}

ChipConstants qvr4120Constants()
{
    ChipConstants chip;
    // Lists waveform modes 0 and 1, Slope detection (3) and Autonomous Sensing (5), as numbered in
    // DeviceAttributes.h. The order does not affect the membership test.
    chip.features = features({0, 1, 2, 3, 6, 5});
    // Model 1 comes first, so it becomes defaultPiezo. Each model listed here has an entry in
    // piezoSensingProfiles below, and a new model needs one too.
    chip.piezoProfiles = piezoModels({1, 2});
    // The press thresholds of 1000 lie inside the Threshold limits of -3380 to 3390 set below. The
    // release values of -2500 and -2000 lie in the Slope range.
    chip.piezoSensingProfiles = {
        {Model(1), {press(0, 1000, Constant, 0, 40), release(0, -2500, Constant, 0, 100)}},
        {Model(2), {press(0, 1000, Constant, 0, 40), release(0, -2000, Constant, 0, 100)}},
    };
    chip.sensingForm.stabilisationAmplitude = {0, 60, {}};
    chip.sensingForm.stabilisationPeriod = {
        {Sensing::AutonomousSensing, {4, 100, {4, 20, 40, 50, 60, 80, 100}}},
        {Sensing::ActiveSensing, {4, 250, {4, 20, 40, 50, 60, 80, 250}}},
    };
    chip.sensingForm.threshold = qvr4120ThresholdLimits();
    // The default profiles' hold time of 0 and periods of 40 and 100 all lie within these limits.
    chip.sensingForm.holdTime = {0, 16000, {0, 100, 500, 1000, 2000, 4000, 8000, 16000}};
    // Mode 0 is allowed by feature 0, so this waveform is sent in its own mode. Its 60 V top
    // equals the 60 V vMax of both QVR4120 rows.
    chip.defaultWaveform = oneSegmentWaveform(0, 0.0f, 60.0f, 175.0f, 1);
    return chip;
}

ChipConstants qvr7350Constants()
{
    ChipConstants chip;
    // Feature 4 offers Active Sensing, which is the only stabilisation period entry given below;
    // feature 5 is absent.
    chip.features = features({0, 1, 2, 3, 4});
    // Model 20 comes first in display order, so it is the default. QMap stores the profiles below
    // by key, so their order there does not matter.
    chip.piezoProfiles = piezoModels({20, 24, 21, 22});
    // Press hold times of 1 equal the lower hold limit of 1 set below. The release hold times of
    // 4000 and 6000 and all periods (20 to 80) lie within their limits.
    chip.piezoSensingProfiles = {
        {Model(20), {press(1, 1000, Constant, 0, 80), release(1, -3000, Constant, 0, 20)}},
        {Model(21), {press(1, 1300, Constant, 0, 80), release(4000, -2000, Constant, 0, 40)}},
        {Model(22), {press(1, 1300, Constant, 0, 80), release(6000, -3000, Constant, 0, 40)}},
        {Model(24), {press(1, 1300, Constant, 0, 80), release(4000, -2000, Constant, 0, 40)}},
    };
    chip.sensingForm.stabilisationAmplitude = {0, 120, {}};
    chip.sensingForm.stabilisationPeriod = {
        {Sensing::ActiveSensing, {4, 250, {4, 20, 40, 50, 60, 80, 250}}},
    };
    chip.sensingForm.threshold = qvr4120ThresholdLimits();
    chip.sensingForm.holdTime = {1, 65535, {}};
    // The 120 V top equals the vMax of both QVR7350 rows, which is above their 60 V preset cap.
    chip.defaultWaveform = oneSegmentWaveform(0, 0.0f, 120.0f, 175.0f, 2);
    return chip;
}

ChipConstants qvr2280Constants()
{
    ChipConstants chip;
    // Neither 0 nor 1 is listed, so by the rule in DeviceAttributes.h a request for waveform mode
    // 0 or 1 is sent as mode 2. The default waveform below already uses mode 2.
    chip.features = features({2, 3, 4});
    chip.piezoProfiles = piezoModels({1, 2, 3, 30});
    // The stabilisation amplitude of these events lies outside the form's amplitude range.
    chip.piezoSensingProfiles = {
        {Model(1), {press(5000, 800, Sine, -10000, 2), release(15000, -4000, Sine, -10000, 2)}},
        {Model(2), {press(5000, 800, Sine, -10000, 2), release(1000, -3000, Sine, -10000, 2)}},
        {Model(3), {press(5000, 600, Sine, -10000, 2), release(1000, -3000, Sine, -10000, 2)}},
        {Model(30), {press(5000, 800, Sine, -10000, 2), release(20000, -4000, Sine, -10000, 2)}},
    };
    // Uses the same -95 to 95 span as the QVR2280 row's vMin and vMax.
    chip.sensingForm.stabilisationAmplitude = {-95, 95, {}};
    chip.sensingForm.stabilisationPeriod = {
        {Sensing::ActiveSensing, {0, 250, {}}},
    };
    // Both detection types accept the full signed 16-bit range, with no listed values.
    chip.sensingForm.threshold = {
        {Sensing::Threshold, {thresholdFloor, thresholdCeiling, {}}},
        {Sensing::Slope, {thresholdFloor, thresholdCeiling, {}}},
    };
    chip.sensingForm.holdTime = {1, 65535, {}};
    // Starts at -10 V, which the QVR2280 row's vMin of -95 allows, and uses mode 2 because modes 0
    // and 1 are not offered.
    chip.defaultWaveform = oneSegmentWaveform(2, -10.0f, 60.0f, 175.0f, 1);
    return chip;
}

// Holds one line of the chip table. The two references point at a register map returned by a Qvr
// namespace and at a ChipConstants local of buildChipTable. attributes() copies both, so nothing
// holds the references once the table is built.
struct ChipRow {
    unsigned short chipId;
    const char* name;
    std::uint8_t channelCount;
    std::int16_t vMin;
    std::int16_t vMax;
    std::int16_t vMaxPresetCap;
    bool vMinEditable;
    bool vMaxEditable;
    std::uint8_t gpioNumber;
    const QList<Register::Meta>& registerMap;
    const ChipConstants& constants;
};

Device::Attributes attributes(const ChipRow& row)
{
    Device::Attributes chip;
    chip.name = QString::fromUtf8(row.name);
    chip.channelCount = row.channelCount;
    chip.vMin = row.vMin;
    chip.vMax = row.vMax;
    chip.vMaxPresetCap = row.vMaxPresetCap;
    chip.vMinEditable = row.vMinEditable;
    chip.vMaxEditable = row.vMaxEditable;
    chip.registerMap = row.registerMap;
    chip.features = row.constants.features;
    chip.piezoSensingProfiles = row.constants.piezoSensingProfiles;
    // front() needs at least one model, so every constants set must list at least one; the first
    // listed becomes the default.
    chip.defaultPiezo = row.constants.piezoProfiles.front(); // the first model offered
    chip.piezoProfiles = row.constants.piezoProfiles;
    chip.sensingForm = row.constants.sensingForm;
    chip.defaultWaveform = row.constants.defaultWaveform;
    chip.gpioNumber = row.gpioNumber;
    return chip;
}

QMap<unsigned short, Device::Attributes> buildChipTable()
{
    // These locals must be declared before rows, which refer to them. All chip IDs that share one
    // set receive equal copies of it.
    const ChipConstants qvr2280 = qvr2280Constants();
    const ChipConstants qvr7350 = qvr7350Constants();
    const ChipConstants qvr4120 = qvr4120Constants();

    // vMaxPresetCap may be below vMax, as for the QVR7350 (120 V limit, 60 V cap). Chip IDs 0x0031
    // and 0x0030 share a name, a register map and constants.
    const ChipRow rows[] = {
        // chip ID  name          ch  vMin vMax  cap  vMin/vMax editable  GPIO  register map, constants
        {0x006A, "QVR2280",       1, -95,  95,  95, true,  true,  1, Qvr2280::registerMap(),     qvr2280},
        {0x0031, "QVR7350",       1,   0, 120,  60, false, true,  0, Qvr7350::registerMap(),     qvr7350},
        {0x0030, "QVR7350",       1,   0, 120,  60, false, true,  0, Qvr7350::registerMap(),     qvr7350},
        {0x000D, "QVR4120 Rev B", 4,   0,  60,  60, false, true,  0, Qvr4120::registerMapRevB(), qvr4120},
        {0x4114, "QVR4120 Rev C", 4,   0,  60,  60, false, true,  0, Qvr4120::registerMapRevC(), qvr4120},
    };

    QMap<unsigned short, Device::Attributes> table;
    for (const ChipRow& row : rows)
        table.insert(row.chipId, attributes(row));
    return table;
}

} // namespace

const QMap<unsigned short, Device::Attributes>& icMap()
{
    // Built on the first call; every later call returns the same map.
    static const QMap<unsigned short, Device::Attributes> table = buildChipTable();
    return table;
}
