#pragma once

#include "FirmwareInfo.h"
#include "firmwareInfoDialogForm.h"

#include <QDialog>
#include <QPixmap>

// "Firmware Information": what the connected board's firmware reports about itself, with a
// notice when it is not one this installation supports.
class FirmwareInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FirmwareInfoDialog(Board::FirmwareInfo info, QWidget* parent = nullptr);
    ~FirmwareInfoDialog() override;

private:
    void createLogos();
    void setupLayout();

    Ui_FirmwareInfoDialog ui;
    Board::FirmwareInfo info;
    QPixmap logo;
    QPixmap warningLogo;
};
