/*
 * Hosts an HtolView in a right panel. The controller member, declared before htolView, is built
 * first so the view can be handed it.
 */
#include "view/Monitor.h"

#include "view/HtolView.h"

#include <algorithm>

namespace Htol {

Monitor::Monitor(Communication::Stack& stack, QWidget* parent)
    : AbstractRightMenu(parent)
    , controller(stack)
    , htolView(new HtolView(stack, controller))
{
    layout.setContentsMargins(0, 0, 0, 0);
    layout.addWidget(htolView);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void Monitor::adjustSize(uint32_t height)
{
    // Capped at QWIDGETSIZE_MAX before the cast, so a huge height cannot turn negative as an int;
    // equal minimum and maximum pin the height.
    const int pixels = static_cast<int>(std::min<uint32_t>(height, QWIDGETSIZE_MAX));
    htolView->setMinimumHeight(pixels);
    htolView->setMaximumHeight(pixels);
}

} // namespace Htol
