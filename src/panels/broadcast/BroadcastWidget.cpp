/*
 * Builds the Broadcast box and checks its two input rows against the chip's register map and the
 * rate range. Every edit, base change or Enable BC toggle ends in configEdited. It rewrites the
 * address in the current base, recomputes regValid, colours the rows and emits sendConfig; the
 * owner then reads the getters. The stored base must match the text in the address entry whenever
 * it is parsed, which changeNumberBase keeps.
 */
#include "broadcast/BroadcastWidget.h"

#include "widgets/EntryFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString hexPrefix = "0x";
const QString rowName = "SynthesizerFrame";
const QString entryFrameName = "entryFrame";

// The number in `text` written in `base`; 0 when it does not parse.
unsigned int parse(QString text, int base)
{
    // A leading "0x" in either case is dropped only in hexadecimal: there "0x1F" gives 31, while
    // in decimal "0x1F" fails to parse and gives 0.
    if (base == BroadcastWidget::Hexadecimal && text.startsWith(hexPrefix, Qt::CaseInsensitive))
        text.remove(0, hexPrefix.size());
    bool ok = false;
    const unsigned int value = text.toUInt(&ok, base);
    return ok ? value : 0;
}

// Binary pads to at least four digits and hexadecimal adds the prefix: 5 becomes "0101" in binary,
// "5" in decimal and "0x5" in hexadecimal.
QString format(unsigned int value, int base)
{
    const QString digits = QString::number(value, base).toUpper();
    if (base == BroadcastWidget::Binary)
        return digits.rightJustified(4, '0');
    if (base == BroadcastWidget::Hexadecimal)
        return hexPrefix + digits;
    return digits;
}

} // namespace

BroadcastWidget::BroadcastWidget(const QList<Register::Meta>& registerMap, QWidget* parent)
    : QWidget(parent)
    , groupBox(new QGroupBox(tr("Broadcast")))
    , mainLayout(new QVBoxLayout)
    , groupLayout(new QVBoxLayout)
    , baseComboBox(new QComboBox)
    , addressEdit(new QLineEdit)
    , registerNameLabel(new QLabel)
    , rateEdit(new QLineEdit)
    , addressLabel(new QLabel(tr("Address")))
    , rateLabel(new QLabel(tr("Broadcast rate")))
    , unitLabel(new QLabel(tr("ms")))
    , registerMap(registerMap)
    , baseMap{{"Binary", Binary}, {"Decimal", Decimal}, {"Hexadecimal", Hexadecimal}}
    , rateValidator(rateMin, rateMax)
    , enableBox(new QCheckBox("Enable BC"))
    , pollingBox(new QCheckBox("IC Status Polling"))
{
    // createLayout runs before connectUI, so the initial texts and check states it sets call no
    // handler and send nothing.
    createLayout();
    mainLayout->addWidget(groupBox);
    setLayout(mainLayout);
    connectUI();
    regValid = false;
    setEnabled(true);
}

unsigned int BroadcastWidget::getRegisterAddress()
{
    return regValid ? readAddress() : 0;
}

unsigned int BroadcastWidget::getBcRate()
{
    return rateEdit->text().toUInt();
}

bool BroadcastWidget::getEnable()
{
    return enabled;
}

bool BroadcastWidget::isRegValid()
{
    return regValid;
}

void BroadcastWidget::createLayout()
{
    baseComboBox->setFixedWidth(labelWidth);
    addressLabel->setFixedWidth(labelWidth);
    addressEdit->setFixedWidth(editWidth);
    registerNameLabel->setFixedWidth(nameWidth);
    addressEdit->setText(format(0, Hexadecimal));

    // baseMap is a QMap, so its keys come sorted: Binary, Decimal, Hexadecimal. Index 2 is
    // therefore Hexadecimal, matching the stored base.
    baseComboBox->addItems(baseMap.keys());
    baseComboBox->setCurrentIndex(2);
    base = Hexadecimal;
    baseComboBox->setObjectName("RegisterBaseComboBox");
    addressRow = makeRow(addressLabel, addressEdit, registerNameLabel);

    rateLabel->setFixedWidth(labelWidth);
    rateEdit->setFixedWidth(editWidth);
    unitLabel->setFixedWidth(nameWidth);
    rateEdit->setText("1");
    rateEdit->setValidator(&rateValidator);
    rateRow = makeRow(rateLabel, rateEdit, unitLabel);

    enableBox->setObjectName("SynthesizerComboBox");
    pollingBox->setObjectName("SynthesizerComboBox");
    // Checked before connectUI wires stateChanged, so no polling request goes out at construction.
    pollingBox->setCheckState(Qt::Checked);

    groupLayout->addWidget(baseComboBox);
    groupLayout->addWidget(addressRow);
    groupLayout->addWidget(rateRow);
    groupLayout->addWidget(enableBox);
    groupLayout->addWidget(pollingBox);
    // Both entries stay greyed until Enable BC is ticked; bcEnabled switches them.
    addressEdit->setEnabled(false);
    rateEdit->setEnabled(false);
    groupBox->setLayout(groupLayout);
    groupBox->setObjectName("SynthesizerGroupBox");
    setMaximumHeight(4 * (rateEdit->height() + addressEdit->height() + enableBox->height()));
}

