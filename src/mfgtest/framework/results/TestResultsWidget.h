#pragma once

#include "lifecycle/TestInformation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

// The results of a suite's run: a header message line above a scrolling grid of one box per
// finished test, three to a row. A host connects its records to showTestResult.
class TestResultsWidget : public QGroupBox
{
    Q_OBJECT

public:
    enum HeaderMsgType { Error = 0, Info = 1 };

    explicit TestResultsWidget(QWidget* parent = nullptr);
    ~TestResultsWidget() override;

    void reset();
    // An error message gives the header line its error look, which it then keeps.
    void showHeaderMessage(TestResultsWidget::HeaderMsgType type, const QString& text);
    static QString formatted(const QVariant& value);

    static constexpr int columns = 3;

public slots:
    void showTestResult(const MfgTest::TestInformation& info);

private:
    void addPlaceholder();

    QVBoxLayout* mainLayout;
    QGridLayout* grid;
    QLabel header;
    QScrollArea scrollArea;
    QWidget container;
    int column = 0;
    int row = 1;
};

// Takes every item out of `layout`, deleting nested layouts (cleared first) and widgets.
void clearLayout(QLayout* layout);
