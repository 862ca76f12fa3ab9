/*
 * Sets the frame's style sheet to show or hide a red border, skipping the change when the validity
 * already painted is the same.
 */
#include "widgets/EntryFrame.h"

#include <QVariant>
#include <QWidget>

namespace {

const char* const paintedValidity = "entryValid";

} // namespace

void paintEntryFrame(QWidget& frame, bool valid)
{
    const QVariant painted = frame.property(paintedValidity);
    // A dynamic property remembers the last painted validity. On the first call it is absent, so
    // the frame is always styled once.
    if (painted.isValid() && painted.toBool() == valid)
        return;
    frame.setProperty(paintedValidity, valid);
    frame.setStyleSheet(valid ? QStringLiteral("#entryFrame { border: none;}")
                              : QStringLiteral("#entryFrame { border: 1px solid red; border-radius: 10%}"));
}
