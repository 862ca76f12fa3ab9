#pragma once

#include "StatusInfoType.h"

#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <map>

class QGroupBox;

// The column of IC status boxes: one box per condition the board reports, appended as
// conditions arise, removed when they end and all destroyed on reset. The column scrolls when
// the boxes do not fit, so that every box stays readable however many are raised.
class StatusWidget : public QWidget
{
public:
    using InfoType = StatusInfoType;

    explicit StatusWidget(QWidget* parent = nullptr);
    ~StatusWidget() override;

    // Appends a box (1: error, any other value: warning) and, when `index` is not null,
    // stores its index there. Indexes count the boxes added since the last reset, removed
    // ones included, so an index names one box until the next reset.
    // Shares only its name with QWidget's show-event handler.
    void showEvent(InfoType type, const QString& text, unsigned int* index);
    // Removes the box at `index`; an index no box has (any more) is ignored.
    void clearEvent(unsigned int index);
    // Destroys every box; indexes start again at 0.
    void reset();

    // As tall as the boxes, so that a few of them show without a scroll bar.
    QSize sizeHint() const override;
    // One box: enough to read it when the boxes must scroll.
    QSize minimumSizeHint() const override;

private:
    QVBoxLayout frameLayout;
    QScrollArea scrollArea;
    QWidget* column; // owned by the scroll area
    QVBoxLayout* columnLayout;
    std::map<unsigned int, QGroupBox*> boxes;
    unsigned int boxesAdded = 0;
};
