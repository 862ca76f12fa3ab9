/*
 * Names the base right-hand panel for the style sheets, lets it grow both ways, and leaves
 * adjustSize empty.
 */
#include "AbstractRightMenu.h"

AbstractRightMenu::AbstractRightMenu(QWidget* parent)
    : QWidget(parent)
    , layout(this)
{
    setObjectName("RightMenu");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void AbstractRightMenu::adjustSize(uint32_t)
{
}
