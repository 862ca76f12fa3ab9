#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

class DecoratedGroupBox;

// One finished test in the results grid: its name as the title, its result against the
// expected result, and a pass or fail look (style-sheet name and title picture).
class TestBoxWidget : public QWidget
{
    Q_OBJECT

public:
    TestBoxWidget(const QString& title, const QString& result, const QString& expectedResult, const bool& passed);

    static constexpr const char* passPicture = "./styles/pass.png";
    static constexpr const char* failPicture = "./styles/fail.png";

private:
    void createUI(const QString& title);
    void connectUI() {}

    QLabel resultText;
    QLabel resultCaption{QStringLiteral("Result :")};
    QLabel expectedText;
    QLabel expectedCaption{QStringLiteral("Expected Result :")};
    bool passed;
    QGridLayout grid;
    QVBoxLayout mainLayout;
    DecoratedGroupBox* groupBox = nullptr;
};
