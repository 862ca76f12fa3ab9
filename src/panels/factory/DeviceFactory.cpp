#include "factory/DeviceFactory.h"

#include "ChipTable.h"
#include "basic/BasicTab.h"
#include "playback/PlaybackController.h"
#include "registers/RegisterController.h"
#include "registers/RegistersView.h"
#include "sensing/SensingController.h"
#include "slot/SlotConfiguration.h"

#include <QMessageBox>

#include <stdexcept>

namespace {

[[noreturn]] void refuseUnknownChip()
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QStringLiteral("An invalid chip ID was detected. Please verify connection to the IC."),
                    QMessageBox::Ok);
    box.exec();
    throw std::invalid_argument("Invalid Chip ID");
}

} // namespace

DeviceFactory::DeviceFactory(Communication::Stack& stack, const Board::Meta& board)
    : QObject(nullptr)
    , devices(board.devices)
    , syncController(stack)
    , memoryController(stack)
{
    // The tab sets take the tabs over only once the whole board is built: should a later slot
    // fail, the tabs of the earlier ones go here, before the controllers they refer to.
    std::vector<std::unique_ptr<Tabs::Tab>> builtTabs;
    for (const Device::Meta& device : board.devices) {
        const unsigned char slot = device.slotIndex;
        // A slot index the board reports twice gets its working set once: the first one.
        if (!device.enabled || basicTabs.contains(slot))
            continue;
        playbackControllers.push_back(std::make_unique<PlaybackController>(stack, slot));
        sensingControllers.push_back(std::make_unique<SensingController>(stack, slot));
        registerControllers.push_back(std::make_unique<RegisterController>(stack, slot));

        const auto chip = icMap().find(device.chipId);
        if (chip == icMap().end())
            refuseUnknownChip();
        const Device::Attributes attributes = chip.value();

        slotConfigurations.push_back(
            std::make_unique<SlotConfiguration>(*playbackControllers.back(), *sensingControllers.back(), attributes));
        SlotConfiguration& configuration = *slotConfigurations.back();
        configurations.insert(slot, &configuration);
        // A board's tabs are built empty and fill themselves when the user first opens them: the
        // slot's configuration answers the board meanwhile.
        auto basic = std::make_unique<Tabs::Basic>(configuration);
        auto registers = std::make_unique<Tabs::RegistersView>(*registerControllers.back(), attributes.registerMap);
        basicTabs.insert(slot, basic.get());
        registerTabs.insert(slot, registers.get());
        connectSlot(configuration);
        ++connectionCount;
        connectWithSynth(*playbackControllers.back());
        ++connectionCount;
        builtTabs.push_back(std::move(basic));
        builtTabs.push_back(std::move(registers));
    }
    for (std::unique_ptr<Tabs::Tab>& tab : builtTabs)
        tab.release();
}

DeviceFactory::~DeviceFactory() = default;

Tabs::Basic* DeviceFactory::getBasicTabs(Device::Meta device) const
{
    return basicTabs.value(device.slotIndex);
}

Tabs::RegistersView* DeviceFactory::getRegisterTabs(Device::Meta device) const
{
    return registerTabs.value(device.slotIndex);
}

SlotConfiguration* DeviceFactory::getSlotConfiguration(Device::Meta device) const
{
    return configurations.value(device.slotIndex);
}

void DeviceFactory::connectWithSynth(PlaybackController& playback)
{
    connect(&syncController, &SyncController::syncToggled, &playback, &PlaybackController::enableSync);
    connect(&playback, &PlaybackController::setSyncSate, &syncController, &SyncController::setSyncButton);
}

void DeviceFactory::connectSlot(SlotConfiguration& slot)
{
    // Every slot reloads on every load, whatever slots the request names.
    connect(&memoryController, &MemoryController::loadConfigToggled, &slot, &SlotConfiguration::loadConfig);
}
