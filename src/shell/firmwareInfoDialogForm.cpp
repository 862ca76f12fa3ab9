/*
 * Builds the firmware information dialog's widgets by hand. setupUi nests three grids: the
 * dialog's own grid holds the main grid, which holds the content grid above a row with an
 * expanding spacer and the OK button. The content grid has the logo and the custom-firmware notice
 * on row 0, a fixed gap on row 1, six caption and value rows on rows 2 to 7, and an expanding
 * spacer on row 8. The two private helpers create the notice and the field rows, and retranslateUi
 * runs last because it writes into every label they made.
 */
#include "firmwareInfoDialogForm.h"

#include <QCoreApplication>
#include <QFont>
#include <QMetaObject>

namespace {

// Creates a bold caption with no text yet; retranslateUi sets the text later.
QLabel* captionLabel(QWidget* parent, const char* objectName)
{
    auto* caption = new QLabel(parent);
    caption->setObjectName(QString::fromLatin1(objectName));
    QFont font;
    font.setBold(true);
    font.setWeight(75);
    caption->setFont(font);
    return caption;
}

// What the board reports is shown as it is: a version string is never markup.
QLabel* valueLabel(QWidget* parent, const char* objectName)
{
    // Plain text format means a value that looks like markup is shown as written, never rendered.
    auto* value = new QLabel(parent);
    value->setObjectName(QString::fromLatin1(objectName));
    value->setTextFormat(Qt::PlainText);
    return value;
}

} // namespace

void Ui_FirmwareInfoDialog::setupUi(QDialog* FirmwareInfoDialog)
{
    // A name the caller already gave the dialog is kept.
    if (FirmwareInfoDialog->objectName().isEmpty())
        FirmwareInfoDialog->setObjectName(QString::fromUtf8("FirmwareInfoDialog"));
    // This is only a starting size: FirmwareInfoDialog::setupLayout later fixes the dialog at its
    // size hint.
    FirmwareInfoDialog->resize(470, 255);
    FirmwareInfoDialog->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));

    // Constructed with the dialog as parent, this grid becomes the dialog's top-level layout. The
    // two inner grids get their parents when addLayout adds them.
    gridLayout = new QGridLayout(FirmwareInfoDialog);
    gridLayout->setObjectName(QString::fromUtf8("gridLayout"));
    gridLayout_main = new QGridLayout();
    gridLayout_main->setObjectName(QString::fromUtf8("gridLayout_main"));
    gridLayout_3 = new QGridLayout();
    gridLayout_3->setObjectName(QString::fromUtf8("gridLayout_3"));

    label_tamrelLogo = new QLabel(FirmwareInfoDialog);
    label_tamrelLogo->setObjectName(QString::fromUtf8("label_tamrelLogo"));
    // The logo spans columns 0 and 1, the caption and gap columns, so the notice sits in column 2
    // above the values.
    gridLayout_3->addWidget(label_tamrelLogo, 0, 0, 1, 2);
    // This call must come first: it assigns widget_customFirmware, which the next line adds to the
    // grid.
    setupCustomFirmwareNotice(FirmwareInfoDialog);
    gridLayout_3->addWidget(widget_customFirmware, 0, 2, 1, 1);

    // A fixed 40-pixel gap separates the header row from the fields.
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed);
    gridLayout_3->addItem(verticalSpacer, 1, 0, 1, 3);
    setupFields(FirmwareInfoDialog);
    // Row 8 takes any extra height, so the fields stay packed under the header.
    verticalSpacer_2 = new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout_3->addItem(verticalSpacer_2, 8, 0, 1, 3);

    gridLayout_main->addLayout(gridLayout_3, 0, 0, 1, 2);
    // The expanding spacer in column 0 pushes the OK button to the right edge.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout_main->addItem(horizontalSpacer, 1, 0, 1, 1);
    pushButton_OK = new QPushButton(FirmwareInfoDialog);
    pushButton_OK->setObjectName(QString::fromUtf8("pushButton_OK"));
    gridLayout_main->addWidget(pushButton_OK, 1, 1, 1, 1);
    gridLayout->addLayout(gridLayout_main, 0, 0, 1, 1);

    // Every label it writes to now exists, so the texts can be set.
    retranslateUi(FirmwareInfoDialog);
    // Connects any dialog slots named on_<object>_<signal>. FirmwareInfoDialog wires its OK button
    // with an explicit connect instead.
    QMetaObject::connectSlotsByName(FirmwareInfoDialog);
}

