/*
 * Checks the validators against hand-picked edge cases. NumericValidator and ListNumericValidator
 * each compare a value they point to against an expected value and tolerance, with inclusive
 * bounds that do not wrap for unsigned types. StringValidator treats "N/A" as "any non-empty
 * text", and BoolValidator compares a flag. Each validator reads the pointed-to value only when
 * validate is called, and toString reports what the last validate call saw.
 */
#include "validators/BoolValidator.h"
#include "validators/ListNumericValidator.h"
#include "validators/NumericValidator.h"
#include "validators/StringValidator.h"

#include <QtTest>

#include <cmath>
#include <limits>

class ValidatorsTest : public QObject
{
    Q_OBJECT

private slots:
    void numericFloat_data();
    void numericFloat();
    void numericIntegers();
    void numericText();
    void strings_data();
    void strings();
    void boolean();
    void listLengthMismatchFailsAfterAPass();
    void listKeepsOneSetOfElementChecks();
};

void ValidatorsTest::numericFloat_data()
{
    QTest::addColumn<float>("expected");
    QTest::addColumn<float>("tolerance");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("passes");
    // Expected 3.3 with tolerance 0.1 accepts readings from 3.2 to 3.4. The passing and failing
    // rows lie inside and outside that range.
    QTest::newRow("3.25") << 3.3f << 0.1f << 3.25f << true;
    QTest::newRow("3.35") << 3.3f << 0.1f << 3.35f << true;
    QTest::newRow("3.3") << 3.3f << 0.1f << 3.3f << true;
    QTest::newRow("3.45") << 3.3f << 0.1f << 3.45f << false;
    QTest::newRow("3.15") << 3.3f << 0.1f << 3.15f << false;
    // NaN fails, because every comparison with it is false.
    QTest::newRow("NaN") << 3.3f << 0.1f << std::numeric_limits<float>::quiet_NaN() << false;
    // Bounds exact in binary, so each edge is met exactly: a reading on either bound is a good
    // board, the nearest float beyond it is not.
    const float below = -std::numeric_limits<float>::infinity();
    const float above = std::numeric_limits<float>::infinity();
    // 2.5 ± 0.5 gives the bounds 2.0 and 3.0, both exact in float, so each row tests one side of
    // an inclusive bound without rounding in the way.
    QTest::newRow("on the upper bound") << 2.5f << 0.5f << 3.0f << true;
    QTest::newRow("just past the upper bound") << 2.5f << 0.5f << std::nextafter(3.0f, above) << false;
    QTest::newRow("on the lower bound") << 2.5f << 0.5f << 2.0f << true;
    QTest::newRow("just past the lower bound") << 2.5f << 0.5f << std::nextafter(2.0f, below) << false;
    // With zero tolerance only the exact value passes; its nearest float neighbours on either side
    // fail.
    QTest::newRow("zero tolerance, exact") << 1.25f << 0.0f << 1.25f << true;
    QTest::newRow("zero tolerance, just above") << 1.25f << 0.0f << std::nextafter(1.25f, above) << false;
    QTest::newRow("zero tolerance, just below") << 1.25f << 0.0f << std::nextafter(1.25f, below) << false;
    // For a negative expected value the same inclusive rule holds: −5 ± 0.25 accepts −5.25 through
    // −4.75.
    QTest::newRow("negative range, upper bound") << -5.0f << 0.25f << -4.75f << true;
    QTest::newRow("negative range, lower bound") << -5.0f << 0.25f << -5.25f << true;
}

void ValidatorsTest::numericFloat()
{
    QFETCH(float, expected);
    QFETCH(float, tolerance);
    QFETCH(float, value);
    QFETCH(bool, passes);
    NumericValidator<float> validator(&value, expected, tolerance);
    QCOMPARE(validator.validate(), passes);
}

void ValidatorsTest::numericIntegers()
{
    // Bounds below 0 or above the type's maximum do not wrap round.
    std::uint8_t small = 0;
    // Expected 2 with tolerance 5 gives a range of −3 to 7. The lower bound does not wrap to a
    // large uint8 value, so 0 passes, 7 passes and 8 fails.
    NumericValidator<std::uint8_t> u8(&small, 2, 5);
    for (auto [value, passes] : {std::pair<int, bool>{0, true}, {7, true}, {8, false}}) {
        small = std::uint8_t(value);
        QVERIFY2(u8.validate() == passes, qPrintable(QString::number(value)));
    }
    std::uint16_t middle = 65535;
    // The upper bound 65540 exceeds uint16 without wrapping, so 65535 passes. The lower bound
    // 65520 passes and 65519 fails.
    NumericValidator<std::uint16_t> u16(&middle, 65530, 10);
    QVERIFY(u16.validate());
    middle = 65520;
    QVERIFY(u16.validate());
    middle = 65519;
    QVERIFY(!u16.validate());

    std::uint32_t wide = 0;
    // Expected 5 with tolerance 10 on uint32: the lower bound −5 does not wrap, so the range is 0
    // to 15.
    NumericValidator<std::uint32_t> u32(&wide, 5, 10);
    for (auto [value, passes] : {std::pair<std::uint32_t, bool>{0, true}, {15, true}, {16, false}}) {
        wide = value;
        QVERIFY2(u32.validate() == passes, qPrintable(QString::number(value)));
    }
    wide = 4294967295u;
    // 4294967290 + 10 would pass the uint32 maximum; the reading at the maximum still passes.
    NumericValidator<std::uint32_t> top(&wide, 4294967290u, 10);
    QVERIFY(top.validate());
}

