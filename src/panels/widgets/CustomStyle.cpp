/*
 * Paints a group box whose option carries an image. It draws the frame first, then the title
 * shifted right past the image area, then the image itself on a window-coloured fill. Any other
 * option goes straight to QCommonStyle. All positions come from the proxy style's own group-box
 * sub-control rectangles.
 */
#include "widgets/CustomStyle.h"

#include "widgets/StyleOptionDecoratedGroupBox.h"

#include <QPainter>

namespace {

// Where the image goes, left of the title; empty when there is no image.
QRect imageArea(const StyleOptionDecoratedGroupBox& box)
{
    // A null pixmap gives a null rectangle, and that is what later tells the painter to skip both
    // the title shift and the image.
    if (box.pixmap.isNull())
        return QRect();
    // Example: offset 5, spaces 3 and 3, a 16 x 16 pixmap gives QRect(5, 0, 22, 16).
    return QRect(box.offset, 0, box.leftSpace + box.pixmap.width() + box.rightSpace, box.pixmap.height());
}

} // namespace

void CustomStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const auto* groupBox = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    // A plain group-box option lacks the extra fields, so only the special version value lets it
    // through to the decorated path.
    if (!groupBox || groupBox->version != StyleOptionDecoratedGroupBox::Version) {
        QCommonStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The version check above is what allows this downcast from the group-box option.
    const auto& box = static_cast<const StyleOptionDecoratedGroupBox&>(*groupBox);

    const QRect image = imageArea(box);
    QRect titleRect = proxy()->subControlRect(CC_GroupBox, &box, SC_GroupBoxLabel, widget);
    const QRect checkBoxRect = proxy()->subControlRect(CC_GroupBox, &box, SC_GroupBoxCheckBox, widget);
    // Example: offset 5 and a 22-pixel-wide area shift the title 27 pixels. The check-box
    // rectangle is not shifted.
    titleRect.translate(image.isNull() ? 0 : box.offset + image.width(), 0);

    if (box.subControls & SC_GroupBoxFrame) {
        QStyleOptionFrame frame;
        // This copies the base option fields (state, palette, direction and so on); rect is
        // replaced below by the frame's own rectangle.
        frame.QStyleOption::operator=(box);
        frame.features = box.features;
        frame.lineWidth = box.lineWidth;
        frame.midLineWidth = box.midLineWidth;
        frame.rect = proxy()->subControlRect(CC_GroupBox, &box, SC_GroupBoxFrame, widget);
        painter->save();
        QRegion clip(box.rect);
        if (!box.text.isEmpty()) {
            QRect title = titleRect;
            if (box.subControls & SC_GroupBoxCheckBox) {
                const bool leftToRight = box.direction == Qt::LeftToRight;
                // With a check box, the cut-out spans from the check box to the shifted title,
                // plus 4 pixels on the check box's side.
                title = checkBoxRect.united(titleRect).adjusted(leftToRight ? -4 : 0, 0, leftToRight ? 0 : 4, 0);
            }
            // Cutting the title out of the clip keeps the frame line from striking through the
            // text.
            clip -= title;
        }
        // The image area stays inside the clip: the image's fill covers the frame line there.
        painter->setClipRegion(clip);
        proxy()->drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
        painter->restore();
    }

    if ((box.subControls & SC_GroupBoxLabel) && !box.text.isEmpty()) {
        const QColor textColor = box.textColor;
        // A valid custom colour is set as the pen. Otherwise drawItemText paints with the
        // palette's WindowText role.
        if (textColor.isValid())
            painter->setPen(textColor);
        int alignment = int(box.textAlignment);
        if (!proxy()->styleHint(SH_UnderlineShortcut, &box, widget))
            alignment |= Qt::TextHideMnemonic;
        proxy()->drawItemText(painter, titleRect, Qt::TextShowMnemonic | Qt::AlignHCenter | alignment, box.palette,
                              box.state & State_Enabled, box.text,
                              textColor.isValid() ? QPalette::NoRole : QPalette::WindowText);
        if (box.state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(box);
            focus.rect = titleRect;
            proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    if (!image.isNull()) {
        painter->fillRect(image, box.palette.window());
        // The pixmap is centred in its area. Example: an area 22 wide with a 16-wide pixmap starts
        // it 3 pixels in.
        const QRect centred(QPoint(image.x() + (image.width() - box.pixmap.width()) / 2,
                                   image.y() + (image.height() - box.pixmap.height()) / 2),
                            box.pixmap.size());
        // The image is drawn last so it sits above both the frame and the title.
        painter->drawPixmap(centred, box.pixmap);
    }
}
