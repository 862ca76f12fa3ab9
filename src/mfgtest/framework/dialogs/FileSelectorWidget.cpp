/*
 * Builds the Files group box: a firmware row and a results-log row, each a read-only field with an
 * Open button, plus a BOM box with one item. Both buttons go through selectFile, which asks
 * chooseFile for a path and shows the file name with the full path as tooltip. It then emits the
 * matching signal and tests whether both fields hold a file. chooseFile defaults to a QFileDialog
 * parented to this box and can be replaced with setFileChooser.
 */
#include "dialogs/FileSelectorWidget.h"

#include <QFileDialog>
#include <QFileInfo>

FileSelectorWidget::FileSelectorWidget(QWidget* parent)
    : QGroupBox(QStringLiteral("Files"), parent)
    , mainLayout(new QVBoxLayout(this))
    , row(new QHBoxLayout)
    , chooseFile([this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    })
{
    setObjectName(QStringLiteral("SynthesizerGroupBox"));
    setFixedHeight(60);

    // Both fields start with noFileText and only selectFile changes them; read-only keeps the
    // operator from typing a path.
    for (QLineEdit* field : {&firmwareField, &logField}) {
        field->setReadOnly(true);
        field->setFixedWidth(160);
        field->setMaximumHeight(22);
        field->setObjectName(QStringLiteral("GenericRoundCorners"));
    }
    firmwareButton.setObjectName(QStringLiteral("RegisterSendButton"));
    logButton.setObjectName(QStringLiteral("RegisterSendButton"));
    bomBox.addItems(bomItems);
    bomBox.setEditable(false);
    bomBox.setObjectName(QStringLiteral("PiezoComboBox"));

    row->addWidget(&firmwareCaption);
    row->addWidget(&firmwareField);
    row->addWidget(&firmwareButton);
    row->addWidget(&bomCaption);
    row->addWidget(&bomBox);
    row->addStretch(1);
    row->addWidget(&logCaption);
    row->addWidget(&logField);
    row->addWidget(&logButton);
    mainLayout->addLayout(row);

    connectUi();
}

void FileSelectorWidget::connectUi()
{
    connect(&firmwareButton, &QPushButton::released, this, &FileSelectorWidget::selectFirmwareFile);
    connect(&logButton, &QPushButton::released, this, &FileSelectorWidget::selectLogFile);
}

void FileSelectorWidget::selectFile(QLineEdit& field, const QString& caption, const QString& filter,
                                    void (FileSelectorWidget::*selected)(QString))
{
    const QString path = chooseFile(caption, filter);
    if (path.isEmpty())
        return;
    field.setText(QFileInfo(path).fileName());
    field.setToolTip(path);
    // Emits whichever signal the member pointer names, firmwareFileSelected or logFileSelected.
    emit(this->*selected)(path);
    testForCompletedFileSettings();
}

void FileSelectorWidget::selectFirmwareFile()
{
    selectFile(firmwareField, QStringLiteral("Select ELF File"), QStringLiteral("ELF Files (*.elf)"),
               &FileSelectorWidget::firmwareFileSelected);
}

void FileSelectorWidget::selectLogFile()
{
    selectFile(logField, QStringLiteral("Select CSV File"), QStringLiteral("CSV Files (*.csv)"),
               &FileSelectorWidget::logFileSelected);
}

void FileSelectorWidget::testForCompletedFileSettings()
{
    const QString none = QString::fromLatin1(noFileText);
    // Compares with the placeholder text, so once neither field shows it, allFilesSet fires on
    // every choice.
    if (firmwareField.text() != none && logField.text() != none)
        emit allFilesSet();
}
