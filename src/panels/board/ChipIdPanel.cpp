#include "board/ChipIdPanel.h"

#include "board/MemoryWidget.h"
#include "board/PresentationLabel.h"
#include "board/SyncController.h"
#include "board/SyncWidget.h"

ChipIdPanel::ChipIdPanel(SyncController* syncController, MemoryController* memoryController,
                         const QVector<Device::Meta>& devices, const QVector<Buttons>& buttons, QFrame* parent)
    : QFrame(parent)
    , devices(devices)
{
    setObjectName("PresentationTopMenu");
    setLayout(&panelLayout);

    // Disabled slots get a tile too: the user sees which slots are empty.
    for (const Device::Meta& device : devices) {
        auto* tile = new PresentationLabel(device);
        tileLayout.addWidget(tile);
        tiles.insert(device.slotIndex, tile);
    }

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

void ChipIdPanel::connectWithSync(SyncController& controller)
{
    connect(&controller, &SyncController::syncToggled, this, &ChipIdPanel::enableAllSyncLabel);
}

void ChipIdPanel::enableAllSyncLabel(bool enable, const QByteArray& channelIdList)
{
    for (const char id : channelIdList) {
        PresentationLabel* tile = tiles.value(static_cast<unsigned char>(id));
        if (tile)
            tile->enableSyncLabel(enable);
    }
}
