#include "installationProblem.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace {

void queueApplicationQuit()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

std::function<void()>& quitRequest()
{
    static std::function<void()> handler = queueApplicationQuit;
    return handler;
}

// Callers such as the port list's refresh timer keep asking while the application winds down;
// one box is enough.
bool& alreadyReported()
{
    static bool reported = false;
    return reported;
}

} // namespace

void reportInstallationProblem(const QString& message)
{
    if (alreadyReported())
        return;
    alreadyReported() = true;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    if (quitRequest())
        quitRequest()();
}

void setQuitRequestHandler(std::function<void()> handler)
{
    quitRequest() = handler ? std::move(handler) : std::function<void()>(queueApplicationQuit);
    alreadyReported() = false;
}
