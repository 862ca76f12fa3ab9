#include "PanelRetirement.h"

#include "AbstractRightMenu.h"

#include <QTimer>

PanelRetirement::~PanelRetirement()
{
    clear();
}

void PanelRetirement::retire(std::unique_ptr<AbstractRightMenu> panel)
{
    if (!panel)
        return;
    // Hidden where it is: a new parent would restyle every widget in it once more.
    panel->hide();
    // The first step is taken at once: from then on the panel builds and sends nothing.
    if (!panel->dismantleStep())
        return;
    panels.push_back(std::move(panel));
    scheduleNext();
}

void PanelRetirement::scheduleNext()
{
    if (scheduled || panels.empty())
        return;
    scheduled = true;
    QTimer::singleShot(0, this, &PanelRetirement::dismantleNext);
}

void PanelRetirement::dismantleNext()
{
    scheduled = false;
    if (!panels.empty() && !panels.front()->dismantleStep())
        panels.erase(panels.begin());
    scheduleNext();
}

void PanelRetirement::clear()
{
    panels.clear();
}
