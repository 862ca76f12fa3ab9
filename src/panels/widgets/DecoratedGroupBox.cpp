/*
 * Holds an image and its placement for a group box; every setter stores the value and asks for a
 * repaint. paintEvent builds a fresh decorated option and paints it with a local CustomStyle, not
 * the widget's own style.
 */
#include "widgets/DecoratedGroupBox.h"

#include "widgets/CustomStyle.h"
#include "widgets/StyleOptionDecoratedGroupBox.h"

#include <QPainter>

DecoratedGroupBox::DecoratedGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
}

void DecoratedGroupBox::setPixmap(const QPixmap& pixmap)
{
    image = pixmap;
    update();
}

void DecoratedGroupBox::setOffset(int offset)
{
    imageOffset = offset;
    update();
}

void DecoratedGroupBox::setLeftSpace(int space)
{
    spaceLeft = space;
    update();
}

void DecoratedGroupBox::setRightSpace(int space)
{
    spaceRight = space;
    update();
}

void DecoratedGroupBox::setSpaces(int left, int right)
{
    // This makes two update calls; Qt merges pending updates into a single paint.
    setLeftSpace(left);
    setRightSpace(right);
}

void DecoratedGroupBox::paintEvent(QPaintEvent*)
{
    CustomStyle style;
    QPainter painter(this);
    StyleOptionDecoratedGroupBox option;
    // The group-box fields are filled first, so the image fields set afterwards are not
    // overwritten.
    initStyleOption(&option);
    option.pixmap = image;
    option.offset = imageOffset;
    option.leftSpace = spaceLeft;
    option.rightSpace = spaceRight;
    // This is set after initStyleOption, replacing whatever features it chose.
    option.features = QStyleOptionFrame::Rounded;
    style.drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}
