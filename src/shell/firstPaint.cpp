/*
 * Implements afterFirstPaint with a watcher object that is a child of the widget and filters its
 * events. On the first paint it stops filtering and queues the work on a zero-delay timer. When
 * the timer fires it runs the work once and then deletes itself. If the widget is destroyed before
 * it is painted, the watcher goes with it and the work never runs.
 */
#include "firstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <utility>

namespace {

class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget& widget, std::function<void()> work)
        : QObject(&widget)
        , work(std::move(work))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && work) {
            watched->removeEventFilter(this);
            // Queued: the painted frame is flushed to the screen first.
            QTimer::singleShot(0, this, [this] {
                // exchange empties `work` before calling it, so the test in the filter fails for
                // any later paint.
                std::exchange(work, nullptr)();
                // deleteLater is used because the timer callback is still running inside this
                // object.
                deleteLater();
            });
        }
        // The event is passed on unchanged, so the paint itself still happens.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> work;
};

} // namespace

void afterFirstPaint(QWidget& widget, std::function<void()> work)
{
    new FirstPaintWatch(widget, std::move(work));
}

void reportFirstPaintOf(QWidget& window)
{
    if (!qEnvironmentVariableIsSet("DEVKIT_REPORT_FIRST_PAINT"))
        return;
    afterFirstPaint(window, [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // The value counts nanoseconds from the steady clock's epoch, so it compares only with
        // other steady-clock readings. %lld matches the cast to long long.
        std::fprintf(stderr, "first-paint-ns %lld\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stderr);
        // Quitting here ends app.exec() in main.
        QCoreApplication::quit();
    });
}
