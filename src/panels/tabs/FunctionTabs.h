#pragma once

#include "DeviceMeta.h"

#include <QString>
#include <QTabWidget>
#include <QWidget>

class DeviceFactory;

namespace Tabs {

// The page of one chip slot in the right panel: an inner tab widget with the slot's Basic and
// Registers tabs, which it owns from then on. Named after the slot's label.
class FunctionTabs : public QWidget
{
public:
    FunctionTabs(DeviceFactory& factory, Device::Meta device);

    QString getName() const { return name; }

private:
    QTabWidget tabs;
    QString name;
};

} // namespace Tabs
