/*
 * Creates the save, load and factory-reset buttons for a board and turns their releases into
 * MemoryController calls. The object is a QObject rather than a widget: the buttons are children
 * of the parent passed in, the caller places them with addButtons, and it hides the ones it does
 * not want. The enabled slot ids are collected once here and sent with every call.
 */
#include "board/MemoryWidget.h"

#include "board/ChannelIdList.h"
#include "board/MemoryController.h"

#include <QBoxLayout>
#include <QPushButton>

MemoryWidget::MemoryWidget(const QVector<Device::Meta>& devices, MemoryController& controller, QWidget* parent)
    : QObject(parent)
    , devices(devices)
    , saveButton(new QPushButton(QStringLiteral("Save in memory"), parent))
    , loadButton(new QPushButton(QStringLiteral("Load from memory"), parent))
    , resetButton(new QPushButton(QStringLiteral("Factory Reset"), parent))
    , controller(&controller)
{
    // Collected before any button exists, so every press sends the same ids.
    getConnectedChannel();
    saveButton->setObjectName("MemoryPushButton");
    loadButton->setObjectName("MemoryPushButton");
    // A distinct object name lets a style sheet address the reset button apart from the other two.
    resetButton->setObjectName("MemoryResetPushButton");
    connectUI();
}

void MemoryWidget::addButtons(QBoxLayout& layout)
{
    layout.addWidget(saveButton, 0);
    layout.addWidget(loadButton, 0);
    layout.addWidget(resetButton, 0);
}

void MemoryWidget::setSaveButtonVisibility(bool visible)
{
    saveButton->setVisible(visible);
}

void MemoryWidget::setLoadButtonVisibility(bool visible)
{
    loadButton->setVisible(visible);
}

void MemoryWidget::setResetButtonVisibility(bool visible)
{
    resetButton->setVisible(visible);
}

void MemoryWidget::getConnectedChannel()
{
    channelIds = channelIdList(devices);
}

void MemoryWidget::connectUI()
{
    // The buttons' context is this object: a press after the controller has gone reaches
    // nothing.
    connect(saveButton, &QPushButton::released, this, [this] {
        if (controller)
            controller->saveConfig(channelIds);
    });
    connect(loadButton, &QPushButton::released, this, [this] {
        if (controller)
            controller->loadConfig(channelIds);
    });
    connect(resetButton, &QPushButton::released, this, [this] {
        if (controller)
            controller->resetConfig(channelIds);
    });
}
