#include "registers/RegistersView.h"

#include "registers/RegisterController.h"
#include "registers/RegisterDescriptionWidget.h"
#include "registers/RegisterLine.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Tabs {
namespace {

// The "MSB" / "LSB" captions sit above the two ends of every line's field area: the name and
// address columns plus the line's spacing on the left, the Send column on the right.
constexpr int fieldsAreaWidth = 430;
constexpr int leftOfFields = 187;
constexpr int rightOfFields = 81;

} // namespace

RegistersView::RegistersView(RegisterController& controller, const QList<Register::Meta>& registerMap,
                             ContentBuild when)
    : Tab("Registers")
    , controller(controller)
    , listRightMargin(31)
    , baseMap{{"Binary", RegisterField::Binary},
              {"Decimal", RegisterField::Decimal},
              {"Hexadecimal", RegisterField::Hexadecimal}}
    , registerMap(registerMap)
{
    connect(&controller, &RegisterController::receivedRegisters, this, &RegistersView::receivedRegisters);
    controller.getAllRegister();
    prepareContent(when);
}

void RegistersView::disconnectFromSlot()
{
    disconnect(&controller, nullptr, this, nullptr);
    if (loadAllButton)
        disconnect(loadAllButton, nullptr, &controller, nullptr);
}

void RegistersView::buildContent()
{
    descriptionBox = new RegisterDescriptionWidget;
    baseComboBox = new QComboBox;
    loadAllButton = new QPushButton("Load All");
    listColumn = new QWidget;
    descriptionBox->setObjectName("RegisterDescriptionBox");
    descriptionBox->setMaximumWidth(500);
    // Without a floor the wrapped help text lets the box shrink until its titles are cut.
    descriptionBox->setMinimumWidth(280);
    tabLayout.setContentsMargins(20, 20, 20, 20);
    tabLayout.setSpacing(20);

    // The column takes its place in the tab before the list is built into it, and each line is
    // built inside the list: every widget then gets its parent, and with it the style sheet's
    // look, once, instead of again with each enclosing widget placed later, which for the
    // largest map took most of the construction time.
    auto* columnLayout = new QVBoxLayout(listColumn);
    tabLayout.addWidget(listColumn);
    tabLayout.addWidget(descriptionBox);
    tabLayout.addStretch(10);
    columnLayout->addWidget(setupHeaderRegisterLayout());
    columnLayout->addWidget(createRegisterLayout());
}

bool RegistersView::buildContentSlice()
{
    // Each line with its editors takes a few milliseconds to build and style: a slice stops
    // after its budget, so that the window is never held for long, and takes at least one line.
    QElapsedTimer slice;
    slice.start();
    while (linesBuilt < registerMap.size()) {
        addRegisterLine(registerMap.at(linesBuilt++));
        if (slice.elapsed() >= sliceBudgetMs)
            break;
    }
    // Every line is as wide as the next; the list takes their width from the first slice on.
    scrollArea->setFixedWidth(listInner->sizeHint().width());
    return linesBuilt == registerMap.size();
}

void RegistersView::addRegisterLine(const Register::Meta& meta)
{
    auto* line = new RegisterLine(meta, listInner);
    registerLines.insert(meta.address, line);
    connect(line, &RegisterLine::updateDescriptionBoxSignal, this, &RegistersView::updateDescriptionBox);
    connect(line, &RegisterLine::sendRegisterSignal, this, &RegistersView::sendRegister);
    if (shownBase != RegisterField::Hexadecimal)
        line->setBase(shownBase);
    if (valuesToShow.contains(meta.address))
        line->setValue(valuesToShow.take(meta.address));
    listLayout->insertWidget(listLayout->count() - 1, line);
    // A line laid into a list on screen would only show one event later.
    if (listInner->isVisible())
        line->show();
}

QWidget* RegistersView::setupHeaderRegisterLayout()
{
    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(baseComboBox, 1, Qt::AlignLeft);
    headerLayout->addWidget(loadAllButton, 0, Qt::AlignRight);

    connect(loadAllButton, &QPushButton::released, &controller, &RegisterController::getAllRegister);
    connect(baseComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RegistersView::changeNumberBase);

    baseComboBox->setObjectName("RegisterBaseComboBox");
    baseComboBox->addItems(baseMap.keys());
    baseComboBox->setCurrentIndex(2);
    return header;
}

QWidget* RegistersView::createRegisterLayout()
{
    listInner = new QWidget;
    listInner->setObjectName("Registers");
    listLayout = new QVBoxLayout(listInner);
    listLayout->setContentsMargins(0, 0, listRightMargin, 0);

    scrollArea = new QScrollArea(listColumn);
    scrollArea->setObjectName("ScrollArea");
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    scrollArea->setWidget(listInner);

    auto* captions = new QWidget;
    captions->setFixedWidth(fieldsAreaWidth);
    auto* captionsLayout = new QHBoxLayout(captions);
    captionsLayout->setContentsMargins(0, 0, 0, 0);
    captionsLayout->setSpacing(0);
    auto* msb = new QLabel("MSB");
    auto* lsb = new QLabel("LSB");
    msb->setObjectName("RegisterHeaderLabel");
    lsb->setObjectName("RegisterHeaderLabel");
    captionsLayout->addWidget(msb, 0, Qt::AlignLeft);
    captionsLayout->addWidget(lsb, 0, Qt::AlignRight);

    auto* captionsRow = new QHBoxLayout;
    captionsRow->setContentsMargins(0, 0, 0, 0);
    captionsRow->setSpacing(0);
    captionsRow->addSpacing(leftOfFields);
    captionsRow->addWidget(captions);
    captionsRow->addSpacing(rightOfFields);
    listLayout->addLayout(captionsRow);
    listLayout->addStretch(10);
    return scrollArea;
}

void RegistersView::changeNumberBase(int)
{
    shownBase = baseMap.value(baseComboBox->currentText(), RegisterField::Base(0));
    for (RegisterLine* line : qAsConst(registerLines))
        line->setBase(shownBase);
}

void RegistersView::receivedRegisters(const QList<Register::Data>& registers)
{
    for (const Register::Data& reg : registers) {
        if (RegisterLine* line = registerLines.value(reg.address))
            line->setValue(reg.value);
        else if (std::any_of(registerMap.cbegin(), registerMap.cend(),
                             [&reg](const Register::Meta& meta) { return meta.address == reg.address; }))
            valuesToShow.insert(reg.address, reg.value);
    }
}

void RegistersView::sendRegister(Register::Data reg)
{
    // The controller outlives the view; a retired view no longer acts on it.
    if (!isRetired())
        controller.setRegister(reg);
}

void RegistersView::updateDescriptionBox(Register::Field field)
{
    descriptionBox->setDescription(field);
}

} // namespace Tabs
