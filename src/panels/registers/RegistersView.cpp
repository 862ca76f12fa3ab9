#include "registers/RegistersView.h"

#include "registers/RegisterController.h"
#include "registers/RegisterDescriptionWidget.h"
#include "registers/RegisterLine.h"

#include <QComboBox>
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
    columnLayout->addWidget(createRegisterLayout(registerMap));

    for (auto value = valuesToShow.cbegin(); value != valuesToShow.cend(); ++value)
        registerLines.value(value.key())->setValue(value.value());
    valuesToShow.clear();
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

QWidget* RegistersView::createRegisterLayout(const QList<Register::Meta>& registerMap)
{
    auto* inner = new QWidget;
    inner->setObjectName("Registers");
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, listRightMargin, 0);

    auto* scrollArea = new QScrollArea(listColumn);
    scrollArea->setObjectName("ScrollArea");
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    scrollArea->setWidget(inner);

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
    innerLayout->addLayout(captionsRow);

    for (const Register::Meta& meta : registerMap) {
        auto* line = new RegisterLine(meta, inner);
        registerLines.insert(meta.address, line);
        connect(line, &RegisterLine::updateDescriptionBoxSignal, this, &RegistersView::updateDescriptionBox);
        connect(line, &RegisterLine::sendRegisterSignal, this, &RegistersView::sendRegister);
        innerLayout->addWidget(line);
    }
    innerLayout->addStretch(10);

    scrollArea->setFixedWidth(inner->sizeHint().width());
    return scrollArea;
}

void RegistersView::changeNumberBase(int)
{
    const RegisterField::Base base = baseMap.value(baseComboBox->currentText(), RegisterField::Base(0));
    for (RegisterLine* line : qAsConst(registerLines))
        line->setBase(base);
}

void RegistersView::receivedRegisters(const QList<Register::Data>& registers)
{
    if (!hasContent()) {
        for (const Register::Data& reg : registers)
            if (std::any_of(registerMap.cbegin(), registerMap.cend(),
                            [&reg](const Register::Meta& meta) { return meta.address == reg.address; }))
                valuesToShow.insert(reg.address, reg.value);
        return;
    }
    for (const Register::Data& reg : registers) {
        if (RegisterLine* line = registerLines.value(reg.address))
            line->setValue(reg.value);
    }
}

void RegistersView::sendRegister(Register::Data reg)
{
    controller.setRegister(reg);
}

void RegistersView::updateDescriptionBox(Register::Field field)
{
    descriptionBox->setDescription(field);
}

} // namespace Tabs
