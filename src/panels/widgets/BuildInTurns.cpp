/*
 * Spreads a run of build calls over turns of the event loop; each call handles one batch and
 * schedules the rest.
 */
#include "widgets/BuildInTurns.h"

#include <QTimer>

#include <algorithm>

void buildInTurns(QObject* context, int first, int count, int perTurn, const std::function<void(int)>& build)
{
    // A perTurn below 1 counts as 1, so every turn makes progress. Example: first 0, count 10,
    // perTurn 4 builds 0 to 3.
    const int end = std::min(count, first + std::max(perTurn, 1));
    for (int index = first; index < end; ++index)
        build(index);
    if (end < count)
        QTimer::singleShot(0, context, [=] { buildInTurns(context, end, count, perTurn, build); });
}
