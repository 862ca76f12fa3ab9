#pragma once

#include <QVBoxLayout>
#include <QWidget>

#include <cstdint>

// The base of every panel shown right of the left menu while a board is connected; a derived
// panel puts its content into `layout`.
class AbstractRightMenu : public QWidget
{
    Q_OBJECT

public:
    explicit AbstractRightMenu(QWidget* parent = nullptr);

    // For a panel taken off the window (hidden, not yet deleted): from the first call on it builds
    // and sends nothing more; each call may delete a part of its content; true while more
    // remains. A panel small enough to go whole has nothing to take apart.
    virtual bool dismantleStep() { return false; }

public slots:
    // Nothing in the main window calls it; panels that care about the space given to them
    // override it.
    virtual void adjustSize(uint32_t height);

protected:
    QVBoxLayout layout;
};
