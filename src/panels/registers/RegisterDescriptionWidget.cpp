#include "registers/RegisterDescriptionWidget.h"

#include <QMutexLocker>

#include <cmath>

namespace Tabs {

RegisterDescriptionWidget::RegisterDescriptionWidget()
    : mainLayout(this)
    , nameTitleLabel("Name: ")
    , defaultTitleLabel("Default Value: ")
    , lengthTitleLabel("Length: ")
    , minTitleLabel("Min: ")
    , maxTitleLabel("Max: ")
    , descriptionTitleLabel("Description: ")
{
    for (QLabel* title : {&nameTitleLabel, &defaultTitleLabel, &lengthTitleLabel, &minTitleLabel, &maxTitleLabel,
                          &descriptionTitleLabel})
        title->setObjectName("RegisterDescriptionTitle");
    for (QLabel* value : {&nameValueLabel, &defaultValueLabel, &lengthValueLabel, &minValueLabel, &maxValueLabel,
                          &descriptionValueLabel})
        value->setObjectName("RegisterDescriptionText");

    setContentsMargins(0, 10, 0, 0);
    descriptionValueLabel.setWordWrap(true);

    formLayout.addRow(&nameTitleLabel, &nameValueLabel);
    formLayout.addRow(&defaultTitleLabel, &defaultValueLabel);
    formLayout.addRow(&lengthTitleLabel, &lengthValueLabel);
    formLayout.addRow(&minTitleLabel, &minValueLabel);
    formLayout.addRow(&maxTitleLabel, &maxValueLabel);
    formLayout.addRow(&descriptionTitleLabel);

    mainLayout.addLayout(&formLayout);
    mainLayout.addWidget(&descriptionValueLabel);
    mainLayout.addStretch(100);
}

void RegisterDescriptionWidget::setDescription(Register::Field field)
{
    QMutexLocker lock(&mutex);
    const auto largest = static_cast<qulonglong>(std::pow(2.0, field.length) - 1.0);
    nameValueLabel.setText(field.name);
    defaultValueLabel.setText("0x" + QString::number(field.defaultValue, 16));
    lengthValueLabel.setText("0x" + QString::number(field.length, 16));
    minValueLabel.setText("0x0");
    maxValueLabel.setText("0x" + QString::number(largest, 16));
    descriptionValueLabel.setText(field.description);
}

} // namespace Tabs