void ValidatorsTest::numericText()
{
    float value = 3.25f;
    NumericValidator<float> validator(&value, 3.3f, 0.1f);
    // Before any validate call the verdict is FAILED, even though 3.25 is within range. Note the
    // two spaces after "with". Floats print with six decimals.
    QCOMPARE(validator.toString(), std::string("FAILED with  Result: 3.250000 Expected Result: 3.300000 Tolerance: 0.100000"));
    validator.validate();
    QCOMPARE(validator.toString(), std::string("PASSED with  Result: 3.250000 Expected Result: 3.300000 Tolerance: 0.100000"));
    std::uint32_t id = 4294967295u;
    NumericValidator<std::uint32_t> flash(&id, 4294967295u, 0);
    flash.validate();
    // Integer types print without decimals, and the full uint32 maximum is shown as is.
    QCOMPARE(flash.toString(), std::string("PASSED with  Result: 4294967295 Expected Result: 4294967295 Tolerance: 0"));
}

void ValidatorsTest::strings_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("passes");
    // "N/A" accepts any value except empty text.
    QTest::newRow("N/A empty") << "N/A" << "" << false;
    QTest::newRow("N/A any port") << "N/A" << "COM7" << true;
    QTest::newRow("exact") << "COM7" << "COM7" << true;
    // The comparison is exact, so a value that only starts with the expected text fails.
    QTest::newRow("longer") << "COM7" << "COM70" << false;
    // Two empty strings are equal and pass; the N/A rule applies only when "N/A" is expected.
    QTest::newRow("both empty") << "" << "" << true;
}

void ValidatorsTest::strings()
{
    QFETCH(QString, expected);
    QFETCH(QString, value);
    QFETCH(bool, passes);
    const std::string text = value.toStdString();
    StringValidator validator(&text, expected.toStdString());
    QCOMPARE(validator.validate(), passes);
    const std::string verdict = passes ? "PASSED with " : "FAILED with ";
    QCOMPARE(validator.toString(), verdict + " Result: " + text + " Expected Result: " + expected.toStdString());
}

void ValidatorsTest::boolean()
{
    bool value = false;
    BoolValidator validator(&value, true);
    QVERIFY(!validator.validate());
    value = true;
    QVERIFY(validator.validate());
    // BoolValidator's toString returns this fixed text whatever the verdict.
    QCOMPARE(validator.toString(), std::string("Unimplemented interface."));
}

void ValidatorsTest::listLengthMismatchFailsAfterAPass()
{
    std::vector<std::uint16_t> value{0x4120, 0x7350};
    const std::vector<std::uint16_t> expected{0x4120, 0x7350};
    // The tolerance of 0 applies to each element, so every element must match exactly.
    ListNumericValidator<std::uint16_t> validator(&value, &expected, 0);
    QVERIFY(validator.validate());
    value.push_back(0x2280);
    // An extra element fails the list even though every compared element matched before.
    QVERIFY(!validator.validate());
    // Same length but one element off by one also fails.
    value = {0x4120, 0x7351};
    QVERIFY(!validator.validate());
}

void ValidatorsTest::listKeepsOneSetOfElementChecks()
{
    std::vector<std::uint16_t> value{1, 2, 3};
    const std::vector<std::uint16_t> expected{1, 2, 4};
    ListNumericValidator<std::uint16_t> validator(&value, &expected, 0);
    // Before validate, toString is empty, because no element checks exist yet.
    QCOMPARE(validator.toString(), std::string());
    validator.validate();
    // Validating twice still leaves one line per element, not two sets.
    validator.validate();
    // The result may change after the check; the account is of what was checked.
    value.assign(100, 9);
    const std::string text = validator.toString();
    QCOMPARE(text, std::string("PASSED with  Result: 1 Expected Result: 1 Tolerance: 0"
                               "PASSED with  Result: 2 Expected Result: 2 Tolerance: 0"
                               "FAILED with  Result: 3 Expected Result: 4 Tolerance: 0"));
}

QTEST_MAIN(ValidatorsTest)
#include "tst_validators.moc"
