#pragma once

#include "DeviceAttributes.h"
#include "PiezoModelEnum.h"
#include "WaveformConfig.h"
#include "waveform/DecimalValidator.h"

#include <QIntValidator>
#include <QStringList>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QValidator;

namespace Waveform {

// Editor of one single-segment waveform within the chip's limits: voltages, frequency, cycles and
// stabilisation, and in the full form sampling rate and FIFO mode. An invalid entry gets a red
// frame; the editor sends nothing itself.
class WaveformWidget : public QWidget
{
    Q_OBJECT

public:
    WaveformWidget(const Device::Attributes& attributes, bool lite, QWidget* parent = nullptr);

    // What the entries show; not validated (run configIsValid first).
    Config getConfig();
    // Shows the first segment of `config`; a configuration without segments changes nothing.
    void setLiteSynthesizerConfig(Config config);
    // Validates every entry, paints its frame and checks Vmin <= Vmax.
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

private slots:
    void configEdited();

private:
    static QFrame* createEntryFrame(QLayout& layout, const std::vector<QWidget*>& widgets);
    static QLabel* createLabel(const char* text);
    static QLineEdit* createLineEdit(QString text, const QValidator* validator, int chars);
    static QComboBox* createComboBox(const QStringList* items, const QValidator* validator, int index,
                                     int minContents);
    static QCheckBox* createCheckBox(const char* text);

    void buildLayout();
    void connectEntries();
    bool validateEntry(QWidget* entry);
    void paintFrame(QWidget* entry, bool valid);

    const double vMin;
    const double vMax;
    const double vMaxPreset;
    const bool minEditable;
    const bool maxEditable;
    const int voltDecimals = 2;
    DecimalValidator vMinValidator;
    DecimalValidator vMaxValidator;

    const QStringList frequencyItems = {"4.0",   "10.0",  "25.0",  "50.0",  "75.0",  "100.0", "125.0",
                                        "150.0", "175.0", "200.0", "225.0", "250.0", "275.0", "300.0"};
    const int frequencyDefaultIndex = 0;
    const double frequencyMin = 4.0;
    const double frequencyMax = 300.0;
    DecimalValidator frequencyValidator{frequencyMin, frequencyMax, 1};

    const QStringList cyclesItems = {"1", "3", "5", "7", "9"};
    const int cyclesDefaultIndex = 4;
    const int cyclesMin = 1;
    const int cyclesMax = 254;
    QIntValidator cyclesValidator{cyclesMin, cyclesMax};

    const QStringList stabilizationItems = {"10", "25", "50", "100", "150", "250", "350", "500", "650"};
    const int stabilizationDefaultIndex = 3;
    const int stabilizationMin = 0;
    const int stabilizationMax = 1000;
    QIntValidator stabilizationValidator{stabilizationMin, stabilizationMax};

    const QStringList samplingRateItems = {"8", "16", "32", "64", "128", "256", "512", "1024"};
    const int samplingRateDefaultIndex = 0;
    const int samplingRateMin = 8;
    const int samplingRateMax = 1024;
    QIntValidator samplingRateValidator{samplingRateMin, samplingRateMax};

    QLineEdit* vMinEdit = nullptr;
    QLineEdit* vMaxEdit = nullptr;
    QComboBox* frequencyBox = nullptr;
    QComboBox* cyclesBox = nullptr;
    QComboBox* stabilizationBox = nullptr;
    QComboBox* samplingRateBox = nullptr;
    QCheckBox* fifoModeBox = nullptr;
    QFrame* stabilizationFrame = nullptr;
    const bool lite;
};

} // namespace Waveform
