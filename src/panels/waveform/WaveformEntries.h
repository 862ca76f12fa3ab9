#pragma once

#include "DeviceAttributes.h"
#include "PiezoModelEnum.h"
#include "WaveformConfig.h"
#include "waveform/DecimalValidator.h"

#include <QIntValidator>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace Waveform {

// What a single-segment waveform editor holds, without its widgets: each entry's text as the user
// typed it or a board reported it, and whether the stabilisation entry is offered. The texts are
// the configuration: what leaves for the board is what they read, so a slot whose editor was never
// opened sends the same bytes as one whose editor is on screen. An editor widget shows one of these
// and writes its edits into it.
class Entries : public QObject
{
    Q_OBJECT

public:
    enum Entry { VMin, VMax, Frequency, Cycles, Stabilization, SamplingRate };

    // Starts with the chip's default waveform. The lite form leaves the sampling rate out of the
    // validity (it keeps the value without offering it).
    Entries(const Device::Attributes& attributes, bool lite, QObject* parent = nullptr);

    // What the entries read; not validated (ask configIsValid first).
    Config getConfig() const;
    // Takes the first segment of `config`, as the editor shows it (volts with two decimals, the
    // frequency with one); a configuration without segments changes nothing.
    void setLiteSynthesizerConfig(const Config& config);
    // Every offered entry acceptable to its validator, and Vmin <= Vmax.
    bool configIsValid() const;
    // Narrows the editable voltages to the actuator's window and the chip's preset cap.
    void piezoSelectedChanged(PiezoModelEnum model);
    void activateStabilization(bool on);
    bool stabilizationShown() const { return stabilizationOn; }

    int getMinMilliVolt() const;
    int getMaxMilliVolt() const;
    void setMinMilliVolt(int mV);
    void setMaxMilliVolt(int mV);

    QString text(Entry entry) const;
    // A comma is taken as the decimal point. Setting the text an entry already has does nothing.
    void setText(Entry entry, const QString& text);
    bool fifoMode() const { return fifo; }
    void setFifoMode(bool on);

    // What the entry's frame shows: acceptable to its validator; Vmin and Vmax are both invalid
    // while Vmin is above Vmax.
    bool entryValid(Entry entry) const;
    bool editable(Entry entry) const;
    // For the editor's line edits: what may be typed at all.
    const QValidator* validator(Entry entry) const;
    // The suggestions an editor lists for the entry; none for the voltages.
    QStringList choices(Entry entry) const;
    bool isLite() const { return lite; }

signals:
    // An entry's text changed and the whole configuration is valid at that moment.
    void configChanged();
    // Anything an editor shows changed: a text, the FIFO mode, the stabilisation's offer.
    void entriesChanged();

private:
    // The editor starts its lists on the items these entries start with.
    friend class WaveformWidget;
    static constexpr int entryCount = SamplingRate + 1;
    static int defaultChoice(Entry entry);

    bool acceptable(Entry entry) const;
    bool vMinAboveVMax() const;

    const double vMin;
    const double vMax;
    const double vMaxPreset;
    const bool minEditable;
    const bool maxEditable;
    const bool lite;
    DecimalValidator vMinValidator;
    DecimalValidator vMaxValidator;
    DecimalValidator frequencyValidator;
    QIntValidator cyclesValidator;
    QIntValidator stabilizationValidator;
    QIntValidator samplingRateValidator;
    std::array<QString, entryCount> texts;
    bool fifo = false;
    bool stabilizationOn = true;
};

} // namespace Waveform
