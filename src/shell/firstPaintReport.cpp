/*
 * Provides the same benchmark report as firstPaint.cpp's reportFirstPaintOf, with its own watcher.
 * A child object of the window filters the window's events. On the first paint it queues one write
 * of the steady-clock time to standard error, followed by a quit.
 */
#include "firstPaintReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class FirstPaintReport : public QObject
{
public:
    explicit FirstPaintReport(QWidget& window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The `reported` flag stops later paints from queueing more reports. The filter stays
        // installed, so it still sees every later event.
        if (event->type() == QEvent::Paint && !reported) {
            reported = true;
            // Queued: the painted frame is flushed to the screen before the report.
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::fprintf(stderr, "first-paint-ns %lld\n",
                             static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stderr);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported = false;
};

} // namespace

void reportFirstPaintOf(QWidget& window)
{
    // Without the variable no watcher is created and the window's events are left alone.
    if (qEnvironmentVariableIsSet("DEVKIT_REPORT_FIRST_PAINT"))
        new FirstPaintReport(window);
}
