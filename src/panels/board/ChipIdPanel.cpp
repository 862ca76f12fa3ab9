#include "board/ChipIdPanel.h"

#include "board/MemoryWidget.h"
#include "board/PresentationLabel.h"
#include "board/SyncController.h"
#include "board/SyncWidget.h"
#include "widgets/BuildInTurns.h"

ChipIdPanel::ChipIdPanel(SyncController* syncController, MemoryController* memoryController,
                         const QVector<Device::Meta>& devices, const QVector<Buttons>& buttons, QFrame* parent)
    : QFrame(parent)
    , devices(devices)
{
    setObjectName("PresentationTopMenu");
    setLayout(&panelLayout);

    // Disabled slots get a tile too: the user sees which slots are empty. More tiles than any
    // board carries follow a few per turn of the event loop.
    constexpr int tilesPerTurn = 8;
    buildInTurns(this, 0, devices.size(), tilesPerTurn, [this](int index) { addTile(this->devices.at(index)); });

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

    panelLayout.addStretch(30);
    panelLayout.addLayout(&tileLayout);
    panelLayout.addLayout(&buttonColumn);
}

void ChipIdPanel::addTile(const Device::Meta& device)
{
    auto* tile = new PresentationLabel(device);
    tileLayout.addWidget(tile);
    tiles.insert(device.slotIndex, tile);
    if (syncedSlots.contains(device.slotIndex))
        tile->enableSyncLabel(true);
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
