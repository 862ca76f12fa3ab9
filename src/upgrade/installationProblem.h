#pragma once

#include <QString>

#include <functional>

// An outside program or file that the installation should have brought is missing: the user
// is told once, in a critical "Error" box, and the application quits. The quit is queued, so it
// takes effect even when the problem is found before the event loop runs.
void reportInstallationProblem(const QString& message);

// Replaces how the quit is requested (tests observe it instead of ending the run) and allows
// the box to be shown again.
void setQuitRequestHandler(std::function<void()> handler);
