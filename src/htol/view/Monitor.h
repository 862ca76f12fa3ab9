#pragma once

#include "AbstractRightMenu.h"
#include "status/HtolController.h"

#include <cstdint>

namespace Communication {
class Stack;
}

namespace Htol {

class HtolView;

// The HTOL monitor as a right panel for a board connected on `stack`, which must outlive the
// panel. A host shows it as it shows the other right panels and deletes it when the board
// disconnects.
class Monitor : public AbstractRightMenu
{
public:
    Monitor(Communication::Stack& stack, QWidget* parent = nullptr);

    HtolView* view() const { return htolView; }

    // Fixes the view's height to `height` pixels.
    void adjustSize(uint32_t height) override;

private:
    HtolController controller;
    HtolView* htolView;
};

} // namespace Htol
