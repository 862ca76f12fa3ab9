/*
 * Raw pointers to each layout, spacer and widget of the firmware information dialog. setupUi
 * assigns them; until it runs they are uninitialized and must not be read. retranslateUi sets the
 * visible texts, and the two private helpers build the notice and the field rows for setupUi.
 */
#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>

// The widgets of the firmware information dialog. The dialog owns them through Qt parenthood;
// these pointers only reach them.
class Ui_FirmwareInfoDialog
{
public:
    // The dialog's top-level layout: gridLayout_main sits inside it, and gridLayout_3 inside that.
    QGridLayout* gridLayout;
    QGridLayout* gridLayout_main;
    QGridLayout* gridLayout_3;
    QLabel* label_tamrelLogo;
    QWidget* widget_customFirmware;
    QHBoxLayout* horizontalLayout_2;
    QSpacerItem* horizontalSpacer_2;
    QLabel* label_warningLogo;
    QLabel* label_custom;
    QSpacerItem* verticalSpacer;
    // label, label_2, label_3, label_5, label_7 and label_9 are the bold captions; each
    // label_<field> holds the matching value.
    QLabel* label_2;
    QSpacerItem* horizontalSpacer_3;
    QLabel* label_boardType;
    QLabel* label;
    QLabel* label_bspVersion;
    QLabel* label_3;
    QLabel* label_coreVersion;
    QLabel* label_5;
    QLabel* label_stackVersion;
    QLabel* label_7;
    QLabel* label_hostname;
    QLabel* label_9;
    QLabel* label_timestamp;
    QSpacerItem* verticalSpacer_2;
    QSpacerItem* horizontalSpacer;
    QPushButton* pushButton_OK;

    // Must run once, before any member is read.
    void setupUi(QDialog* FirmwareInfoDialog);
    void retranslateUi(QDialog* FirmwareInfoDialog);

private:
    void setupCustomFirmwareNotice(QDialog* FirmwareInfoDialog);
    void setupFields(QDialog* FirmwareInfoDialog);
};
