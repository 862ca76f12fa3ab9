#pragma once

#include "RegisterMeta.h"

#include <QFormLayout>
#include <QLabel>
#include <QMutex>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace Tabs {

// The box beside the register list that tells what the last bit field clicked is: its name,
// default, length, range and help text. However long the help text, the box keeps the height the
// tab gives it, so that showing a field moves nothing else; a text longer than the box scrolls.
class RegisterDescriptionWidget : public QWidget
{
public:
    RegisterDescriptionWidget();

    void setDescription(Register::Field field);

private:
    QVBoxLayout mainLayout;
    QFormLayout formLayout;
    QLabel nameTitleLabel;
    QLabel nameValueLabel;
    QLabel defaultTitleLabel;
    QLabel defaultValueLabel;
    QLabel lengthTitleLabel;
    QLabel lengthValueLabel;
    QLabel minTitleLabel;
    QLabel minValueLabel;
    QLabel maxTitleLabel;
    QLabel maxValueLabel;
    QLabel descriptionTitleLabel;
    // Declared before the text it scrolls: the text goes first, and the area does not delete it.
    QScrollArea descriptionArea;
    QLabel descriptionValueLabel;
    QMutex mutex;
};

} // namespace Tabs
