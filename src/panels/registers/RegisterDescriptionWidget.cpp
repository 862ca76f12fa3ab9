#include "registers/RegisterDescriptionWidget.h"

#include <QMutexLocker>
#include <QSpacerItem>

#include <cmath>

namespace Tabs {
namespace {

// The width that wrapped help text asks for, about 80 characters, asked for whatever the text:
// the box keeps one width (within the room the view gives it) from one field to the next.
constexpr int textWidth = 500;

} // namespace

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
    descriptionValueLabel.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    descriptionArea.setFrameShape(QFrame::NoFrame);
    descriptionArea.setWidgetResizable(true);
    descriptionArea.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    descriptionArea.setWidget(&descriptionValueLabel);
    // The box's page shows through: the area would paint its own behind the text.
    descriptionArea.viewport()->setAutoFillBackground(false);
    descriptionValueLabel.setAutoFillBackground(false);
    // The text's length must not reach the tab's layout: the area takes what room is left.
    descriptionArea.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);

    formLayout.addRow(&nameTitleLabel, &nameValueLabel);
    formLayout.addRow(&defaultTitleLabel, &defaultValueLabel);
    formLayout.addRow(&lengthTitleLabel, &lengthValueLabel);
    formLayout.addRow(&minTitleLabel, &minValueLabel);
    formLayout.addRow(&maxTitleLabel, &maxValueLabel);
    formLayout.addRow(&descriptionTitleLabel);

    mainLayout.addLayout(&formLayout);
    mainLayout.addWidget(&descriptionArea, 100);
    mainLayout.addSpacerItem(new QSpacerItem(textWidth, 0, QSizePolicy::Preferred, QSizePolicy::Fixed));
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
