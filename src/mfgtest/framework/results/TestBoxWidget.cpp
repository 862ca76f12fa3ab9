#include "results/TestBoxWidget.h"

#include "widgets/DecoratedGroupBox.h"

#include <QPixmap>

#include <algorithm>

namespace {

constexpr int lineMargin = 9;

} // namespace

TestBoxWidget::TestBoxWidget(const QString& title, const QString& result, const QString& expectedResult, const bool& passed)
    : resultText(result)
    , expectedText(expectedResult)
    , passed(passed)
{
    createUI(title);
    connectUI();
}

void TestBoxWidget::createUI(const QString& title)
{
    setLayout(&mainLayout);
    groupBox = new DecoratedGroupBox(title, nullptr);
    grid.setAlignment(Qt::AlignVCenter);
    groupBox->setObjectName(passed ? QStringLiteral("StatusSuccessGroupBox") : QStringLiteral("StatusErrorGroupBox"));
    // A missing picture leaves the title without one; the box is shown all the same.
    groupBox->setPixmap(QPixmap(QString::fromLatin1(passed ? passPicture : failPicture)));
    // The style sheet gives these boxes no frame margins, so the lines would start where the
    // title and its picture are drawn: the grid keeps their height free above the lines.
    const int titleHeight = std::max(groupBox->fontMetrics().height(), groupBox->pixmap().height());
    grid.setContentsMargins(lineMargin, titleHeight + lineMargin, lineMargin, lineMargin);
    grid.addWidget(&resultCaption, 1, 1, Qt::AlignTop);
    grid.addWidget(&resultText, 1, 2, Qt::AlignTop);
    grid.addWidget(&expectedCaption, 2, 1, Qt::AlignTop);
    grid.addWidget(&expectedText, 2, 2, Qt::AlignTop);
    groupBox->setLayout(&grid);
    mainLayout.addWidget(groupBox);
}
