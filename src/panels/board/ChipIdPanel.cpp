#include "board/ChipIdPanel.h"

#include "board/MemoryWidget.h"
#include "board/PresentationLabel.h"
#include "board/SyncController.h"
#include "board/SyncWidget.h"
#include "widgets/BuildInTurns.h"
#include "widgets/PageScrollArea.h"

#include <QScrollArea>

ChipIdPanel::ChipIdPanel(SyncController* syncController, MemoryController* memoryController,
                         const QVector<Device::Meta>& devices, const QVector<Buttons>& buttons, QFrame* parent)
    : QFrame(parent)
    , devices(devices)
    , syncController(syncController)
{
    setObjectName("PresentationTopMenu");
    setLayout(&panelLayout);
    QScrollArea* tileRow = createTileRow();

    // Disabled slots get a tile too: the user sees which slots are empty. More tiles than any
    // board carries follow a few per turn of the event loop.
    constexpr int tilesPerTurn = 8;
    buildInTurns(this, 0, devices.size(), tilesPerTurn, [this](int index) {
        if (!retired)
            addTile(this->devices.at(index));
    });

    buttonColumn.addStretch(1);
    if (syncController) {
        syncWidget = new SyncWidget(devices, *syncController, this);
        syncWidget->setSyncButtonVisibility(buttons.contains(sync));
        connectWithSync(*syncController);
        syncWidget->addButtons(buttonColumn);
    }
    if (memoryController) {
        memoryWidget = new MemoryWidget(devices, *memoryController, this);
        memoryWidget->addButtons(buttonColumn);
        memoryWidget->setLoadButtonVisibility(buttons.contains(load));
        memoryWidget->setSaveButtonVisibility(buttons.contains(save));
        memoryWidget->setResetButtonVisibility(buttons.contains(reset));
    }

    panelLayout.addWidget(tileRow, 30);
    panelLayout.addLayout(&buttonColumn);
}

// A board may claim far more slots than fit across any screen: past the width they have, the
// tiles scroll sideways, so the window keeps a sane size and the board-wide buttons stay in view.
// While they fit they sit at the right end, beside the buttons.
QScrollArea* ChipIdPanel::createTileRow()
{
    auto* row = new QWidget;
    tileLayout.setContentsMargins(0, 0, 0, 0);
    tileLayout.addStretch(1);
    row->setLayout(&tileLayout);
    QScrollArea* area = createPageScrollArea(row);
    // The area fills its content's background; the strip's own shows through the free room.
    row->setAutoFillBackground(false);
    area->setObjectName("ChipTileScrollArea");
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

void ChipIdPanel::addTile(const Device::Meta& device)
{
    auto* tile = new PresentationLabel(device);
    tileLayout.addWidget(tile);
    tiles.insert(device.slotIndex, tile);
    if (syncedSlots.contains(device.slotIndex))
        tile->enableSyncLabel(true);
}

void ChipIdPanel::retire()
{
    retired = true;
    setEnabled(false);
    if (syncController) {
        disconnect(syncController, nullptr, this, nullptr);
        if (syncWidget)
            disconnect(syncController, nullptr, syncWidget, nullptr);
    }
}

void ChipIdPanel::connectWithSync(SyncController& controller)
{
    connect(&controller, &SyncController::syncToggled, this, &ChipIdPanel::enableAllSyncLabel);
}

void ChipIdPanel::enableAllSyncLabel(bool enable, const QByteArray& channelIdList)
{
    for (const char id : channelIdList) {
        const auto slot = static_cast<unsigned char>(id);
        if (enable)
            syncedSlots.insert(slot);
        else
            syncedSlots.remove(slot);
        PresentationLabel* tile = tiles.value(slot);
        if (tile)
            tile->enableSyncLabel(enable);
    }
}
