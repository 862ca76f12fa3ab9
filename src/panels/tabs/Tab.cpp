#include "tabs/Tab.h"

namespace Tabs {

Tab::Tab(QString title)
    : QWidget(nullptr)
    , title(std::move(title))
    , tabLayout(this)
{
}

} // namespace Tabs
