#pragma once

class QWidget;

// For start-up benchmarks: when the environment variable DEVKIT_REPORT_FIRST_PAINT is set, the
// moment `window` has first been painted is written to standard error as
// "first-paint-ns <steady clock in ns>" and the event loop ends. Without the variable it does
// nothing.
void reportFirstPaintOf(QWidget& window);
