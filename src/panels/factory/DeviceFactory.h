#pragma once

#include "BoardMeta.h"
#include "DeviceMeta.h"
#include "board/MemoryController.h"
#include "board/SyncController.h"
#include "tabs/Tab.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

class PlaybackController;
class RegisterController;
class SensingController;
class SlotConfiguration;

namespace Communication {
class Stack;
}

namespace Tabs {
class Basic;
class RegistersView;
} // namespace Tabs

// The working set of a Haptic-mode board: per enabled chip slot a playback, a sensing and a
// register controller, the slot's configuration on them, and the slot's Basic and Registers tabs;
// and the board-wide sync and memory controllers wired to them. It owns the controllers and the
// configurations; the tabs belong to the tab set that shows them, and the factory forgets each
// tab as soon as it is destroyed.
class DeviceFactory : public QObject
{
    Q_OBJECT

public:
    // Shows the "Error" box and then throws std::invalid_argument("Invalid Chip ID") when an
    // enabled slot holds a chip the chip table does not know; nothing built for the board survives.
    DeviceFactory(Communication::Stack& stack, const Board::Meta& board);
    ~DeviceFactory() override;

    QVector<Device::Meta> getDeviceVector() const { return devices; }
    // Null for a slot without a tab, and for a tab that is gone with its tab set.
    Tabs::Basic* getBasicTabs(Device::Meta device) const;
    Tabs::RegistersView* getRegisterTabs(Device::Meta device) const;
    // Null for a slot without a working set.
    SlotConfiguration* getSlotConfiguration(Device::Meta device) const;
    SyncController& getSyncBoxController() { return syncController; }
    MemoryController& getConfigMemoryBoxController() { return memoryController; }

    // Board-wide sync requests reach the slot's controller; its reported sync state reaches the
    // sync button.
    void connectWithSynth(PlaybackController& playback);
    // A configuration loaded from the board's memory makes the slot read its configuration back.
    void connectSlot(SlotConfiguration& slot);

    // Two connections per enabled slot: 0 when the board has no chip to show.
    uint32_t connectionCount = 0;

private:
    std::vector<std::unique_ptr<PlaybackController>> playbackControllers;
    std::vector<std::unique_ptr<SensingController>> sensingControllers;
    std::vector<std::unique_ptr<RegisterController>> registerControllers;
    // After the controllers: each goes before the controllers it works on.
    std::vector<std::unique_ptr<SlotConfiguration>> slotConfigurations;
    QMap<unsigned char, SlotConfiguration*> configurations;
    QMap<unsigned char, QPointer<Tabs::Basic>> basicTabs;
    QMap<unsigned char, QPointer<Tabs::RegistersView>> registerTabs;
    QVector<Device::Meta> devices;
    SyncController syncController;
    MemoryController memoryController;
};
