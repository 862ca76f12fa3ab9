#pragma once

#include <QByteArray>
#include <QObject>

namespace Communication {
class Stack;
}

// The board's configuration memory: save the current configuration, load it back or reset it
// to the factory one. After a load every listener reads its configuration from the board again.
class MemoryController : public QObject
{
    Q_OBJECT

public:
    explicit MemoryController(Communication::Stack& stack);

    // Save-Config; the ids are not sent: the board saves every slot.
    void saveConfig(const QByteArray& ids);
    // Load-Config, then loadConfigToggled at once, so the read-backs queue behind it.
    void loadConfig(const QByteArray& ids);
    // Reset-Config, then a load: the panels show the factory configuration.
    void resetConfig(const QByteArray& ids);

signals:
    // Declared for listeners of a save; nothing emits it, the board confirms nothing.
    void saveConfigToggled(QByteArray channelIdList);
    void loadConfigToggled(QByteArray channelIdList);

private:
    Communication::Stack& stack;
};
