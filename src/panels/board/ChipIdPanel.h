#pragma once

#include "DeviceMeta.h"

#include <QByteArray>
#include <QFrame>
#include <QHBoxLayout>
#include <QMap>
#include <QSet>
#include <QVBoxLayout>
#include <QVector>

#include <cstdint>

class MemoryController;
class MemoryWidget;
class PresentationLabel;
class QScrollArea;
class SyncController;
class SyncWidget;

// The strip at the top of a Haptic board's panel: one tile per slot of the board and, on the
// right, the board-wide buttons that the caller asks for.
class ChipIdPanel : public QFrame
{
    Q_OBJECT

public:
    enum Buttons : uint8_t { sync = 0, load = 1, save = 2, reset = 3 };

    // A null controller leaves its buttons out; a button not listed is built but hidden.
    ChipIdPanel(SyncController* syncController, MemoryController* memoryController,
                const QVector<Device::Meta>& devices, const QVector<Buttons>& buttons, QFrame* parent);

    // The tiles of the slots a sync request names light up (or go dark) with the request.
    void connectWithSync(SyncController& controller);
    // For a panel taken off the window: it builds no more tiles and no longer follows the
    // board-wide controllers.
    void retire();

private slots:
    void enableAllSyncLabel(bool enable, const QByteArray& channelIdList);

private:
    void addTile(const Device::Meta& device);
    QScrollArea* createTileRow();

    QVector<Device::Meta> devices;
    QMap<unsigned char, PresentationLabel*> tiles;
    // The slots whose tiles show synchronised playback, also for tiles built later.
    QSet<unsigned char> syncedSlots;
    QHBoxLayout panelLayout;
    QHBoxLayout tileLayout;
    QVBoxLayout buttonColumn;
    SyncWidget* syncWidget = nullptr;
    MemoryWidget* memoryWidget = nullptr;
    SyncController* syncController = nullptr;
    bool retired = false;
};
