#pragma once

#include "DeviceMeta.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>

class QBoxLayout;
class QPushButton;
class QWidget;
class SyncController;

// The "Sync. All" button of a board: a checkable button that asks for synchronised playback of
// every connected chip and follows what the chips report back.
class SyncWidget : public QObject
{
    Q_OBJECT

public:
    // The button becomes a child of `parent`; so does this object.
    SyncWidget(QVector<Device::Meta> devices, SyncController& controller, QWidget* parent);

    void addButtons(QBoxLayout& layout);
    void setSyncButtonVisibility(bool visible);
    void getConnectedChannel();
    void connectUI();

private slots:
    void syncEnable(bool state);
    void syncEnableWithChannel(bool state);

private:
    const int minimumChannelCount = 2;
    const QString desyncText = QStringLiteral("Desync. All");
    const QString syncText = QStringLiteral("Sync. All");
    QVector<Device::Meta> devices;
    QPushButton* syncButton;
    QByteArray channelIds;
    // The factory that owns the controller may go before the panel that holds this button.
    QPointer<SyncController> controller;
    // Reports of lost synchronisation since the last report of synchronisation. This button's
    // own: another board's button, or this board's at an earlier connection, counts apart.
    uint8_t syncChannelCount = 0;
};
