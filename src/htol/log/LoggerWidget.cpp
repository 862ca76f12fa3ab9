/*
 * Panel that feeds the shared TextLogger with a file name and opens or closes it. Browse takes a
 * folder and lets proposeFileName put the first free dated name into the field. Open turns the
 * field text into a path with chosenFileName, asks before appending to an existing file, and opens
 * the log. The same button then closes it. `folder` is set by proposeFileName and chosenFileName,
 * and read by chosenFileName and browse's warning. logActive reports the state after every open or
 * close attempt.
 */
#include "log/LoggerWidget.h"

#include "log/TextLogger.h"
#include "ui/OperatorMessages.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>

#include <limits>

namespace {

const QString logOpenBtnLabel = QStringLiteral("Open");
const QString logCloseBtnLabel = QStringLiteral("Close");
const QString logBrowseBtnLabel = QStringLiteral("Browse");
const QString logFileTextLabel = QStringLiteral("Log file: ");
const QString logGroupLabel = QStringLiteral("Logger");

// The numbers of one day's names run in 8 bits: the plain name, then (1) to (255).
constexpr int fileFieldMinimumWidth = 200;
constexpr int lastFileNumber = std::numeric_limits<uint8_t>::max();

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString datedFileName(const QString& folder, int number)
{
    // The month is written out in the system locale's language. Number 0 adds nothing; number 2
    // adds "(2)" before ".txt".
    const QString date = QLocale::system().toString(QDate::currentDate(), QStringLiteral("dd_MMMM_yyyy"));
    const QString numbering = number == 0 ? QString() : QStringLiteral("(%1)").arg(number);
    return folder + QStringLiteral("/HTOL_logFile_") + date + numbering + QStringLiteral(".txt");
}

} // namespace

LoggerWidget::LoggerWidget(QWidget* parent)
    : QWidget(parent)
    , form(new QFormLayout)
    , groupBox(new QGroupBox(logGroupLabel))
    , browseButton(new QPushButton(logBrowseBtnLabel))
    , label(new QLabel(logFileTextLabel))
    , fileLineEdit(new QLineEdit)
    , openButton(new QPushButton(logOpenBtnLabel))
    , logger(TextLogger::getInstance())
{
    fileLineEdit->setObjectName(QStringLiteral("MbLineEdit"));
    // Room for a dated file name; the whole path shows as the tool tip.
    fileLineEdit->setMinimumWidth(fileFieldMinimumWidth);
    connect(fileLineEdit, &QLineEdit::textChanged, fileLineEdit, &QLineEdit::setToolTip);
    form->addRow(browseButton);
    form->addRow(label, fileLineEdit);
    form->addRow(openButton);
    form->setContentsMargins(10, 15, 10, 10);
    groupBox->setLayout(form);
    mainLayout.addWidget(groupBox);
    setLayout(&mainLayout);

    connect(browseButton, &QPushButton::released, this, &LoggerWidget::browse);
    connect(openButton, &QPushButton::released, this, &LoggerWidget::open);
}

LoggerWidget::~LoggerWidget()
{
    // The logger is shared by every writer, so after this their entries are dropped until the log
    // is opened again.
    logger->close();
}

void LoggerWidget::browse()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setViewMode(QFileDialog::List);
    // A cancelled dialog leaves both the field and `folder` as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The warning can name `folder` because proposeFileName sets it to the chosen folder before
    // searching, even when the search fails.
    if (!proposeFileName(dialog.selectedFiles().first()))
        QMessageBox::warning(this, QStringLiteral("Warning"),
                             QStringLiteral("Every log file name of the day is taken in %1.").arg(folder));
}

bool LoggerWidget::proposeFileName(const QString& chosenFolder)
{
    folder = chosenFolder;
    // Up to 256 candidates. For example, if the plain name and "(1)" exist, number 2 is the first
    // free one.
    for (int number = 0; number <= lastFileNumber; ++number) {
        const QString name = datedFileName(folder, number);
        if (!QFile::exists(name)) {
            fileLineEdit->setText(name);
            return true;
        }
    }
    return false;
}

QString LoggerWidget::chosenFileName()
{
    const QString text = fileLineEdit->text();
    if (text.isEmpty())
        return desktopFolder() + QStringLiteral("/htolNoName.txt");
    // Once a folder has been set, the field text is used exactly as typed.
    if (!folder.isEmpty())
        return text;
    // Setting `folder` here means later opens take the field text as typed.
    folder = desktopFolder();
    // A full path typed by hand names the file itself; only a bare name goes to the desktop.
    return QDir::isAbsolutePath(text) ? text : folder + QLatin1Char('/') + text;
}

bool LoggerWidget::open()
{
    if (logger->isOpen()) {
        // The button toggles. An open log is closed here, and the field is not read.
        close();
        return true;
    }
    const QString fileName = chosenFileName();
    // If the operator declines to append, the log stays closed and the label stays "Open".
    if (QFile::exists(fileName) && !askYesNo(QStringLiteral("File already exists. Do you want to append to it?"))) {
        emit logActive(false);
        return false;
    }
    // A failed open also leaves the label at "Open" and reports false.
    if (!logger->open(fileName)) {
        emit logActive(false);
        return false;
    }
    openButton->setText(logCloseBtnLabel);
    emit logActive(true);
    return true;
}

void LoggerWidget::close()
{
    logger->close();
    openButton->setText(logOpenBtnLabel);
    // Reports false even when no log was open.
    emit logActive(false);
}
