#pragma once

#include "status/HtolController.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QWidget>

#include <array>
#include <cstdint>

class Motherboard;

// The "Devices Status" grid: twelve motherboards (rows) of eight socket cards. Each status goes
// to the row of its motherboard; ids without a row are ignored.
class MotherboardWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int motherboardCount = 12;
    static constexpr int socketCount = Htol::HtolStatus::socketCount;

    explicit MotherboardWidget(QWidget* parent = nullptr);

    static bool hasMotherboard(unsigned int mbNo) { return mbNo < motherboardCount; }

    // The accumulated totals of one motherboard's sockets; all zero for an id without a row.
    HtolController::HtolStatus getMbStatus(uint8_t motherboard) const;
    Motherboard* card(int mbNo, int dutNo) const { return cards[mbNo][dutNo]; }

public slots:
    void reset();
    void updateFields(HtolController::HtolStatus status);
    void refresh();
    bool isDutEnabled(uint8_t mbNo, uint8_t dutNo) const;

private:
    void createMotherboardLayout();

    QHBoxLayout mainLayout;
    QGridLayout* grid;
    QGroupBox* groupBox;
    std::array<std::array<Motherboard*, socketCount>, motherboardCount> cards{};
};
