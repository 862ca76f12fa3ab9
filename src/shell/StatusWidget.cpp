#include "StatusWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

namespace {

constexpr int iconTextGap = 5;

QGroupBox* createBox(StatusWidget::InfoType type, const QString& text)
{
    auto* box = new QGroupBox;
    auto* boxLayout = new QHBoxLayout(box);
    auto* iconLabel = new QLabel;
    // The text comes from the board: never let it be read as markup.
    auto* textLabel = new QLabel;
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setText(text);
    textLabel->setWordWrap(true);

    const bool isError = type == STATUS_INFO_ERROR;
    iconLabel->setPixmap(QPixmap(isError ? QStringLiteral("styles/Danger.png") : QStringLiteral("styles/Warning.png")));
    box->setObjectName(isError ? QStringLiteral("StatusErrorGroupBox") : QStringLiteral("StatusWarningGroupBox"));

    boxLayout->addWidget(iconLabel);
    boxLayout->addSpacing(iconTextGap);
    boxLayout->addWidget(textLabel, 0, Qt::AlignLeft);
    boxLayout->addStretch(1);
    return box;
}

} // namespace

StatusWidget::StatusWidget(QWidget* parent)
    : QWidget(parent)
    , column(new QWidget)
    , columnLayout(new QVBoxLayout(column))
{
    setContentsMargins(0, 0, 0, 0);
    frameLayout.setContentsMargins(0, 0, 0, 0);
    setLayout(&frameLayout);
    frameLayout.addWidget(&scrollArea);

    columnLayout->setContentsMargins(0, 0, 0, 0);
    // The boxes keep their own height; spare room stays above them, at the menu's bottom edge.
    columnLayout->addStretch(1);
    // Named for the style sheet, which lets the left menu's background show through.
    scrollArea.setObjectName(QStringLiteral("StatusScrollArea"));
    column->setObjectName(QStringLiteral("StatusColumn"));
    scrollArea.setFrameShape(QFrame::NoFrame);
    scrollArea.setWidgetResizable(true);
    scrollArea.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea.setWidget(column);
    // The newest condition, at the bottom, is the one to read: the column follows it down.
    QScrollBar* scrollBar = scrollArea.verticalScrollBar();
    QObject::connect(scrollBar, &QScrollBar::rangeChanged, scrollBar,
                     [scrollBar](int, int maximum) { scrollBar->setValue(maximum); });
}

StatusWidget::~StatusWidget()
{
    reset();
}

void StatusWidget::showEvent(InfoType type, const QString& text, unsigned int* index)
{
    QGroupBox* box = createBox(type, text);
    columnLayout->addWidget(box);
    boxes[boxesAdded] = box;
    if (index)
        *index = boxesAdded;
    ++boxesAdded;
    updateGeometry();
}

void StatusWidget::clearEvent(unsigned int index)
{
    const auto found = boxes.find(index);
    if (found == boxes.end())
        return;
    delete found->second;
    boxes.erase(found);
    updateGeometry();
}

void StatusWidget::reset()
{
    for (const auto& [index, box] : boxes)
        delete box;
    boxes.clear();
    boxesAdded = 0;
    updateGeometry();
}

QSize StatusWidget::sizeHint() const
{
    if (boxes.empty())
        return QSize(0, 0);
    // As narrow as the wrapped texts allow: a long condition text must not widen the menu.
    const int width = column->minimumSizeHint().width() + scrollArea.verticalScrollBar()->sizeHint().width();
    return QSize(width, column->sizeHint().height());
}

QSize StatusWidget::minimumSizeHint() const
{
    if (boxes.empty())
        return QSize(0, 0);
    return QSize(sizeHint().width(), boxes.rbegin()->second->sizeHint().height());
}
