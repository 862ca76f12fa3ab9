#pragma once

#include <QObject>

#include <functional>

// Calls build(index) for every index from `first` to count - 1: `perTurn` of them at once, the
// next `perTurn` in each later turn of the event loop, for as long as `context` lives. The widgets
// of a board that claims hundreds of chips then never hold the window for long, while a real
// board's few are all there at once.
void buildInTurns(QObject* context, int first, int count, int perTurn, const std::function<void(int)>& build);
