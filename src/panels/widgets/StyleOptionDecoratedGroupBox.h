#pragma once

#include <QPixmap>
#include <QStyleOptionGroupBox>

// A group-box option that also carries the image of a decorated group box and where to put it.
class StyleOptionDecoratedGroupBox : public QStyleOptionGroupBox
{
public:
    // Set in `version` so that the decorating style can tell this option from a plain group-box
    // option (style options have no run-time type); still at least the group-box version, so
    // the common style's own group-box code takes it as one.
    enum StyleOptionVersion { Version = QStyleOptionGroupBox::Version | 0x4400 };

    StyleOptionDecoratedGroupBox() { version = Version; }

    QPixmap pixmap;
    int offset = 0;
    int leftSpace = 0;
    int rightSpace = 0;
};
