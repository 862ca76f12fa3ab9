/*
 * Checks the table-driven CRC-16 routine against a plain bit-by-bit reference and against a
 * byte-wise table version. Known values fix the result for a standard check string and for empty
 * input. Every single byte from an initial value of 0 covers each table entry, and seeded random
 * slices vary length, alignment and starting value. Feeding a previous result back in as the
 * initial value must continue the same computation.
 */
#include "bytewiseCrc.h"
#include "fastCrc.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Straight bit-by-bit division, the definition the table has to reproduce.
uint16_t bitwiseCrc(uint16_t crc, const QByteArray& data)
{
    for (char byte : data) {
        // Each byte enters the top of the register, then eight shifts divide by 0x1189 most
        // significant bit first; there is no reflection and no final XOR.
        crc ^= static_cast<uint16_t>(static_cast<uint8_t>(byte) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1189 : crc << 1);
    }
    return crc;
}

uint16_t crcOf(uint16_t initial, const QByteArray& data)
{
    return fastCRC16(initial, reinterpret_cast<const uint8_t*>(data.constData()), static_cast<uint32_t>(data.size()));
}

} // namespace

class TestFastCrc : public QObject {
    Q_OBJECT

private slots:
    void knownValues_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint16>("initial");
        QTest::addColumn<quint16>("expected");
        // Starting from 0xFFFF, the nine ASCII digits give 0x5502.
        QTest::newRow("check value") << QByteArray("123456789") << quint16(0xFFFF) << quint16(0x5502);
        QTest::newRow("table entry 1") << QByteArray(1, '\x01') << quint16(0) << quint16(0x1189);
        QTest::newRow("empty keeps initial") << QByteArray() << quint16(0xFFFF) << quint16(0xFFFF);
    }
    void knownValues()
    {
        QFETCH(QByteArray, data);
        QFETCH(quint16, initial);
        QFETCH(quint16, expected);
        QCOMPARE(crcOf(initial, data), expected);
    }

    // With initial value 0 a single byte i yields table entry i, so this checks every entry.
    void everyTableEntryMatchesBitwiseDivision()
    {
        for (int i = 0; i < 256; ++i) {
            const QByteArray byte(1, char(i));
            QCOMPARE(crcOf(0, byte), bitwiseCrc(0, byte));
        }
    }

    void longDataMatchesBitwiseDivisionAndChains()
    {
        QByteArray data;
        for (int i = 0; i < 1650; ++i)
            data.append(char((i * 151 + 7) & 0xFF));
        QCOMPARE(crcOf(0xFFFF, data), bitwiseCrc(0xFFFF, data));
        // Using the CRC of the first 700 bytes as the start value for the rest equals the CRC of
        // the whole, so data may be checked in pieces.
        QCOMPARE(crcOf(crcOf(0xFFFF, data.left(700)), data.mid(700)), crcOf(0xFFFF, data));
    }

    // The sliced loop against the byte-wise table loop it replaces: every length around the
    // step width, odd start addresses, any running value.
    void randomDataMatchesBytewiseTable()
    {
        // A fixed seed makes every run use the same data and slices.
        QRandomGenerator random(0x1189);
        QByteArray data(5000, '\0');
        for (char& byte : data)
            byte = char(random.generate());
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
        for (int round = 0; round < 3000; ++round) {
            // The first 100 rounds try each length 0 to 99 in turn; later rounds pick any length
            // up to 3999.
            const uint32_t length = round < 100 ? uint32_t(round) : random.bounded(4000u);
            // The bound keeps the slice inside the 5000 bytes; length 3999, for example, allows
            // offsets 0 to 1001.
            const uint32_t offset = random.bounded(uint32_t(data.size()) - length + 1);
            const auto initial = static_cast<uint16_t>(random.generate());
            QCOMPARE(fastCRC16(initial, bytes + offset, length), BytewiseCrc::crc16(initial, bytes + offset, length));
        }
    }

    // Null data with a nonzero length returns the initial value untouched.
    void nullDataKeepsInitial() { QCOMPARE(fastCRC16(0x1234, nullptr, 10), quint16(0x1234)); }
};

QTEST_APPLESS_MAIN(TestFastCrc)
#include "tst_fastcrc.moc"
