/*
 * Builds the sensing panel and keeps it in step with a Sensing::Entries model. The model is held
 * through a QPointer, so it reads null once the model is destroyed or detached. setup lays out a
 * scrolled group box with a mode row above a row of event forms. It then routes the model's
 * entriesChanged into showEntries, which builds the forms late, resyncs the combo box without
 * echoing, and updates the sleep button and enabled state. User edits go the other way: the combo
 * box and the public setters forward to the model while it exists, and the getters fall back to
 * fixed defaults when it does not.
 */
#include "sensing/SensingWidget.h"

#include "sensing/SensingConfigForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The delegating constructor runs setup on the new entries first; parenting them here makes Qt
// delete them with the panel.
SensingWidget::SensingWidget(const Device::Attributes& attributes, QWidget* parent)
    : SensingWidget(*new Sensing::Entries(attributes), parent)
{
    // Entries of its own go with the panel.
    model->setParent(this);
}

SensingWidget::SensingWidget(Sensing::Entries& entries, QWidget* parent)
    : QWidget(parent)
    , model(&entries)
{
    setup();
}

void SensingWidget::setup()
{
    formsBox = new QGroupBox;
    formsLayout = new QHBoxLayout;
    formsBoxLayout = new QVBoxLayout(formsBox);
    mainLayout = new QVBoxLayout(this);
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
    // Stretch factors 1, 1 and 20 split the spare height: with 22 pixels free, 1 goes above the
    // mode row, 1 between it and the forms and 20 below, so both stay near the top.
    formsBoxLayout->addStretch(1);
    formsBoxLayout->addWidget(createModeRow());
    formsBoxLayout->addStretch(1);
    auto* formsRow = new QHBoxLayout;
    formsRow->addLayout(formsLayout, 1);
    formsBoxLayout->addLayout(formsRow);
    formsBoxLayout->addStretch(20);
    // The model may have no forms yet; showEntries calls createForms again on every
    // entriesChanged.
    createForms();

    // The slot enables the entries while sensing is the chosen trigger.
    shownEnabled = model->panelEnabled();
    setEnabled(shownEnabled);
    // The panel is the receiver: the connections end with it.
    connect(model, &Sensing::Entries::entriesChanged, this, &SensingWidget::showEntries);
    // This is a signal-to-signal connection: the model's validity reaches the panel's listeners
    // unchanged.
    connect(model, &Sensing::Entries::configurationValidity, this, &SensingWidget::configurationValidity);
}

QWidget* SensingWidget::createModeRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel("Sensing mode: ");
    layout->addWidget(label);
    sensingModeComboBox = new QComboBox;
    sensingModeComboBox->setObjectName("SensingModeComboBox");
    layout->addWidget(sensingModeComboBox);
    sleepButton = new QPushButton("Enable sleep");
    sleepButton->setObjectName("SleepButton");
    layout->addWidget(sleepButton);
    layout->addStretch(1);
    connect(sleepButton, &QPushButton::clicked, this, &SensingWidget::enableSleep);

    for (const QPair<QString, Sensing::HapticButtonType>& mode : model->modes())
        sensingModeComboBox->addItem(mode.first, QVariant::fromValue(mode.second));
    // This is set before the currentIndexChanged connection below, so the initial selection is not
    // written back into the model; combo indices follow the order of modes().
    sensingModeComboBox->setCurrentIndex(model->modeIndex());
    sleepButton->setVisible(model->sleepShown());
    connect(sensingModeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (model)
            model->setModeIndex(index);
    });
    // A single mode needs no choice; it stays selected.
    if (sensingModeComboBox->count() < 2) {
        sensingModeComboBox->setVisible(false);
        label->setVisible(false);
    }
    return row;
}

// The entries build their forms once, with the first piezo profile or read-back: so does the panel.
void SensingWidget::createForms()
{
    // Once forms exist, a later change in formCount does not add or remove any.
    if (!forms.isEmpty() || model->formCount() == 0)
        return;
    // Stretches at factor 1 flank and separate the forms, which are laid at factor 0. For three
    // forms the row is stretch, form, stretch, form, stretch, form, stretch, so the gaps share the
    // spare width equally.
    formsLayout->addStretch(1);
    for (int index = 0; index < model->formCount(); ++index) {
        auto* form = new Sensing::ConfigForm(model->form(index), this);
        forms.append(form);
        formsLayout->addLayout(form, 0);
        if (index + 1 < model->formCount())
            formsLayout->addStretch(1);
    }
    formsLayout->addStretch(1);
}

void SensingWidget::showEntries()
{
    if (!model)
        return;
    createForms();
    if (sensingModeComboBox->currentIndex() != model->modeIndex()) {
        // Blocking the combo box keeps the lambda from calling setModeIndex with the model's own
        // value.
        const QSignalBlocker quiet(sensingModeComboBox);
        sensingModeComboBox->setCurrentIndex(model->modeIndex());
    }
    sleepButton->setVisible(model->sleepShown());
    if (shownEnabled != model->panelEnabled()) {
        shownEnabled = model->panelEnabled();
        setEnabled(shownEnabled);
    }
}

void SensingWidget::detachFromModel()
{
    if (!model)
        return;
    for (Sensing::ConfigForm* form : forms)
        form->detachFromModel();
    // This removes every connection from the model to this panel, the validity relay too; the
    // combo box lambda stays connected but finds model null.
    disconnect(model, nullptr, this, nullptr);
    model = nullptr;
}

Sensing::Entries& SensingWidget::entries()
{
    return *model;
}

Sensing::Config SensingWidget::getConfig()
{
    // When detached, the panel reports an empty Config, counts as valid, and gives
    // AutonomousSensing as the button type.
    return model ? model->getConfig() : Sensing::Config{};
}

void SensingWidget::setValues(Sensing::Config config)
{
    if (model)
        model->setValues(config);
}

bool SensingWidget::configIsValid()
{
    return !model || model->configIsValid();
}

Sensing::HapticButtonType SensingWidget::getButtonType()
{
    return model ? model->getButtonType() : Sensing::AutonomousSensing;
}

void SensingWidget::setForms(QList<Sensing::EventConfig> events)
{
    if (model)
        model->setForms(events);
}

void SensingWidget::piezoSelectedChanged(PiezoModelEnum piezoModel)
{
    if (model)
        model->piezoSelectedChanged(piezoModel);
}
