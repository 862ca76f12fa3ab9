/*
 * Stacks a picture scaled to 480 pixels wide, the word-wrapped question and right-aligned Yes and
 * No buttons; Yes accepts the dialog and No rejects it.
 */
#include "dialogs/ImageValidatorDialog.h"

#include <QPixmap>

ImageValidatorDialog::ImageValidatorDialog(QString title, QString imagePath, QString question, QWidget* parent)
    : QDialog(parent)
    , mainLayout(new QVBoxLayout(this))
    , buttonRow(new QHBoxLayout)
{
    setWindowTitle(title);
    setContentsMargins(0, 0, 0, 0);

    // A missing picture leaves the area empty; the question can still be answered.
    const QPixmap pixmap(imagePath);
    if (!pixmap.isNull())
        picture.setPixmap(pixmap.scaledToWidth(pictureWidth, Qt::FastTransformation));
    picture.setContentsMargins(0, 0, 0, 0);

    questionLabel.setText(question);
    questionLabel.setAlignment(Qt::AlignLeft);
    questionLabel.setWordWrap(true);

    yesButton.setMaximumWidth(100);
    noButton.setMaximumWidth(100);
    buttonRow->addStretch(1);
    buttonRow->addWidget(&yesButton);
    buttonRow->addWidget(&noButton);

    mainLayout->addWidget(&picture);
    mainLayout->addSpacing(10);
    mainLayout->addWidget(&questionLabel);
    mainLayout->addSpacing(10);
    mainLayout->addLayout(buttonRow);

    connect(&yesButton, &QPushButton::released, this, &QDialog::accept);
    connect(&noButton, &QPushButton::released, this, &QDialog::reject);
}
