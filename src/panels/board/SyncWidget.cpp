/*
 * Ties a checkable sync button to a SyncController. The user's toggle sends Enable-Sync for the
 * board's connected slots, and the chips' reported sync state checks or unchecks the button. The
 * slot id list is gathered once, at construction. The button stays disabled with fewer than two
 * connected slots.
 */
#include "board/SyncWidget.h"

#include "board/ChannelIdList.h"
#include "board/SyncController.h"

#include <QBoxLayout>
#include <QPushButton>

SyncWidget::SyncWidget(QVector<Device::Meta> devices, SyncController& controller, QWidget* parent)
    : QObject(parent)
    , devices(std::move(devices))
    , syncButton(new QPushButton(syncText, parent))
    , controller(&controller)
{
    getConnectedChannel();
    syncButton->setEnabled(channelIds.size() >= minimumChannelCount);
    syncButton->setCheckable(true);
    syncButton->setChecked(false);
    syncButton->setObjectName("SyncButton");
    connectUI();
}

void SyncWidget::addButtons(QBoxLayout& layout)
{
    layout.addWidget(syncButton, 0);
}

void SyncWidget::setSyncButtonVisibility(bool visible)
{
    syncButton->setVisible(visible);
}

void SyncWidget::getConnectedChannel()
{
    channelIds = channelIdList(devices);
}

void SyncWidget::connectUI()
{
    connect(syncButton, &QPushButton::toggled, this, &SyncWidget::syncEnable);
    connect(controller, &SyncController::activateSync, this, &SyncWidget::syncEnableWithChannel);
}

void SyncWidget::syncEnable(bool state)
{
    syncButton->setText(state ? desyncText : syncText);
    // A report that changes the button's checked state also arrives here through toggled and so
    // sends Enable-Sync too. Once the controller has been destroyed, only the text changes.
    if (channelIds.size() >= minimumChannelCount && controller)
        controller->enableSync(state, channelIds);
}

void SyncWidget::syncEnableWithChannel(bool state)
{
    // One synchronised slot makes the board synchronised; only as many reports of lost
    // synchronisation as there are connected slots make it free again.
    if (state) {
        syncButton->setChecked(true);
        syncChannelCount = 0;
        return;
    }
    ++syncChannelCount;
    // With three connected slots, three lost reports in a row uncheck the button; a sync report in
    // between starts the count again from zero.
    if (syncChannelCount == channelIds.size()) {
        syncButton->setChecked(false);
        syncChannelCount = 0;
    }
}
