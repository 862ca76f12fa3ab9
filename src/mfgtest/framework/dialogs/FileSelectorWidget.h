#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>

// The files of a production run: the firmware image to program and the CSV results log, each
// picked with a file chooser; allFilesSet() once both are chosen (again after every later choice).
class FileSelectorWidget : public QGroupBox
{
    Q_OBJECT

public:
    // Asks the operator for a file: (caption, filter) to a path, empty when cancelled.
    using FileChooser = std::function<QString(const QString& caption, const QString& filter)>;

    explicit FileSelectorWidget(QWidget* parent = nullptr);
    // For a host or test that picks files another way than QFileDialog.
    void setFileChooser(FileChooser chooser) { chooseFile = std::move(chooser); }

    static constexpr const char* noFileText = "No file selected";

signals:
    void firmwareFileSelected(QString path);
    void logFileSelected(QString path);
    void allFilesSet();

private slots:
    void selectFirmwareFile();
    void selectLogFile();
    void testForCompletedFileSettings();

private:
    void connectUi();
    // Shows the chosen file in `field` and announces it through `selected`; a cancelled
    // chooser changes nothing.
    void selectFile(QLineEdit& field, const QString& caption, const QString& filter,
                    void (FileSelectorWidget::*selected)(QString));

    QComboBox bomBox;
    QVBoxLayout* mainLayout;
    QHBoxLayout* row;
    QStringList bomItems{QStringLiteral("Default")};
    QLabel firmwareCaption{QStringLiteral("Release Firmware:")};
    QLabel bomCaption{QStringLiteral(" PCB BOM Number:")};
    QLabel logCaption{QStringLiteral("Results Log:")};
    QLineEdit firmwareField{QString::fromLatin1(noFileText)};
    QLineEdit logField{QString::fromLatin1(noFileText)};
    QPushButton firmwareButton{QStringLiteral("Open")};
    QPushButton logButton{QStringLiteral("Open")};
    FileChooser chooseFile;
};
