/*
 * Wraps page content in a frameless, transparent, resizable scroll area.
 */
#include "widgets/PageScrollArea.h"

#include <QScrollArea>

QScrollArea* createPageScrollArea(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setObjectName("ScrollArea");
    area->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the content stretch to the viewport and scroll only once it is
    // larger.
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    return area;
}
