/*
 * Builds the "Devices Status" panel: a scroll area holding a group box, which holds a grid of
 * Motherboard cards with one row per motherboard and one column per socket. Every card is created
 * in the constructor, so the `cards` array is fully filled before any slot runs. A status is
 * routed to the row given by its `mbId`. `reset` and `refresh` pass through to every card.
 * `getMbStatus` reads each card's accumulated totals back into one status.
 */
#include "status/MotherboardWidget.h"

#include "status/Motherboard.h"

#include <QScrollArea>

MotherboardWidget::MotherboardWidget(QWidget* parent)
    : QWidget(parent)
    , grid(new QGridLayout)
    , groupBox(new QGroupBox(QStringLiteral("Devices Status")))
{
    // The scroll area wraps the group box, so the 12 × socketCount grid can grow past the window
    // and scroll in either direction.
    auto* scrollArea = new QScrollArea;
    scrollArea->setWidget(groupBox);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setObjectName(QStringLiteral("ScrollArea"));
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    mainLayout.addWidget(scrollArea);

    // This must run before any slot is used, because it is the only place that fills `cards`.
    createMotherboardLayout();

    groupBox->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setLayout(&mainLayout);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setEnabled(true);
}

void MotherboardWidget::createMotherboardLayout()
{
    groupBox->setMinimumHeight(0);
    groupBox->setMinimumWidth(0);
    for (int row = 0; row < motherboardCount; ++row) {
        grid->setRowStretch(row, 0);
        for (int column = 0; column < socketCount; ++column) {
            grid->setColumnStretch(column, 0);
            auto* motherboard = new Motherboard(row, column);
            motherboard->setContentsMargins(0, 0, 0, 0);
            motherboard->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
            grid->addWidget(motherboard, row, column);
            cards[row][column] = motherboard;
        }
        // The group box's minimum height grows by the height of each row's first card. For
        // example, twelve rows of cards 100 pixels high give 1200; spacing and margins are not
        // counted.
        groupBox->setMinimumHeight(groupBox->minimumHeight() + cards[row][0]->height());
    }
    // The minimum width is socketCount times the first card's minimum width, and spacing is again
    // left out.
    groupBox->setMinimumWidth(socketCount * cards[0][0]->minimumWidth());
    grid->setSpacing(5);
    grid->setContentsMargins(5, 10, 5, 5);
    groupBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    groupBox->setLayout(grid);
}

void MotherboardWidget::reset()
{
    for (const auto& row : cards)
        for (Motherboard* motherboard : row)
            motherboard->resetValue();
}

void MotherboardWidget::updateFields(HtolController::HtolStatus status)
{
    // An id at or beyond motherboardCount is dropped here, which keeps the `cards[status.mbId]`
    // index in range.
    if (!hasMotherboard(status.mbId))
        return;
    for (int socket = 0; socket < socketCount; ++socket)
        cards[status.mbId][socket]->updateFields(status.scStatus[socket]);
}

void MotherboardWidget::refresh()
{
    for (const auto& row : cards)
        for (Motherboard* motherboard : row)
            motherboard->refresh();
}

bool MotherboardWidget::isDutEnabled(uint8_t mbNo, uint8_t dutNo) const
{
    // The order of the checks matters: the card is read only after both indices are known to be in
    // range.
    return hasMotherboard(mbNo) && dutNo < socketCount && cards[mbNo][dutNo]->isDutEnabled();
}

HtolController::HtolStatus MotherboardWidget::getMbStatus(uint8_t motherboard) const
{
    HtolController::HtolStatus status;
    status.mbId = motherboard;
    // Only `mbId` and the socket totals carry meaning here. `cycles` is always zero, and an id
    // with no row leaves `scStatus` as it was constructed.
    status.cycles = 0;
    if (hasMotherboard(motherboard))
        for (int socket = 0; socket < socketCount; ++socket)
            status.scStatus[socket] = cards[motherboard][socket]->getScStatus();
    return status;
}
