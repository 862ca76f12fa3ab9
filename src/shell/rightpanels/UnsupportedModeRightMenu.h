#pragma once

#include "AbstractRightMenu.h"

// The right panel of a board whose application mode this program cannot work with: it names
// the mode and points to the mode selector of the left menu.
class UnsupportedModeRightMenu : public AbstractRightMenu
{
public:
    UnsupportedModeRightMenu(QWidget* parent, const char* modeName);

private:
    void initLayout(const char* modeName);
};