QFrame* BroadcastWidget::makeRow(QLabel* caption, QLineEdit* edit, QLabel* trailer)
{
    auto* row = new QFrame(this);
    auto* layout = new QHBoxLayout(row);
    for (QWidget* widget : {static_cast<QWidget*>(caption), static_cast<QWidget*>(edit), static_cast<QWidget*>(trailer)})
        layout->addWidget(widget, 0, Qt::AlignLeft);
    layout->setContentsMargins(10, 0, 10, 0);
    row->setObjectName(rowName);
    return row;
}

void BroadcastWidget::connectUI()
{
    connect(baseComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &BroadcastWidget::changeNumberBase);
    connect(addressEdit, &QLineEdit::textChanged, this, &BroadcastWidget::configEdited);
    connect(rateEdit, &QLineEdit::textChanged, this, &BroadcastWidget::configEdited);
    connect(enableBox, &QCheckBox::stateChanged, this, &BroadcastWidget::bcEnabled);
    connect(pollingBox, &QCheckBox::stateChanged, this, &BroadcastWidget::enableIcStatusPolling);
}

void BroadcastWidget::changeNumberBase()
{
    const Base old = base;
    // The old text is parsed in the old base; switching from hexadecimal "0x1F" to binary gives
    // 31, written "11111".
    const unsigned int address = parse(addressEdit->text(), old);
    // Stored first: the new text runs the edit handler again at once, which must find the text
    // already in the stored base.
    base = baseMap.value(baseComboBox->currentText(), Hexadecimal);
    addressEdit->setText(format(address, base));
}

void BroadcastWidget::bcEnabled()
{
    enabled = enableBox->checkState() == Qt::Checked;
    addressEdit->setEnabled(enabled);
    rateEdit->setEnabled(enabled);
    // Rechecks at once: unticking sends "off", and ticking validates whatever the rows already
    // hold.
    configEdited();
}

void BroadcastWidget::configEdited()
{
    regValid = false;
    // Rewrites the address in the current base even when the base is unchanged, so text that does
    // not parse is replaced by 0 in that base, for example "0x0".
    changeNumberBase();
    if (!enabled) {
        // Switching broadcasting off needs neither a register nor a period: the board must be
        // able to hear "off" whatever the rows hold.
        regValid = true;
        emit sendConfig();
        return;
    }
    // Compared as a 16-bit value with the register addresses; the first register with that address
    // supplies the name.
    const auto address = static_cast<uint16_t>(readAddress());
    const auto found = std::find_if(registerMap.cbegin(), registerMap.cend(),
                                    [address](const Register::Meta& reg) { return reg.address == address; });
    const bool registerFound = found != registerMap.cend();
    if (registerFound)
        registerNameLabel->setText(found->name);
    markRow(addressRow, registerFound);
    const bool rateValid = rateIsValid();
    markRow(rateRow, rateValid);
    // A rate below 1 ms is outside what the board takes: such a configuration is not sent.
    regValid = registerFound && rateValid;
    emit sendConfig();
}

unsigned int BroadcastWidget::readAddress() const
{
    return parse(addressEdit->text(), base);
}

bool BroadcastWidget::rateIsValid()
{
    QString rate = rateEdit->text();
    // validate takes a modifiable string and position, hence the copies. Only a whole number from
    // 1 to 65535 is Acceptable; "0" or an empty entry is not.
    int position = 0;
    return rateValidator.validate(rate, position) == QValidator::Acceptable;
}

void BroadcastWidget::markRow(QFrame* row, bool valid)
{
    // The row takes the entry-frame object name before paintEntryFrame styles it by validity.
    row->setObjectName(entryFrameName);
    paintEntryFrame(*row, valid);
}
