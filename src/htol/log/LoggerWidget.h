#pragma once

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class TextLogger;

// The "Logger" group: the operator picks a folder, gets a dated log file name proposed, and
// opens or closes the text log with it.
class LoggerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LoggerWidget(QWidget* parent = nullptr);
    // The log goes with the panel, closing line included.
    ~LoggerWidget() override;

    // Puts the first free dated name of `folder` into the file field; false, with the field left
    // as it was, when every numbered name of the day is taken.
    bool proposeFileName(const QString& folder);
    void close();

signals:
    void logActive(bool active);

private slots:
    void browse();
    bool open();

private:
    QString chosenFileName();

    QHBoxLayout mainLayout;
    QFormLayout* form;
    QGroupBox* groupBox;
    QPushButton* browseButton;
    QString folder;
    QLabel* label;
    QLineEdit* fileLineEdit;
    QPushButton* openButton;
    TextLogger* logger;
};
