#pragma once

#include "DeviceAttributes.h"
#include "PiezoModelEnum.h"
#include "WaveformConfig.h"
#include "waveform/WaveformEntries.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;

namespace Waveform {

// Editor of one single-segment waveform within the chip's limits: voltages, frequency, cycles and
// stabilisation, and in the full form sampling rate and FIFO mode. It shows an Entries and writes
// the user's edits into it. An invalid entry gets a red frame; the editor sends nothing itself.
class WaveformWidget : public QWidget
{
    Q_OBJECT

public:
    // Shows entries of its own, which start with the chip's default waveform.
    WaveformWidget(const Device::Attributes& attributes, bool lite, QWidget* parent = nullptr);
    // Shows `entries`, which it does not own; either may go first. Building the view changes
    // nothing in them.
    explicit WaveformWidget(Entries& entries, QWidget* parent = nullptr);

    // The entries shown; only while they exist and the view has not let go of them.
    Entries& entries();
    // Stops showing the entries and writing edits into them, for good: the view then holds none.
    void detachFromModel();

    // What the entries read; not validated (run configIsValid first).
    Config getConfig();
    // Shows the first segment of `config`; a configuration without segments changes nothing.
    void setLiteSynthesizerConfig(Config config);
    // Every offered entry acceptable and Vmin <= Vmax; the frames show the same at all times.
    bool configIsValid();
    // Narrows the editable voltages to the actuator's window and the chip's preset cap.
    void piezoSelectedChanged(PiezoModelEnum model);
    void activateStabilization(bool on);

    int getMinMilliVolt();
    int getMaxMilliVolt();
    void setMinMilliVolt(int mV);
    void setMaxMilliVolt(int mV);

signals:
    // An edit left the whole configuration valid.
    void configChanged();

private:
    static QFrame* createEntryFrame(QLayout& layout, const std::vector<QWidget*>& widgets);
    static QLabel* createLabel(const char* text);
    static QCheckBox* createCheckBox(const char* text);
    QLineEdit* createLineEdit(Entries::Entry entry, int chars);
    QComboBox* createComboBox(Entries::Entry entry, int minContents);

    void buildLayout();
    void connectEntries();
    void showEntries();
    void showText(Entries::Entry entry);
    void forwardEdit(Entries::Entry entry);

    QPointer<Entries> model;
    // A combo box's entry is its line edit.
    std::array<QLineEdit*, Entries::entryCount> edits{};
    std::array<QFrame*, Entries::entryCount> frames{};
    QCheckBox* fifoModeBox = nullptr;
};

} // namespace Waveform
