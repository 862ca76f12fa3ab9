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
class QScrollArea;
class QVBoxLayout;
class RegisterController;

namespace Tabs {

class RegisterDescriptionWidget;
class RegisterLine;

// The "Registers" tab of one chip slot: one line per register of the chip's map in a scrolled
// list, the choice of number base, "Load All", and the description box of the field clicked
// last. It reads the chip's registers once when built and on every "Load All"; built to show
// its content on first show, it keeps what the chip reported until then and shows that, and
// lays its lines in, in order, a few per turn of the event loop.
class RegistersView : public Tab
{
    Q_OBJECT

public:
    RegistersView(RegisterController& controller, const QList<Register::Meta>& registerMap,
                  ContentBuild when = ContentBuild::OnFirstShow);

    // How long laying in one slice of lines may take, in ms (a slice takes one line at least):
    // with 0 the lines go in one per turn, on any machine.
    void setSliceBudget(qint64 ms) { sliceBudgetMs = ms; }

    QWidget* setupHeaderRegisterLayout();
    // The scrolled list, under the "MSB" / "LSB" captions, that the register lines go into.
    QWidget* createRegisterLayout();

private slots:
    void changeNumberBase(int index);
    void receivedRegisters(const QList<Register::Data>& registers);
    void sendRegister(Register::Data reg);
    void updateDescriptionBox(Register::Field field);

private:
    void buildContent() override;
    bool buildContentSlice() override;
    void disconnectFromSlot() override;
    void addRegisterLine(const Register::Meta& meta);

    QMap<unsigned int, RegisterLine*> registerLines;
    RegisterController& controller;
    RegisterDescriptionWidget* descriptionBox = nullptr;
    QComboBox* baseComboBox = nullptr;
    QPushButton* loadAllButton = nullptr;
    uint8_t listRightMargin;
    QMap<QString, RegisterField::Base> baseMap;
    RegisterField::Base shownBase = RegisterField::Hexadecimal;
    QScrollArea* scrollArea = nullptr;
    // The scrolled widget the lines are laid into, above the closing stretch.
    QWidget* listInner = nullptr;
    QVBoxLayout* listLayout = nullptr;
    // Holds the header above the list.
    QWidget* listColumn = nullptr;
    QList<Register::Meta> registerMap;
    // The lines already built are the map's first ones.
    int linesBuilt = 0;
    qint64 sliceBudgetMs = 20;
    // The last value read of each register whose line is not built yet.
    QMap<unsigned int, unsigned int> valuesToShow;
};

} // namespace Tabs
