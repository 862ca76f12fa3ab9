#include "StatusWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr int iconTextGap = 5;

QGroupBox* createBox(StatusWidget::InfoType type, const QString& text)
{
    auto* box = new QGroupBox;
    auto* boxLayout = new QHBoxLayout(box);
    auto* iconLabel = new QLabel;
    // The text comes from the board: never let it be read as markup.
    auto* textLabel = new QLabel;
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setText(text);
    textLabel->setWordWrap(true);

    const bool isError = type == STATUS_INFO_ERROR;
    iconLabel->setPixmap(QPixmap(isError ? QStringLiteral("styles/Danger.png") : QStringLiteral("styles/Warning.png")));
    box->setObjectName(isError ? QStringLiteral("StatusErrorGroupBox") : QStringLiteral("StatusWarningGroupBox"));

    boxLayout->addWidget(iconLabel);
    boxLayout->addSpacing(iconTextGap);
    boxLayout->addWidget(textLabel, 0, Qt::AlignLeft);
    boxLayout->addStretch(1);
    return box;
}

} // namespace

StatusWidget::StatusWidget(QWidget* parent)
    : QWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setLayout(&column);
}

StatusWidget::~StatusWidget()
{
    reset();
}

void StatusWidget::showEvent(InfoType type, const QString& text, unsigned int* index)
{
    column.addWidget(createBox(type, text));
    if (index)
        *index = static_cast<unsigned int>(column.count() - 1);
}

void StatusWidget::clearEvent(unsigned int index)
{
    if (index < static_cast<unsigned int>(column.count()))
        column.itemAt(static_cast<int>(index))->widget()->hide();
}

void StatusWidget::reset()
{
    for (int at = column.count() - 1; at >= 0; --at) {
        QLayoutItem* item = column.takeAt(at);
        delete item->widget();
        delete item;
    }
}
