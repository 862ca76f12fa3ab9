#include "rightpanels/DevKitRightMenu.h"

#include "basic/BasicTab.h"
#include "board/ChipIdPanel.h"
#include "factory/DeviceFactory.h"
#include "tabs/FunctionTabs.h"
#include "widgets/BuildInTurns.h"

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

void DevKitRightMenu::createTabsLayout()
{
    tabHolder->setObjectName("ChannelTabHolder");
    channelTabs->setObjectName("ChannelTabs");
    channelTabs->tabBar()->setObjectName("ChannelTabsBar");
    // More than any board carries, few enough for a few milliseconds per turn.
    constexpr int tabSetsPerTurn = 8;
    const QVector<Device::Meta> shown = enabledSlots();
    buildInTurns(this, 0, shown.size(), tabSetsPerTurn, [this, shown](int index) {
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
    for (const Device::Meta& device : enabledSlots())
        if (Tabs::Basic* basic = factory.getBasicTabs(device))
            basic->loadConfig();
}
