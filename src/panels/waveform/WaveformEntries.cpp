/*
 * Holds a single-segment waveform's six entries as texts and derives everything else from them.
 * getConfig parses the texts into a Config; configIsValid and entryValid run each text through its
 * entry's validator and compare Vmin with Vmax; setLiteSynthesizerConfig and the millivolt setters
 * format numbers back into texts. Every text change goes through setText, which turns commas into
 * points, drops unchanged texts, emits entriesChanged and then emits configChanged when the whole
 * set is valid. The voltage bounds come from the device attributes at construction and are const
 * afterwards; the FIFO flag and the stabilisation offer are held beside the texts.
 */
#include "waveform/WaveformEntries.h"

#include "piezoProfile.h"

#include <algorithm>
#include <cmath>

namespace Waveform {

namespace {

// Volts are shown with two decimals, so a voltage text holds millivolts only in 10 mV steps.
constexpr int voltDecimals = 2;
constexpr double frequencyMin = 4.0;
constexpr double frequencyMax = 300.0;
constexpr int frequencyDecimals = 1;
constexpr int cyclesMin = 1;
constexpr int cyclesMax = 254;
constexpr int stabilizationMin = 0;
constexpr int stabilizationMax = 1000;
constexpr int samplingRateMin = 8;
constexpr int samplingRateMax = 1024;
// getConfig writes this mode number when FIFO is on and 0 otherwise; setLiteSynthesizerConfig
// turns FIFO on only for this exact number.
constexpr std::uint32_t fifoModeNumber = 2;

QString voltText(double volts)
{
    return QString::number(volts, 'f', voltDecimals);
}

// Half a millivolt rounds up, toward positive infinity.
int milliVolts(const QString& volts)
{
    // For example, "2.50" gives 2500, and "-0.0005" gives floor(-0.5 + 0.5) = 0. A text that does
    // not parse reads as 0 and gives 0 mV.
    return static_cast<int>(std::floor(volts.toDouble() * 1000.0 + 0.5));
}

} // namespace

Entries::Entries(const Device::Attributes& attributes, bool lite, QObject* parent)
    : QObject(parent)
    , vMin(attributes.vMin)
    , vMax(attributes.vMax)
    , vMaxPreset(attributes.vMaxPresetCap)
    , minEditable(attributes.vMinEditable)
    , maxEditable(attributes.vMaxEditable)
    , lite(lite)
    , vMinValidator(vMin, vMax, voltDecimals)
    , vMaxValidator(vMin, vMax, voltDecimals)
    , frequencyValidator(frequencyMin, frequencyMax, frequencyDecimals)
    , cyclesValidator(cyclesMin, cyclesMax)
    , stabilizationValidator(stabilizationMin, stabilizationMax)
    , samplingRateValidator(samplingRateMin, samplingRateMax)
{
    // The limits themselves start the voltage texts, so a fresh set spans the whole range unless
    // the default waveform has a segment.
    texts[VMin] = voltText(vMin);
    texts[VMax] = voltText(vMax);
    // A default waveform without segments leaves these in place.
    for (Entry entry : {Frequency, Cycles, Stabilization, SamplingRate})
        texts[entry] = choices(entry).at(defaultChoice(entry));
    // Signals emitted here reach no receiver, since nothing can be connected while the object is
    // being constructed.
    setLiteSynthesizerConfig(attributes.defaultWaveform);
}

Config Entries::getConfig() const
{
    Parameters segment;
    segment.vmin = texts[VMin].toFloat();
    segment.vmax = texts[VMax].toFloat();
    segment.frequency = texts[Frequency].toFloat();
    // toUInt and toUShort yield 0 for text that does not parse, so an invalid entry becomes 0
    // rather than an error.
    segment.cycles = texts[Cycles].toUInt(nullptr, 10);
    Config config;
    config.segments = {segment};
    config.stabilization = texts[Stabilization].toUShort(nullptr, 10);
    config.samplingRate = texts[SamplingRate].toUShort(nullptr, 10);
    config.mode = fifo ? fifoModeNumber : 0;
    return config;
}

void Entries::setLiteSynthesizerConfig(const Config& config)
{
    if (config.segments.empty())
        return;
    const Parameters& segment = config.segments.front();
    setText(VMin, voltText(segment.vmin));
    setText(VMax, voltText(segment.vmax));
    setText(Frequency, QString::number(segment.frequency, 'f', frequencyDecimals));
    setText(Cycles, QString::number(segment.cycles));
    setText(Stabilization, QString::number(config.stabilization));
    setText(SamplingRate, QString::number(config.samplingRate));
    // Each setText above emits on its own, so a listener may see configChanged several times while
    // one configuration is loaded, including for mixes of old and new values.
    setFifoMode(config.mode == fifoModeNumber);
}

bool Entries::configIsValid() const
{
    // The lite form keeps a sampling rate it never offers, so an unacceptable one does not block
    // the configuration there.
    for (Entry entry : {VMin, VMax, Frequency, Cycles, Stabilization, SamplingRate})
        if (!acceptable(entry) && !(lite && entry == SamplingRate))
            return false;
    return !vMinAboveVMax();
}

void Entries::piezoSelectedChanged(PiezoModelEnum model)
{
    const std::optional<PiezoParams> piezo = getPiezoProfile(model);
    if (!piezo)
        return;
    // The cast truncates: a vMin of 0.5 V gives 500 mV, and with an actuator minimum of 1000 mV
    // the lower voltage becomes 1000 mV. The upper bound uses the preset cap, not vMax. A
    // non-editable voltage is left unchanged by the setters.
    setMinMilliVolt(std::max(piezo->minimumVoltage, static_cast<int32_t>(vMin * 1000)));
    setMaxMilliVolt(std::min(static_cast<int32_t>(vMaxPreset * 1000), piezo->maximumVoltage));
}

void Entries::activateStabilization(bool on)
{
    if (stabilizationOn == on)
        return;
    stabilizationOn = on;
    emit entriesChanged();
}

int Entries::getMinMilliVolt() const
{
    return milliVolts(texts[VMin]);
}

int Entries::getMaxMilliVolt() const
{
    return milliVolts(texts[VMax]);
}

void Entries::setMinMilliVolt(int mV)
{
    // For example, 1234 mV is written as "1.23", which reads back as 1230. A repeated call with
    // 1234 therefore formats the same text, and setText drops it.
    if (minEditable && mV != getMinMilliVolt())
        setText(VMin, voltText(mV / 1000.0));
}

void Entries::setMaxMilliVolt(int mV)
{
    if (maxEditable && mV != getMaxMilliVolt())
        setText(VMax, voltText(mV / 1000.0));
}

QString Entries::text(Entry entry) const
{
    return texts[entry];
}

void Entries::setText(Entry entry, const QString& text)
{
    // The texts are read with QString::toFloat, which knows only the point.
    QString pointed = text;
    pointed.replace(QLatin1Char(','), QLatin1Char('.'));
    if (texts[entry] == pointed)
        return;
    texts[entry] = pointed;
    // Views first: whoever reacts to a valid configuration finds them showing it.
    emit entriesChanged();
    if (configIsValid())
        emit configChanged();
}

void Entries::setFifoMode(bool on)
{
    if (fifo == on)
        return;
    fifo = on;
    emit entriesChanged();
}

bool Entries::entryValid(Entry entry) const
{
    // For example, a Vmin of "3.00" with a Vmax of "2.50" marks both frames invalid, even though
    // each lies within its own validator's range.
    if ((entry == VMin || entry == VMax) && vMinAboveVMax())
        return false;
    return acceptable(entry);
}

bool Entries::editable(Entry entry) const
{
    switch (entry) {
    case VMin:
        return minEditable;
    case VMax:
        return maxEditable;
    default:
        return true;
    }
}

const QValidator* Entries::validator(Entry entry) const
{
    switch (entry) {
    case VMin:
        return &vMinValidator;
    case VMax:
        return &vMaxValidator;
    case Frequency:
        return &frequencyValidator;
    case Cycles:
        return &cyclesValidator;
    case Stabilization:
        return &stabilizationValidator;
    case SamplingRate:
    // The sampling-rate validator also serves any value outside the enum.
    default:
        return &samplingRateValidator;
    }
}

QStringList Entries::choices(Entry entry) const
{
    switch (entry) {
    case Frequency:
        return {"4.0",   "10.0",  "25.0",  "50.0",  "75.0",  "100.0", "125.0",
                "150.0", "175.0", "200.0", "225.0", "250.0", "275.0", "300.0"};
    case Cycles:
        return {"1", "3", "5", "7", "9"};
    case Stabilization:
        return {"10", "25", "50", "100", "150", "250", "350", "500", "650"};
    case SamplingRate:
        return {"8", "16", "32", "64", "128", "256", "512", "1024"};
    default:
        return {};
    }
}

int Entries::defaultChoice(Entry entry)
{
    switch (entry) {
    case Cycles:
        // These are indexes into choices(): Cycles starts at "9", Stabilization at "100", and
        // Frequency and SamplingRate at their first items, "4.0" and "8".
        return 4;
    case Stabilization:
        return 3;
    default:
        return 0;
    }
}

bool Entries::acceptable(Entry entry) const
{
    // validate takes the text by reference and the decimal validator rewrites commas in it, so a
    // copy is checked and the stored text stays as it is.
    QString text = texts[entry];
    int position = 0;
    return validator(entry)->validate(text, position) == QValidator::Acceptable;
}

bool Entries::vMinAboveVMax() const
{
    // The texts are compared as floats, so "2.5" and "2.50" count as equal and pass.
    return texts[VMin].toFloat() > texts[VMax].toFloat();
}

} // namespace Waveform
