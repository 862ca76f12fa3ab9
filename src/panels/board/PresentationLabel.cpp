/*
 * Builds one slot tile from the device metadata once, at construction: the slot name, the chip ID
 * in upper-case hexadecimal, and a Connected or Not Connected status. These sit in a top row, a
 * chip ID line and a status row. After that only the sync indicator changes, through
 * enableSyncLabel.
 */
#include "board/PresentationLabel.h"

#include "SlotLabel.h"

PresentationLabel::PresentationLabel(Device::Meta device)
    : QWidget(nullptr)
    , device(device)
    , chipIdLabel(QStringLiteral("Chip ID: "))
    , statusTitleLabel(QStringLiteral("Status: "))
{
    setObjectName("PresentationWidget");
    slotLabel.setObjectName("PresentationLabel");
    chipIdLabel.setObjectName("PresentationLabel");
    statusTitleLabel.setObjectName("PresentationLabel");
    statusValueLabel.setObjectName("PresentationStatusLabel");
    syncLabel.setObjectName("SyncLabel");
    // Starts greyed out; only enableSyncLabel turns it on.
    syncLabel.setEnabled(false);

    slotLabel.setText("Slot: " + Device::slotLabel(device.slotIndex));
    if (device.enabled) {
        // For chipId 0x1a2b the label reads "Chip ID: 0x1A2B"; a slot without a chip keeps the
        // bare "Chip ID: " caption.
        chipIdLabel.setText("Chip ID: 0x" + QString::number(device.chipId, 16).toUpper());
        statusValueLabel.setText(QStringLiteral("Connected"));
    } else {
        statusValueLabel.setText(QStringLiteral("Not Connected"));
    }
    // Greyed by the style sheet.
    statusValueLabel.setEnabled(device.enabled);

    topRow.addWidget(&slotLabel);
    topRow.addStretch();
    topRow.addWidget(&syncLabel);
    statusRow.addWidget(&statusTitleLabel, 0, Qt::AlignLeft);
    statusRow.addWidget(&statusValueLabel, 0, Qt::AlignLeft);
    tileLayout.setSpacing(0);
    tileLayout.addLayout(&topRow);
    tileLayout.addWidget(&chipIdLabel);
    tileLayout.addLayout(&statusRow);
    setLayout(&tileLayout);
}

void PresentationLabel::enableSyncLabel(bool enable)
{
    syncLabel.setEnabled(enable);
}
