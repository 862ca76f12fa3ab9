/*
 * Unit tests for the two-byte hundredths codec and the big-endian integer packers. A float is
 * scaled by 100, rounded and stored as a signed 16-bit value, high byte first, and decoding
 * divides by 100. The tests run without a QApplication, since nothing here needs one.
 */
#include "utils2.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestUtils2 : public QObject {
    Q_OBJECT

private slots:
    void floatToHundredths_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("60.0") << 60.0f << QByteArray::fromHex("1770");
        // 0.125 is 12.5 hundredths, which rounds to 13 (0x000D); its negative gives -13, whose
        // two's complement is 0xFFF3.
        QTest::newRow("0.125 rounds away from zero") << 0.125f << QByteArray::fromHex("000D");
        QTest::newRow("-0.125 rounds away from zero") << -0.125f << QByteArray::fromHex("FFF3");
        QTest::newRow("-10.0") << -10.0f << QByteArray::fromHex("FC18");
        // 0x04D2 is 1234 hundredths.
        QTest::newRow("12.34") << 12.34f << QByteArray::fromHex("04D2");
        QTest::newRow("327.67 largest") << 327.67f << QByteArray::fromHex("7FFF");
        QTest::newRow("-327.68 smallest") << -327.68f << QByteArray::fromHex("8000");
        // Anything beyond ±327.67, NaN or infinity comes out as 0x8000, the same bytes as -327.68.
        QTest::newRow("400.0 out of range") << 400.0f << QByteArray::fromHex("8000");
        QTest::newRow("-400.0 out of range") << -400.0f << QByteArray::fromHex("8000");
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << QByteArray::fromHex("8000");
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << QByteArray::fromHex("8000");
    }
    void floatToHundredths()
    {
        QFETCH(float, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(FloattoArray2Byte(value), expected);
    }

    void integers()
    {
        QCOMPARE(UInt16toArray2Byte(0x1234), QByteArray::fromHex("1234"));
        QCOMPARE(Int16toArray2Byte(-2), QByteArray::fromHex("FFFE"));
        QCOMPARE(Int16toArray2Byte(0x7FFF), QByteArray::fromHex("7FFF"));
        QCOMPARE(UInt32toArray4Byte(0x12345678), QByteArray::fromHex("12345678"));
    }

    void hundredthsToFloat_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<float>("expected");
        QTest::newRow("empty") << QByteArray() << 0.0f;
        // A lone byte is taken as the high byte: 0x0100 is 256 hundredths, 2.56.
        QTest::newRow("one byte") << QByteArray::fromHex("01") << 2.56f;
        QTest::newRow("12.34") << QByteArray::fromHex("04D2") << 12.34f;
        QTest::newRow("negative") << QByteArray::fromHex("FC18") << -10.0f;
        QTest::newRow("first two bytes only") << QByteArray::fromHex("1770FF") << 60.0f;
    }
    void hundredthsToFloat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(float, expected);
        QCOMPARE(Array2BytetoFloat(bytes), expected);
    }

    void roundTrip()
    {
        // Steps of 7 give 9363 counts from -32768 to 32766, and each value must survive encoding
        // and then decoding.
        for (int count = -32768; count <= 32767; count += 7) {
            const float value = static_cast<float>(count) / 100.0f;
            QCOMPARE(Array2BytetoFloat(FloattoArray2Byte(value)), value);
        }
    }
};

QTEST_APPLESS_MAIN(TestUtils2)
#include "tst_utils2.moc"
