#pragma once

#include "RegisterMeta.h"

#include <QFormLayout>
#include <QLabel>
#include <QMutex>
#include <QVBoxLayout>
#include <QWidget>

namespace Tabs {

// The box beside the register list that tells what the last bit field clicked is: its name,
// default, length, range and help text.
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
    QLabel descriptionValueLabel;
    QMutex mutex;
};

} // namespace Tabs
