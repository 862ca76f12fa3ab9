#pragma once

#include "DeviceMeta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

// One slot tile of the chip panel: slot label, chip ID, whether a chip is connected, and the
// sync indicator. It shows the board as it was at connection time.
class PresentationLabel : public QWidget
{
public:
    explicit PresentationLabel(Device::Meta device);

    void enableSyncLabel(bool enable);

private:
    Device::Meta device;
    QVBoxLayout tileLayout;
    QHBoxLayout statusRow;
    QHBoxLayout topRow;
    QLabel slotLabel;
    QLabel chipIdLabel;
    QLabel statusTitleLabel;
    QLabel statusValueLabel;
    QLabel syncLabel;
};
