#pragma once

#include "StatusInfoType.h"

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

// The column of IC status boxes: one box per condition the board reports, appended as
// conditions arise, hidden when they end and all destroyed on reset.
class StatusWidget : public QWidget
{
public:
    using InfoType = StatusInfoType;

    explicit StatusWidget(QWidget* parent = nullptr);
    ~StatusWidget() override;

    // Appends a box (1: error, any other value: warning) and, when `index` is not null,
    // stores its index there. Indexes count the boxes added since the last reset, hidden
    // ones included, so an index names one box until the next reset.
    // Shares only its name with QWidget's show-event handler.
    void showEvent(InfoType type, const QString& text, unsigned int* index);
    // Hides the box at `index`; an index no box has is ignored.
    void clearEvent(unsigned int index);
    // Destroys every box; indexes start again at 0.
    void reset();

private:
    QVBoxLayout column;
};
