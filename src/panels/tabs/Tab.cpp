#include "tabs/Tab.h"

namespace Tabs {

Tab::Tab(QString title)
    : QWidget(nullptr)
    , title(std::move(title))
    , tabLayout(this)
{
}

void Tab::showEvent(QShowEvent* event)
{
    if (!contentBuilt) {
        ensureContent();
        // Widgets laid into a visible tab would only show one event later: the tab's first paint
        // shows them already.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && !(child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                child->show();
    }
    QWidget::showEvent(event);
}

void Tab::prepareContent(ContentBuild when)
{
    if (when == ContentBuild::Now)
        ensureContent();
}

void Tab::ensureContent()
{
    if (contentBuilt)
        return;
    contentBuilt = true;
    buildContent();
}

} // namespace Tabs
