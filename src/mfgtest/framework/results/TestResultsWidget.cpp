/*
 * Lays out a header label, a scroll area holding a grid of result boxes, and a trailing stretch.
 * showTestResult fills the grid left to right from row 1, and reset empties it and restores the
 * placeholder.
 */
#include "results/TestResultsWidget.h"

#include "results/TestBoxWidget.h"

#include <QStyle>

namespace {

constexpr int boxMinimumHeight = 150;
constexpr int boxMinimumWidth = 250;

} // namespace

void clearLayout(QLayout* layout)
{
    // takeAt(0) is called until it returns null; each take shifts the remaining items down, so
    // index 0 reaches every item.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout()) {
            clearLayout(inner);
            delete inner;
        } else if (QWidget* widget = item->widget()) {
            delete widget;
        }
        delete item;
    }
}

TestResultsWidget::TestResultsWidget(QWidget* parent)
    : QGroupBox(QStringLiteral("Test Results"), parent)
    , mainLayout(new QVBoxLayout(this))
    , grid(new QGridLayout)
{
    setObjectName(QStringLiteral("SynthesizerGroupBox"));
    setContentsMargins(0, 0, 0, 0);

    mainLayout->addWidget(&header, 1, Qt::AlignHCenter | Qt::AlignVCenter);
    mainLayout->addWidget(&scrollArea, 10);
    mainLayout->addStretch(1);

    scrollArea.setObjectName(QStringLiteral("ScrollArea"));
    scrollArea.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea.setWidgetResizable(true);
    scrollArea.setFrameShape(QFrame::NoFrame);
    scrollArea.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    container.setObjectName(QStringLiteral("Registers"));
    container.setLayout(grid);
    scrollArea.setWidget(&container);

    addPlaceholder();
}

TestResultsWidget::~TestResultsWidget()
{
    // The scroll area would delete the container, which is a member.
    scrollArea.takeWidget();
}

void TestResultsWidget::addPlaceholder()
{
    grid->addWidget(new QWidget, 1, 1);
}

void TestResultsWidget::showTestResult(const MfgTest::TestInformation& info)
{
    auto* box = new TestBoxWidget(QString::fromStdString(info.name), QString::fromStdString(info.result),
                                  QString::fromStdString(info.expectedResult), info.passed);
    // A floor for the row, not for the box: a box of many lines keeps the height its lines need.
    grid->setRowMinimumHeight(row, boxMinimumHeight);
    box->setMinimumWidth(boxMinimumWidth);
    grid->addWidget(box, row, column);
    // Example: boxes go to row 1 at columns 0, 1 and 2. After the third, column becomes 3, which
    // equals columns, so the next box starts row 2 at column 0.
    if (++column == columns) {
        column = 0;
        ++row;
    }
}

void TestResultsWidget::reset()
{
    header.hide();
    clearLayout(grid);
    // clearLayout leaves the row minimum heights in place, so each row that held boxes is set back
    // to 0; otherwise the emptied grid would keep its old height.
    for (int emptied = 0; emptied < grid->rowCount(); ++emptied)
        grid->setRowMinimumHeight(emptied, 0);
    row = 1;
    column = 0;
    addPlaceholder();
}

void TestResultsWidget::showHeaderMessage(TestResultsWidget::HeaderMsgType type, const QString& text)
{
    if (type == Error) {
        header.setObjectName(QStringLiteral("ErrorMessage"));
        // Unpolishing and then polishing makes the style sheet match the new object name, because
        // changing the name alone does not restyle the label.
        header.style()->unpolish(&header);
        header.style()->polish(&header);
    }
    header.setText(text);
    header.show();
}

QString TestResultsWidget::formatted(const QVariant& value)
{
    // The value's text is wrapped in a black font tag for rich-text labels. A value with no text
    // form gives an empty tag pair.
    return QStringLiteral("<font color = \"black\">") + value.toString() + QStringLiteral("</font>");
}