// The expanding spacer pushes the warning icon and text to the right of column 2.
// FirmwareInfoDialog hides this whole widget when the firmware is official.
void Ui_FirmwareInfoDialog::setupCustomFirmwareNotice(QDialog* FirmwareInfoDialog)
{
    widget_customFirmware = new QWidget(FirmwareInfoDialog);
    widget_customFirmware->setObjectName(QString::fromUtf8("widget_customFirmware"));
    horizontalLayout_2 = new QHBoxLayout(widget_customFirmware);
    horizontalLayout_2->setObjectName(QString::fromUtf8("horizontalLayout_2"));
    horizontalSpacer_2 = new QSpacerItem(8, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_2->addItem(horizontalSpacer_2);

    label_warningLogo = new QLabel(widget_customFirmware);
    label_warningLogo->setObjectName(QString::fromUtf8("label_warningLogo"));
    horizontalLayout_2->addWidget(label_warningLogo);

    label_custom = new QLabel(widget_customFirmware);
    label_custom->setObjectName(QString::fromUtf8("label_custom"));
    QFont font;
    font.setBold(true);
    font.setUnderline(true);
    font.setWeight(75);
    label_custom->setFont(font);
    // The colour is set through a style sheet on this label alone, so no other widget is affected.
    label_custom->setStyleSheet(QString::fromUtf8("color: #EEBA03;"));
    horizontalLayout_2->addWidget(label_custom);
}

// Each row puts a caption in column 0 and a value in column 2: row 2 is board type, 3 BSP, 4 core,
// 5 stack, 6 hostname and 7 build time. Column 1 is a single spacer spanning all six rows.
// FirmwareInfoDialog::setupLayout fills in the values.
void Ui_FirmwareInfoDialog::setupFields(QDialog* FirmwareInfoDialog)
{
    label_2 = captionLabel(FirmwareInfoDialog, "label_2");
    gridLayout_3->addWidget(label_2, 2, 0, 1, 1);
    // A fixed width of 40 pixels here sets the gap between every caption and its value.
    horizontalSpacer_3 = new QSpacerItem(40, 100, QSizePolicy::Fixed, QSizePolicy::Minimum);
    gridLayout_3->addItem(horizontalSpacer_3, 2, 1, 6, 1);
    label_boardType = valueLabel(FirmwareInfoDialog, "label_boardType");
    gridLayout_3->addWidget(label_boardType, 2, 2, 1, 1);

    label = captionLabel(FirmwareInfoDialog, "label");
    gridLayout_3->addWidget(label, 3, 0, 1, 1);
    label_bspVersion = valueLabel(FirmwareInfoDialog, "label_bspVersion");
    // Values are aligned left and centred vertically within their row.
    label_bspVersion->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout_3->addWidget(label_bspVersion, 3, 2, 1, 1);

    label_3 = captionLabel(FirmwareInfoDialog, "label_3");
    gridLayout_3->addWidget(label_3, 4, 0, 1, 1);
    label_coreVersion = valueLabel(FirmwareInfoDialog, "label_coreVersion");
    label_coreVersion->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout_3->addWidget(label_coreVersion, 4, 2, 1, 1);

    label_5 = captionLabel(FirmwareInfoDialog, "label_5");
    gridLayout_3->addWidget(label_5, 5, 0, 1, 1);
    label_stackVersion = valueLabel(FirmwareInfoDialog, "label_stackVersion");
    label_stackVersion->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout_3->addWidget(label_stackVersion, 5, 2, 1, 1);

    label_7 = captionLabel(FirmwareInfoDialog, "label_7");
    gridLayout_3->addWidget(label_7, 6, 0, 1, 1);
    label_hostname = valueLabel(FirmwareInfoDialog, "label_hostname");
    gridLayout_3->addWidget(label_hostname, 6, 2, 1, 1);

    label_9 = captionLabel(FirmwareInfoDialog, "label_9");
    gridLayout_3->addWidget(label_9, 7, 0, 1, 1);
    label_timestamp = valueLabel(FirmwareInfoDialog, "label_timestamp");
    label_timestamp->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    gridLayout_3->addWidget(label_timestamp, 7, 2, 1, 1);
}

// All strings are translated under the "FirmwareInfoDialog" context. The two logo texts are
// placeholders: setPixmap in FirmwareInfoDialog::createLogos replaces them. Calling this again
// after that would put the texts back in place of the images.
void Ui_FirmwareInfoDialog::retranslateUi(QDialog* FirmwareInfoDialog)
{
    const char* const context = "FirmwareInfoDialog";
    FirmwareInfoDialog->setWindowTitle(QCoreApplication::translate(context, "Firmware Information"));
    label_tamrelLogo->setText(QCoreApplication::translate(context, "Tamrel Logo"));
    label_warningLogo->setText(QCoreApplication::translate(context, "Warning Logo"));
    label_custom->setText(QCoreApplication::translate(context, "Unsupported Firmware"));
    label_2->setText(QCoreApplication::translate(context, "Board Type:"));
    label->setText(QCoreApplication::translate(context, "BSP Version:"));
    label_3->setText(QCoreApplication::translate(context, "DevKit Core Version:"));
    label_5->setText(QCoreApplication::translate(context, "Communication Stack Version:"));
    label_7->setText(QCoreApplication::translate(context, "Build Machine Hostname:"));
    label_9->setText(QCoreApplication::translate(context, "Build Time:"));
    pushButton_OK->setText(QCoreApplication::translate(context, "OK"));
}
