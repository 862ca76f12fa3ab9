#include "tabs/Tab.h"

#include <QTimer>

namespace Tabs {

Tab::Tab(QString title)
    : QWidget(nullptr)
    , title(std::move(title))
    , tabLayout(this)
{
}

void Tab::showEvent(QShowEvent* event)
{
    // In the next turn of the event loop: the window the tab appears in is laid out and painted
    // first, and the build does not add to that.
    if (!contentStarted)
        QTimer::singleShot(0, this, &Tab::buildShownContent);
    QWidget::showEvent(event);
}

void Tab::buildShownContent()
{
    if (retired || contentStarted || !isVisible())
        return;
    startContent();
    // The window the first part appears in is laid out and painted before the next part.
    QTimer::singleShot(0, this, &Tab::buildNextSlice);
}

void Tab::buildNextSlice()
{
    if (retired)
        return;
    if (!contentBuilt)
        contentBuilt = buildContentSlice();
    // Events the window has waiting (input, paints, the board's replies) come before the next
    // slice.
    if (!contentBuilt)
        QTimer::singleShot(0, this, &Tab::buildNextSlice);
}

void Tab::prepareContent(ContentBuild when)
{
    if (when == ContentBuild::Now)
        ensureContent();
}

void Tab::startContent()
{
    if (contentStarted)
        return;
    contentStarted = true;
    buildContent();
    // Widgets laid into a visible tab would only show one event later.
    if (isVisible())
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && !(child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                child->show();
}

void Tab::ensureContent()
{
    if (retired)
        return;
    startContent();
    while (!contentBuilt)
        contentBuilt = buildContentSlice();
}

void Tab::retire()
{
    if (retired)
        return;
    retired = true;
    setEnabled(false);
    disconnectFromSlot();
}

} // namespace Tabs
