/*
 * Exercises Sensing::ConfigForm, the editor for one sensing event, by hosting it on its own widget
 * and driving its combo boxes as a user would. HostedForm finds each entry through the label in
 * column 0 of the form's grid, so tests address rows by their visible title. Each test fills the
 * form with setValues, edits entries, then checks getValues, isValid, the configurationValidity
 * signal and whether the entry frame is painted invalid. The C locale is set once so number text
 * is parsed and shown the same on every machine.
 */
#include "ChipTable.h"
#include "WidgetFinder.h"
#include "sensing/SensingConfigForm.h"

#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Keys into icMap(); the two chips give the form different rows and limits, which holdTime relies
// on.
constexpr unsigned short qvr7350 = 0x0031;
constexpr unsigned short qvr4120 = 0x4114;

// One form on a widget of its own, its entries found by their titles.
struct HostedForm {
    // Uses the chip's own sensingForm as validator; the two-argument constructor lets a test pass
    // a modified one.
    explicit HostedForm(const Device::Attributes& attributes)
        : HostedForm(attributes.sensingForm, attributes)
    {
    }
    HostedForm(const Sensing::FormValidator& validator, const Device::Attributes& attributes)
        : form(new Sensing::ConfigForm(validator, attributes, &host))
    {
        // The form is a layout, so it must be installed on host before its widgets sit under host,
        // which findChild, labelOf and isVisibleTo on host depend on.
        host.setLayout(form);
    }

    // Matches the label text exactly, trailing colon included, and returns the column-1 widget of
    // that row; combo, unit and items dereference the result, so they need a title that exists.
    QFrame* frame(const QString& title) const
    {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* titleItem = form->itemAtPosition(row, 0);
            // Empty cells and non-label widgets in column 0 are skipped rather than matched.
            auto* label = titleItem ? qobject_cast<QLabel*>(titleItem->widget()) : nullptr;
            if (label && label->text() == title)
                return qobject_cast<QFrame*>(form->itemAtPosition(row, 1)->widget());
        }
        return nullptr;
    }
    // Takes the first combo box inside the entry frame.
    QComboBox* combo(const QString& title) const { return frame(title)->findChild<QComboBox*>(); }
    // The first label inside the frame is the entry's unit text.
    QLabel* unit(const QString& title) const { return frame(title)->findChild<QLabel*>(); }
    // Collects the drop-down suggestions in list order, for comparison with expected lists.
    QStringList items(const QString& title) const
    {
        QStringList texts;
        for (int index = 0; index < combo(title)->count(); ++index)
            texts.append(combo(title)->itemText(index));
        return texts;
    }

    QWidget host;
    // Parented to host in the constructor, so host deletes it.
    Sensing::ConfigForm* form;
};

// Field order is event, type, hold time, threshold, stabilisation type, amplitude, period, as
// valuesGoInAndComeBack reads them back.
Sensing::EventConfig pressByThreshold()
{
    return {Sensing::Press, Sensing::Threshold, 0, 1000, Sensing::Constant, 0, 40};
}

Sensing::EventConfig releaseBySlope()
{
    return {Sensing::Release, Sensing::Slope, 100, -4000, Sensing::Sine, 60, 40};
}

} // namespace

class TestSensingForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // A full round trip: every field given to setValues returns unchanged, and the form titles
    // itself after the event.
    void valuesGoInAndComeBack()
    {
        HostedForm hosted(icMap().value(qvr4120));
        hosted.form->setValues(releaseBySlope());
        QCOMPARE(labelOf(&hosted.host, "Button Release") != nullptr, true);
        const Sensing::EventConfig back = hosted.form->getValues();
        QCOMPARE(back.event, Sensing::Release);
        QCOMPARE(back.type, Sensing::Slope);
        QCOMPARE(back.threshold, int16_t(-4000));
        QCOMPARE(back.holdTime, uint16_t(100));
        QCOMPARE(back.stabilisationType, Sensing::Sine);
        QCOMPARE(back.stabilisationAmplitude, 60);
        QCOMPARE(back.stabilisationPeriod, uint8_t(40));
        QVERIFY(hosted.form->isValid());
    }

    void withoutSlopeTheTypeRowIsHidden()
    {
        Device::Attributes chip = icMap().value(qvr4120);
        // Feature 3 is dropped from the chip, after which a Slope config reads back as Threshold.
        chip.features.removeAll(Device::SupportedFeatures(3));
        HostedForm hosted(chip);
        QVERIFY(!hosted.frame("Type")->isVisibleTo(&hosted.host));
        hosted.form->setValues(releaseBySlope());
        QCOMPARE(hosted.form->getValues().type, Sensing::Threshold);
        QVERIFY(hosted.items("Threshold:").isEmpty()); // never given the chip's suggestions
    }

    void typeDecidesThresholdUnitAndRange()
    {
        HostedForm hosted(icMap().value(qvr4120));
        hosted.form->setValues(pressByThreshold());
        QComboBox* type = hosted.combo("Type");
        // Changing the type must swap the unit label and suggestion list and re-validate the
        // threshold against that type's range.
        type->setCurrentText("Slope");
        QCOMPARE(hosted.unit("Threshold:")->text(), QString::fromUtf8("µV/ms"));
        QCOMPARE(hosted.items("Threshold:"), (QStringList{"-11000", "-4000", "0", "4000", "11000", "22000"}));
        hosted.combo("Threshold:")->setCurrentText("30000");
        QVERIFY(hosted.form->isValid());
        type->setCurrentText("Threshold");
        // The unit text is compared including its trailing spaces.
        QCOMPARE(hosted.unit("Threshold:")->text(), QString("mV   "));
        QCOMPARE(hosted.items("Threshold:").first(), QString("-300"));
        hosted.combo("Threshold:")->setCurrentText("3391");
        QVERIFY(!hosted.form->isValid());
        QVERIFY(paintedInvalid(hosted.frame("Threshold:")));
    }

    // A range wider than the signed 16-bit field would reach the board as a different number.
    void thresholdStaysWithinItsField()
    {
        Device::Attributes chip = icMap().value(qvr4120);
        Sensing::FormValidator wide = chip.sensingForm;
        // The validator now allows 100000, but the 16-bit field tops out at 32767, so the form
        // must still reject it and accept 32767 exactly.
        wide.threshold[Sensing::Slope] = {-139000, 140000, {}};
        HostedForm hosted(wide, chip);
        hosted.form->setValues(pressByThreshold());
        hosted.combo("Type")->setCurrentText("Slope");
        hosted.combo("Threshold:")->setCurrentText("100000");
        QVERIFY(!hosted.form->isValid());
        QVERIFY(paintedInvalid(hosted.frame("Threshold:")));
        hosted.combo("Threshold:")->setCurrentText("32767");
        QVERIFY(hosted.form->isValid());
        QCOMPARE(hosted.form->getValues().threshold, int16_t(32767));
    }

    void holdTime()
    {
        HostedForm suggested(icMap().value(qvr4120));
        // On qvr4120 hold time is picked from suggestions only, so a value outside them, here 42,
        // reads back as 0.
        QVERIFY(!suggested.combo("Hold time:")->isEditable());
        Sensing::EventConfig event = releaseBySlope();
        event.holdTime = 42; // not among the suggestions
        suggested.form->setValues(event);
        QCOMPARE(suggested.form->getValues().holdTime, uint16_t(0));

        HostedForm free(icMap().value(qvr7350));
        free.form->setValues(pressByThreshold());
        // On qvr7350 the entry is free text; 0 is rejected and 65535, the uint16 maximum, is
        // accepted.
        QVERIFY(free.combo("Hold time:")->isEditable());
        free.combo("Hold time:")->setCurrentText("0");
        QVERIFY(!free.form->isValid());
        free.combo("Hold time:")->setCurrentText("65535");
        QVERIFY(free.form->isValid());
    }

    void entryLimits_data()
    {
        // Each row names an entry by title, the text typed into it and the validity expected;
        // period bounds 4 and 100 are inclusive.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("period empty") << "Stabilization Period:" << "" << false;
        QTest::newRow("period 4") << "Stabilization Period:" << "4" << true;
        QTest::newRow("period 100") << "Stabilization Period:" << "100" << true;
        QTest::newRow("period 101") << "Stabilization Period:" << "101" << false;
        QTest::newRow("period 3") << "Stabilization Period:" << "3" << false;
        QTest::newRow("amplitude 70000") << "Stabilization Amplitude:" << "70000" << false;
        QTest::newRow("amplitude -32768") << "Stabilization Amplitude:" << "-32768" << true;
        QTest::newRow("threshold empty") << "Threshold:" << "" << false;
    }
    void entryLimits()
    {
        QFETCH(QString, row);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        HostedForm hosted(icMap().value(qvr4120)); // autonomous sensing: period 4 to 100
        hosted.form->setValues(releaseBySlope());
        // Spy is attached after setValues so only emissions caused by the edit are seen; the last
        // one must agree with the frame's painting.
        QSignalSpy validity(hosted.form, &Sensing::ConfigForm::configurationValidity);
        hosted.combo(row)->setCurrentText(text);
        QVERIFY(!validity.isEmpty());
        QCOMPARE(validity.last().at(0).toBool(), valid);
        QCOMPARE(paintedInvalid(hosted.frame(row)), !valid);
    }

    // Validation must not stop at the first bad row: both emptied rows are painted, while the
    // valid amplitude row gets the plain border.
    void everyRowIsPaintedEvenAfterAnInvalidOne()
    {
        HostedForm hosted(icMap().value(qvr4120));
        hosted.form->setValues(releaseBySlope());
        hosted.combo("Threshold:")->setCurrentText("");
        hosted.combo("Stabilization Period:")->setCurrentText("");
        hosted.combo("Stabilization Amplitude:")->setCurrentText("1");
        QVERIFY(!hosted.form->isValid());
        QVERIFY(paintedInvalid(hosted.frame("Threshold:")));
        QVERIFY(paintedInvalid(hosted.frame("Stabilization Period:")));
        QVERIFY(!paintedInvalid(hosted.frame("Stabilization Amplitude:")));
        QVERIFY(hosted.frame("Stabilization Amplitude:")->styleSheet().contains("border: none"));
    }

    // 200 fails the autonomous period limit; after sensingMethodChanged the same text is
    // re-checked against the active limits and passes without being re-entered.
    void periodRangeFollowsTheMode()
    {
        HostedForm hosted(icMap().value(qvr4120));
        hosted.form->setValues(releaseBySlope());
        hosted.combo("Stabilization Period:")->setCurrentText("200");
        QVERIFY(!hosted.form->isValid());
        hosted.form->sensingMethodChanged(Sensing::ActiveSensing);
        QVERIFY(hosted.form->isValid());
    }
};

QTEST_MAIN(TestSensingForm)
#include "tst_sensingform.moc"
