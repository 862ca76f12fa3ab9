/*
 * Builds a Haptic-mode board's panel from its device factory: the chip panel on top and one
 * FunctionTabs page per enabled slot, added a few per turn by buildInTurns. The factory's basic
 * and register tabs are kept in boardTabs so that those never placed in a page can still be
 * deleted here. Taking the panel apart goes in steps: dismantleStep first retires every tab and
 * the chip panel, then deletes parts over later calls, and the destructor deletes whatever no page
 * took.
 */
#include "rightpanels/DevKitRightMenu.h"

#include "basic/BasicTab.h"
#include "board/ChipIdPanel.h"
#include "factory/DeviceFactory.h"
#include "registers/RegistersView.h"
#include "slot/SlotConfiguration.h"
#include "tabs/FunctionTabs.h"
#include "tabs/Tab.h"
#include "widgets/BuildInTurns.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>


DevKitRightMenu::DevKitRightMenu(DeviceFactory& factory, QWidget* parent)
    : AbstractRightMenu(parent)
    , tabHolder(new QWidget)
    , chipPanel(new ChipIdPanel(&factory.getSyncBoxController(), &factory.getConfigMemoryBoxController(),
                                factory.getDeviceVector(),
                                {ChipIdPanel::reset, ChipIdPanel::load, ChipIdPanel::save, ChipIdPanel::sync},
                                nullptr))
    , channelTabs(new QTabWidget)
    , factory(factory)
{
    createUI(factory);
    loadConfig();
}

QVector<Device::Meta> DevKitRightMenu::enabledSlots() const
{
    // The factory gives a slot index that the board reports twice one set of tabs: one page.
    QVector<Device::Meta> slotsShown;
    QSet<unsigned char> indexes;
    for (const Device::Meta& device : factory.getDeviceVector()) {
        // Example: enabled devices with slot indexes 0, 0 and 1 give two entries, the first slot-0
        // device and the slot-1 device; a disabled device leaves its index free for a later
        // enabled one.
        if (device.enabled && !indexes.contains(device.slotIndex)) {
            indexes.insert(device.slotIndex);
            slotsShown.append(device);
        }
    }
    return slotsShown;
}

void DevKitRightMenu::adjustSize(uint32_t)
{
}

bool DevKitRightMenu::dismantleStep()
{
    // Retiring comes before any deletion, and setting the flag stops build turns still queued from
    // adding pages.
    if (!dismantling) {
        dismantling = true;
        retireEverything();
        return true;
    }
    // About one chip's tabs per step, and one tab set at least.
    constexpr qint64 stepBudgetMs = 10;
    QElapsedTimer step;
    step.start();
    // The do-while deletes at least one part per call even past the budget; unplaced tabs go
    // before pages, pages go from the last, and false comes only when neither is left.
    do {
        QWidget* part = unplacedTab();
        if (!part && channelTabs->count() > 0)
            part = channelTabs->widget(channelTabs->count() - 1);
        if (!part)
            return false;
        delete part;
    } while (step.elapsed() < stepBudgetMs);
    return true;
}

DevKitRightMenu::~DevKitRightMenu()
{
    // Tabs already in a page go with that page as its children; only parentless ones are deleted
    // here.
    while (QWidget* tab = unplacedTab())
        delete tab;
}

void DevKitRightMenu::rememberBoardTabs()
{
    for (const Device::Meta& device : enabledSlots())
        for (Tabs::Tab* tab : std::initializer_list<Tabs::Tab*>{factory.getBasicTabs(device), factory.getRegisterTabs(device)})
            if (tab)
                boardTabs.append(tab);
}

Tabs::Tab* DevKitRightMenu::unplacedTab() const
{
    // A tab that was already deleted reads as null through its QPointer and is passed over.
    for (const QPointer<Tabs::Tab>& tab : boardTabs)
        if (tab && !tab->parentWidget())
            return tab;
    return nullptr;
}

void DevKitRightMenu::createTabsLayout()
{
    rememberBoardTabs();
    tabHolder->setObjectName("ChannelTabHolder");
    channelTabs->setObjectName("ChannelTabs");
    channelTabs->tabBar()->setObjectName("ChannelTabsBar");
    // As many as a board carries (four slots at most), few enough for a few milliseconds per turn.
    constexpr int tabSetsPerTurn = 4;
    const QVector<Device::Meta> shown = enabledSlots();
    // The slot list is copied into the lambda so every turn builds from the same list; a turn that
    // runs after dismantling began adds nothing.
    buildInTurns(this, 0, shown.size(), tabSetsPerTurn, [this, shown](int index) {
        if (dismantling)
            return;
        auto* page = new Tabs::FunctionTabs(factory, shown.at(index));
        channelTabs->addTab(page, page->getName());
    });
    auto* column = new QVBoxLayout(tabHolder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(channelTabs, 100);
    tabHolder->adjustSize();
    channelTabs->adjustSize();
}

void DevKitRightMenu::createUI(DeviceFactory& factory)
{
    createTabsLayout();
    layout.setContentsMargins(0, 0, 0, 0);
    layout.setSpacing(10);
    layout.addWidget(chipPanel, 0);
    // With no connection the tab set is never shown and a blank widget holds its place.
    if (factory.connectionCount != 0) {
        layout.addWidget(tabHolder, 100);
    } else {
        // The tab holder is still this panel's to delete.
        tabHolder->setParent(this);
        tabHolder->hide();
        layout.addWidget(new QWidget, 0);
    }
}

void DevKitRightMenu::loadConfig()
{
    // Slots without a configuration object are skipped.
    for (const Device::Meta& device : enabledSlots())
        if (SlotConfiguration* slot = factory.getSlotConfiguration(device))
            slot->loadConfig();
}

void DevKitRightMenu::retireEverything()
{
    for (const QPointer<Tabs::Tab>& tab : boardTabs)
        if (tab)
            tab->retire();
    chipPanel->retire();
}
