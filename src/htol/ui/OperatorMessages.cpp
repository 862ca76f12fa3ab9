/*
 * Modal operator prompts built on QMessageBox; each blocks in its own event loop until the
 * operator answers.
 */
#include "ui/OperatorMessages.h"

#include <QMessageBox>

bool askYesNo(const QString& question)
{
    QMessageBox box;
    box.setText(question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void tellOperator(const QString& notice)
{
    QMessageBox box;
    box.setText(notice);
    box.exec();
}
