#pragma once

#include "AbstractRightMenu.h"
#include "DeviceMeta.h"

#include <QVector>

class ChipIdPanel;
class DeviceFactory;
class QTabWidget;

// The chip-evaluation panel of a Haptic-mode board: the chip panel across the top and one tab
// set per enabled chip slot below it, over the board's device factory.
class DevKitRightMenu : public AbstractRightMenu
{
public:
    // Asks every Basic tab for its stored configuration once.
    DevKitRightMenu(DeviceFactory& factory, QWidget* parent);

    void adjustSize(uint32_t height) override;

private:
    void createUI(DeviceFactory& factory);
    void createTabsLayout();
    void loadConfig();
    // The enabled slots in the board's order, each slot index once.
    QVector<Device::Meta> enabledSlots() const;

    QWidget* tabHolder;
    ChipIdPanel* chipPanel;
    QTabWidget* channelTabs;
    // Used while the panel is built, never on its destruction: the factory may go first.
    DeviceFactory& factory;
};
