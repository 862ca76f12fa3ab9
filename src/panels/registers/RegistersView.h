#pragma once

#include "RegisterData.h"
#include "RegisterMeta.h"
#include "registers/RegisterField.h"
#include "tabs/Tab.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>

class QComboBox;
class QPushButton;
class RegisterController;

namespace Tabs {

class RegisterDescriptionWidget;
class RegisterLine;

// The "Registers" tab of one chip slot: one line per register of the chip's map in a scrolled
// list, the choice of number base, "Load All", and the description box of the field clicked
// last. It reads the chip's registers once when built and on every "Load All"; built to show
// its content on first show, it keeps what the chip reported until then and shows that.
class RegistersView : public Tab
{
    Q_OBJECT

public:
    RegistersView(RegisterController& controller, const QList<Register::Meta>& registerMap,
                  ContentBuild when = ContentBuild::Now);

    QWidget* setupHeaderRegisterLayout();
    // The scrolled list of register lines, under the "MSB" / "LSB" captions.
    QWidget* createRegisterLayout(const QList<Register::Meta>& registerMap);

private slots:
    void changeNumberBase(int index);
    void receivedRegisters(const QList<Register::Data>& registers);
    void sendRegister(Register::Data reg);
    void updateDescriptionBox(Register::Field field);

private:
    void buildContent() override;

    QMap<unsigned int, RegisterLine*> registerLines;
    RegisterController& controller;
    RegisterDescriptionWidget* descriptionBox = nullptr;
    QComboBox* baseComboBox = nullptr;
    QPushButton* loadAllButton = nullptr;
    uint8_t listRightMargin;
    QMap<QString, RegisterField::Base> baseMap;
    // Holds the header above the list.
    QWidget* listColumn = nullptr;
    QList<Register::Meta> registerMap;
    // The last value read of each register, while there are no lines to show it.
    QMap<unsigned int, unsigned int> valuesToShow;
};

} // namespace Tabs
