#pragma once

#include "AbstractRightMenu.h"
#include "DeviceMeta.h"

#include <QPointer>
#include <QVector>

class ChipIdPanel;
class DeviceFactory;
class QTabWidget;

namespace Tabs {
class Tab;
}

// The chip-evaluation panel of a Haptic-mode board: the chip panel across the top and one tab
// set per enabled chip slot below it, over the board's device factory.
class DevKitRightMenu : public AbstractRightMenu
{
public:
    // Takes the board's tabs over, and has every slot ask for its stored configuration once, in
    // the slots' order, before it returns.
    DevKitRightMenu(DeviceFactory& factory, QWidget* parent);
    ~DevKitRightMenu() override;

    void adjustSize(uint32_t height) override;
    // The first call stops the building and cuts every tab and the chip panel off from the
    // board's objects; each later one deletes a few tab sets, the last first.
    bool dismantleStep() override;

private:
    void createUI(DeviceFactory& factory);
    void createTabsLayout();
    // Keeps the board's tabs, to delete those still without a tab set with the panel.
    void rememberBoardTabs();
    // The first of the board's tabs that no tab set holds yet, or null.
    Tabs::Tab* unplacedTab() const;
    void loadConfig();
    void retireEverything();
    // The enabled slots in the board's order, each slot index once.
    QVector<Device::Meta> enabledSlots() const;

    QWidget* tabHolder;
    ChipIdPanel* chipPanel;
    QTabWidget* channelTabs;
    // The board's tabs. Those whose tab set is not built yet have no parent: they go with the
    // panel.
    QVector<QPointer<Tabs::Tab>> boardTabs;
    // Used while the panel is built, never once it is taken apart: the factory may go first.
    DeviceFactory& factory;
    bool dismantling = false;
};
