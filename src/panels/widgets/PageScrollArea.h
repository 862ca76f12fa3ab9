#pragma once

class QScrollArea;
class QWidget;

// A page whose content is taller than a maximised window on a small screen leaves it: the
// content scrolls there in place of being squeezed until its rows overlap. Frameless, named
// "ScrollArea" for the style sheet, and see-through, so the page's own background shows around
// the content. The area takes the content as its widget.
QScrollArea* createPageScrollArea(QWidget* content);
