#pragma once

#include "AudioSlot.h"
#include "PiezoInstance.h"
#include "piezoProfile.h"

#include <vector>

class QDoubleValidator;

// One output of a slot: whether it plays, the piezo it drives and the voltage window the board
// must keep it in. Values are shown and typed in volts; the board speaks millivolts.
class AudioModeRightMenu::Slot::Piezo
{
public:
    Piezo(unsigned char slotId, unsigned char channel, const char* name, const std::vector<PiezoParams>& choices,
          bool enabled, Slot* slot);

    void setIcRange(double minVolt, double maxVolt, bool minEditable, bool maxEditable);
    // Marks the entries and shows the first problem; true when the window can be sent.
    bool validate();
    // The longest message validate() can show once the range is set.
    QString widestError() const;
    PiezoInstance getPiezoInfo() const;
    void setPiezoInfo(const PiezoParams& params);
    // What the board holds becomes what "Cancel" returns to.
    void setSavedEnabled(bool enabled);
    void resetChanges();

    unsigned char slotId;
    unsigned char channel;
    PiezoParams savedParams;
    std::vector<PiezoParams> piezoChoices;
    QComboBox* modelCombo;
    QCheckBox* enableBox;
    QLineEdit* minEdit;
    QLineEdit* maxEdit;
    QLabel* errorLabel;
    Slot* slot;
    QDoubleValidator* minValidator = nullptr;
    QDoubleValidator* maxValidator = nullptr;
    bool savedEnabled;

private:
    QString rangeError(bool minimumOk, bool maximumOk) const;
    void userEditedVoltage();
    void modelChosen(int index);
    void enableChanged(int state);

    // Set while a typed voltage switches the model to "Custom", so the switch keeps the text.
    bool selectingCustom = false;
};
