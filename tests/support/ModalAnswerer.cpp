/*
 * Answers message boxes by polling every 20 ms for the active modal QMessageBox. Each box is
 * recorded once, and then the chosen button is pressed, or the box is rejected when that button is
 * missing. waitForBoxes keeps the event loop turning through QTest::qWait, which is what lets the
 * poll timer fire while a test waits.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QtTest>

ModalAnswerer::ModalAnswerer(QMessageBox::StandardButton answer)
    : answer(answer)
{
    connect(&poll, &QTimer::timeout, this, &ModalAnswerer::answerOpenBox);
    poll.start(20);
}

bool ModalAnswerer::waitForBoxes(int count, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (seen.size() < count && !deadline.hasExpired())
        QTest::qWait(20);
    return seen.size() >= count;
}

QStringList ModalAnswerer::texts() const
{
    QStringList result;
    for (const Box& box : seen)
        result << box.text;
    return result;
}

void ModalAnswerer::answerOpenBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The property marks a box already handled, so a box still visible at the next tick is not
    // recorded twice.
    if (!box || !box->isVisible() || box->property("answeredByTest").toBool())
        return;
    box->setProperty("answeredByTest", true);
    Box record{box->icon(), box->windowTitle(), box->text(), box->textFormat(), {}};
    for (QAbstractButton* button : box->buttons())
        record.buttons << box->standardButton(button);
    seen << record;
    if (QAbstractButton* button = box->button(answer))
        button->click();
    else
        box->reject();
}
