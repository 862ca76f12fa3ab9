#pragma once

#include "DeviceMeta.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVector>

class MemoryController;
class QBoxLayout;
class QPushButton;
class QWidget;

// The three configuration-memory buttons of a board: "Save in memory", "Load from memory" and
// "Factory Reset". Each acts at once when released, without asking: the board's own tools
// send the same commands the same way.
class MemoryWidget : public QObject
{
    Q_OBJECT

public:
    // The buttons become children of `parent`; so does this object.
    MemoryWidget(const QVector<Device::Meta>& devices, MemoryController& controller, QWidget* parent);

    // Save, load, reset, in this order.
    void addButtons(QBoxLayout& layout);
    void setSaveButtonVisibility(bool visible);
    void setLoadButtonVisibility(bool visible);
    void setResetButtonVisibility(bool visible);
    void getConnectedChannel();
    void connectUI();

private:
    QVector<Device::Meta> devices;
    QPushButton* saveButton;
    QPushButton* loadButton;
    QPushButton* resetButton;
    QByteArray channelIds;
    // The factory that owns the controller may go before the panel that holds these buttons.
    QPointer<MemoryController> controller;
};
