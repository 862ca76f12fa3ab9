#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers every message box that opens while it lives, the way a user would: it notes the box's
// icon, title and text and presses the chosen button (or closes the box when that button is not
// offered). Tests never leave a modal box to time out.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Box {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        Qt::TextFormat textFormat;
        QList<QMessageBox::StandardButton> buttons;
    };

    explicit ModalAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);

    void answerWith(QMessageBox::StandardButton answer) { this->answer = answer; }
    // Runs the event loop until `count` boxes have been answered in all.
    bool waitForBoxes(int count, int timeoutMs = 5000);
    const QList<Box>& boxes() const { return seen; }
    QStringList texts() const;

private slots:
    void answerOpenBox();

private:
    QMessageBox::StandardButton answer;
    QTimer poll;
    QList<Box> seen;
};
