#include "sensing/SensingWidget.h"

#include "sensing/SensingConfigForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr std::uint8_t activeSensingFeature = 4;
constexpr std::uint8_t autonomousSensingFeature = 5;

} // namespace

SensingWidget::SensingWidget(const Device::Attributes& attributes, QWidget* parent)
    : QWidget(parent)
    , formsBox(new QGroupBox)
    , formsLayout(new QHBoxLayout)
    , formsBoxLayout(new QVBoxLayout(formsBox))
    , mainLayout(new QVBoxLayout(this))
    , piezoProfiles(attributes.piezoSensingProfiles)
    , sensingModeComboBox(new QComboBox)
    , sleepButton(new QPushButton("Enable sleep"))
    , attributes(attributes)
    , formValidator(attributes.sensingForm)
{
    // The mode list keeps the button type as item data.
    qRegisterMetaType<Sensing::HapticButtonType>("Sensing::HapticButtonType");
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(tr("Button"));
    group->setObjectName("SensingGroupBox");
    mainLayout->addWidget(group);
    auto* groupLayout = new QVBoxLayout(group);
    auto* scrollArea = new QScrollArea;
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    groupLayout->addWidget(scrollArea);
    scrollArea->setWidget(formsBox);

    formsBoxLayout->setContentsMargins(30, 30, 30, 30);
    formsBoxLayout->addStretch(1);
    formsBoxLayout->addWidget(createModeRow());
    formsBoxLayout->addStretch(1);
    auto* formsRow = new QHBoxLayout;
    formsRow->addLayout(formsLayout, 1);
    formsBoxLayout->addLayout(formsRow);
    formsBoxLayout->addStretch(20);

    // Enabled by the tab while sensing is the chosen trigger.
    setEnabled(false);
}

QWidget* SensingWidget::createModeRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel("Sensing mode: ");
    layout->addWidget(label);
    sensingModeComboBox->setObjectName("SensingModeComboBox");
    layout->addWidget(sensingModeComboBox);
    sleepButton->setObjectName("SleepButton");
    layout->addWidget(sleepButton);
    layout->addStretch(1);
    connect(sleepButton, &QPushButton::clicked, this, &SensingWidget::enableSleep);

    if (offers(activeSensingFeature))
        sensingModeComboBox->addItem("Active Sensing", QVariant::fromValue(Sensing::ActiveSensing));
    if (offers(autonomousSensingFeature))
        sensingModeComboBox->addItem("Autonomous Sensing", QVariant::fromValue(Sensing::AutonomousSensing));
    sleepButton->setVisible(offers(autonomousSensingFeature));
    connect(sensingModeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SensingWidget::sensingMethodChanged);
    connect(sensingModeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SensingWidget::formConfigChanged);
    // A single mode needs no choice; it stays selected.
    if (sensingModeComboBox->count() < 2) {
        sensingModeComboBox->setVisible(false);
        label->setVisible(false);
    }
    return row;
}

bool SensingWidget::offers(std::uint8_t feature) const
{
    return attributes.features.contains(static_cast<Device::SupportedFeatures>(feature));
}

Sensing::Config SensingWidget::getConfig()
{
    Sensing::Config config;
    config.index = 0;
    config.mode = getButtonType();
    for (Sensing::ConfigForm* form : forms)
        config.events.append(form->getValues());
    return config;
}

void SensingWidget::setValues(Sensing::Config config)
{
    for (int index = 0; index < sensingModeComboBox->count(); ++index) {
        const QVariant data = sensingModeComboBox->itemData(index);
        if (data.canConvert<Sensing::HapticButtonType>() && data.value<Sensing::HapticButtonType>() == config.mode) {
            sensingModeComboBox->setCurrentIndex(index);
            break;
        }
    }
    setForms(config.events);
}

bool SensingWidget::configIsValid()
{
    return std::all_of(forms.begin(), forms.end(), [](Sensing::ConfigForm* form) { return form->isValid(); });
}

Sensing::HapticButtonType SensingWidget::getButtonType()
{
    const QVariant data = sensingModeComboBox->currentData();
    if (!data.canConvert<Sensing::HapticButtonType>())
        return Sensing::AutonomousSensing;
    return data.value<Sensing::HapticButtonType>();
}

void SensingWidget::setForms(QList<Sensing::EventConfig> events)
{
    if (forms.isEmpty() && !events.isEmpty()) {
        formsLayout->addStretch(1);
        for (int index = 0; index < events.size(); ++index) {
            auto* form = new Sensing::ConfigForm(formValidator, attributes, this);
            forms.append(form);
            formsLayout->addLayout(form, 0);
            if (index + 1 < events.size())
                formsLayout->addStretch(1);
            connect(form, &Sensing::ConfigForm::configurationValidity, this, &SensingWidget::formConfigChanged);
        }
        formsLayout->addStretch(1);
    }
    // A board may report more events than the forms the piezo profile built: the surplus is not shown.
    const int shown = std::min(events.size(), forms.size());
    for (int index = 0; index < shown; ++index)
        forms[index]->setValues(events[index]);
}

void SensingWidget::piezoSelectedChanged(PiezoModelEnum piezoModel)
{
    if (piezoProfiles.contains(piezoModel))
        setForms(piezoProfiles.value(piezoModel));
}

void SensingWidget::formConfigChanged()
{
    emit configurationValidity(configIsValid());
}

void SensingWidget::sensingMethodChanged()
{
    if (!offers(autonomousSensingFeature))
        return;
    const Sensing::HapticButtonType mode = getButtonType();
    sleepButton->setVisible(mode == Sensing::AutonomousSensing);
    for (Sensing::ConfigForm* form : forms)
        form->sensingMethodChanged(mode);
}
