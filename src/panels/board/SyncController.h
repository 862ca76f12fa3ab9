#pragma once

#include <QByteArray>
#include <QObject>

namespace Communication {
class Stack;
}

// Board-wide synchronised playback: turns the "Sync. All" request into Enable-Sync on the
// board's stack and relays the chips' reported sync state to the sync button.
class SyncController : public QObject
{
    Q_OBJECT

public:
    explicit SyncController(Communication::Stack& stack);

    // Sends Enable-Sync for the slots of `ids` (the first one leads), then tells every listener
    // at once, without waiting for the board's answer.
    void enableSync(bool on, QByteArray ids);

public slots:
    // A slot's playback controller reported whether the board plays it synchronised.
    void setSyncButton(bool state);

signals:
    void syncToggled(bool enableSync, QByteArray channelIdList);
    void activateSync(bool state);

private:
    Communication::Stack& stack;
};
