#pragma once

#include <functional>

class QWidget;

// Runs `work` once, from the event loop, right after `widget` has first been painted (and the
// frame handed to the screen): start-up work that the first sight of the window need not wait
// for goes here.
void afterFirstPaint(QWidget& widget, std::function<void()> work);

// For start-up benchmarks: when the environment variable DEVKIT_REPORT_FIRST_PAINT is set, the
// moment `window` has first been painted is written to standard error as
// "first-paint-ns <steady clock in ns>" and the event loop ends. Without the variable it does
// nothing.
void reportFirstPaintOf(QWidget& window);
