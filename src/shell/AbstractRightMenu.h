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

public slots:
    // Nothing in the main window calls it; panels that care about the space given to them
    // override it.
    virtual void adjustSize(uint32_t height);

protected:
    QVBoxLayout layout;
};
