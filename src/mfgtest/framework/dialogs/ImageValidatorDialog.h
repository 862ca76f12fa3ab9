#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The operator's yes/no answer about what only a person can see, with a picture (480 pixels
// wide) above the question. exec() gives Accepted for "Yes", Rejected for "No" or closing.
class ImageValidatorDialog : public QDialog
{
public:
    ImageValidatorDialog(QString title, QString imagePath, QString question, QWidget* parent = nullptr);

    static constexpr int pictureWidth = 480;

private:
    QVBoxLayout* mainLayout;
    QHBoxLayout* buttonRow;
    QLabel picture;
    QLabel questionLabel;
    QPushButton yesButton{QStringLiteral("Yes")};
    QPushButton noButton{QStringLiteral("No")};
};
