/*
 * Builds one slot's page: a margin-free column whose only widget is the inner tab widget, filled
 * with the factory's Basic tab and then its Registers tab.
 */
#include "tabs/FunctionTabs.h"

#include "basic/BasicTab.h"
#include "factory/DeviceFactory.h"
#include "registers/RegistersView.h"
#include "SlotLabel.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace Tabs {

namespace {

void addTab(QTabWidget& tabs, Tab* tab)
{
    // A null tab from the factory is skipped, so the page may hold fewer than two tabs.
    if (tab)
        tabs.addTab(tab, tab->title);
}

} // namespace

FunctionTabs::FunctionTabs(DeviceFactory& factory, Device::Meta device)
    : QWidget(nullptr)
    , name(Device::slotLabel(device.slotIndex))
{
    setObjectName("FunctionTabsHolder");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    tabs.setObjectName("FunctionTabs");
    column->addWidget(&tabs, 20);
    addTab(tabs, factory.getBasicTabs(device));
    addTab(tabs, factory.getRegisterTabs(device));
    tabs.tabBar()->setObjectName("FunctionTabsBar");
}

} // namespace Tabs
