/*
 * Exercises the byte-order helpers and the reader and writer contexts against fixed byte strings.
 * A reader is initialised over a buffer and each read takes big-endian bytes from its position and
 * reports success. A read that does not fit fails, sets a sticky error flag and leaves the
 * position where it was. The writer works the same way over a caller's buffer with a fixed
 * capacity, refusing any write that would not fit whole. Each _data method supplies the rows for
 * the slot of the same name.
 */
#include "byteOrder.h"
#include "dataReader.h"
#include "dataWriter.h"
#include "frames.h"

#include <QtTest>

#include <cstring>

class TestDataCodec : public QObject {
    Q_OBJECT

private slots:
    void byteOrderPrimitives()
    {
        uint8_t out[2] = {};
        // htoBe16 stores the high byte first, so 0xA1B2 lands as A1 then B2.
        htoBe16(0xA1B2, out);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out), 2), QByteArray::fromHex("A1B2"));
        const QByteArray bytes = QByteArray::fromHex("FEDCBA98");
        // The 16- and 32-bit readers take only the leading two or four bytes of the same array.
        QCOMPARE(beToH16(bytesOf(bytes)), quint16(0xFEDC));
        QCOMPARE(beToH32(bytesOf(bytes)), quint32(0xFEDCBA98));
    }

    void readsNumbers()
    {
        // Fourteen bytes in all, consumed exactly by the reads below: 4 + 4 + 1 + 1 + 2 + 2.
        const QByteArray bytes = QByteArray::fromHex("12345678 FFFFFFFE 9A BC DEF0 0003");
        DataReaderCtx reader;
        QVERIFY(dataReaderInitCtx(&reader, bytesOf(bytes), sizeOf(bytes)));
        uint32_t u32 = 0;
        int32_t i32 = 0;
        uint8_t u8 = 0, flag = 0;
        uint16_t u16 = 0;
        uint32_t count = 0;
        QVERIFY(dataReaderReadUint32(&reader, &u32));
        QCOMPARE(u32, quint32(0x12345678));
        // FFFFFFFE read as two's complement gives -2.
        QVERIFY(dataReaderReadInt32(&reader, &i32));
        QCOMPARE(i32, qint32(-2));
        QVERIFY(dataReaderReadUint8(&reader, &u8));
        QCOMPARE(u8, quint8(0x9A));
        // The bool read hands back the raw byte 0xBC rather than folding it to 1.
        QVERIFY(dataReaderReadBool(&reader, &flag));
        QCOMPARE(flag, quint8(0xBC));
        QVERIFY(dataReaderReadUint16(&reader, &u16));
        QCOMPARE(u16, quint16(0xDEF0));
        // The array size is a two-byte field here: 0003 gives 3 and uses up the last bytes, which
        // the emptiness check confirms.
        QVERIFY(dataReaderReadArraySize(&reader, &count));
        QCOMPARE(count, quint32(3));
        QVERIFY(dataReaderIsEmpty(&reader));
        QVERIFY(!reader.error);
    }

    void readsHundredths_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<float>("expected");
        // The two bytes are a signed count of hundredths: FC18 is -1000, so -10.0; 04D2 is 1234,
        // so 12.34; 8000 is -32768, so -327.68.
        QTest::newRow("-10.0") << QByteArray::fromHex("FC18") << -10.0f;
        QTest::newRow("12.34") << QByteArray::fromHex("04D2") << 12.34f;
        QTest::newRow("most negative") << QByteArray::fromHex("8000") << -327.68f;
    }
    void readsHundredths()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(float, expected);
        DataReaderCtx reader;
        dataReaderInitCtx(&reader, bytesOf(bytes), sizeOf(bytes));
        float value = 0;
        QVERIFY(dataReaderReadFloat16(&reader, &value));
        // QCOMPARE compares floats fuzzily, so a division by 100 that is not exact still matches.
        QCOMPARE(value, expected);
    }

    void shortReadFailsInPlaceAndErrorSticks()
    {
        const QByteArray bytes = QByteArray::fromHex("0102 03");
        DataReaderCtx reader;
        dataReaderInitCtx(&reader, bytesOf(bytes), sizeOf(bytes));
        uint16_t u16 = 0;
        QVERIFY(dataReaderReadUint16(&reader, &u16));
        // Only one byte remains for a two-byte read, so it fails without consuming that byte.
        QVERIFY(!dataReaderReadUint16(&reader, &u16));
        QVERIFY(reader.error);
        QCOMPARE(reader.position, quint32(2));
        QCOMPARE(dataReaderGetSizeRemaining(&reader), quint32(1));
        uint8_t u8 = 0;
        // The error flag does not block a later read that fits; it simply stays set.
        QVERIFY(dataReaderReadUint8(&reader, &u8));
        QCOMPARE(u8, quint8(3));
        QVERIFY(reader.error);
    }

    void readsStrings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("error");
        QTest::addColumn<quint32>("position");
        // The length is a two-byte prefix; 255 bytes plus the terminator fill the 256-byte buffer
        // exactly, while 256 would leave no room for it.
        QByteArray longest = QByteArray::fromHex("00FF") + QByteArray(255, 'x');
        QByteArray tooLong = QByteArray::fromHex("0100") + QByteArray(256, 'x');
        QTest::newRow("empty") << QByteArray::fromHex("0000") << true << QByteArray() << false << 2u;
        QTest::newRow("text") << QByteArray::fromHex("0003 616263 FF") << true << QByteArray("abc") << false << 5u;
        QTest::newRow("255 bytes fit") << longest << true << QByteArray(255, 'x') << false << 257u;
        // An oversized length is refused without setting the error flag, and the position stays
        // just past the prefix.
        QTest::newRow("256 bytes do not fit") << tooLong << false << QByteArray() << false << 2u;
        // Length 5 with only two bytes of text sets the error and leaves the position after the
        // prefix, at 2.
        QTest::newRow("text cut short") << QByteArray::fromHex("0005 6162") << false << QByteArray() << true << 2u;
        // The prefix itself is incomplete, so the position does not move from 0.
        QTest::newRow("length cut short") << QByteArray::fromHex("00") << false << QByteArray() << true << 0u;
    }
    void readsStrings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, succeeds);
        QFETCH(QByteArray, text);
        QFETCH(bool, error);
        QFETCH(quint32, position);
        DataReaderCtx reader;
        dataReaderInitCtx(&reader, bytesOf(bytes), sizeOf(bytes));
        char buffer[256];
        // Filling with '?' means the later comparison passes only if the reader wrote the
        // terminating zero after the text.
        std::memset(buffer, '?', sizeof buffer);
        QCOMPARE(dataReaderReadString(&reader, buffer, sizeof buffer), succeeds);
        if (succeeds)
            QCOMPARE(QByteArray(buffer), text);
        QCOMPARE(reader.error, error);
        QCOMPARE(reader.position, position);
    }

    void writes()
    {
        uint8_t buffer[5] = {};
        DataWriterCtx writer;
        QVERIFY(dataWriterInitCtx(&writer, buffer, sizeof buffer));
        QVERIFY(dataWriterWriteUint16(&writer, 0x1234));
        QVERIFY(dataWriterWriteUint8(&writer, 0xAB));
        const uint8_t raw[2] = {0xE7, 0x00};
        // Raw bytes are copied as given, with no length prefix, filling the last two of the five
        // bytes.
        QVERIFY(dataWriterWriteInto(&writer, raw, 2));
        QCOMPARE(dataWriterGetSize(&writer), quint32(5));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer), 5), QByteArray::fromHex("1234ABE700"));
        QVERIFY(!writer.error);
    }

    void overflowWritesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("u8") << 0;
        QTest::newRow("u16") << 1;
        QTest::newRow("raw") << 2;
    }
    void overflowWritesNothing()
    {
        QFETCH(int, kind);
        // Capacity is set to 3 below, so buffer[3] is a guard byte outside what the writer may
        // touch.
        uint8_t buffer[4] = {0x55, 0x55, 0x55, 0x55};
        DataWriterCtx writer;
        dataWriterInitCtx(&writer, buffer, 3);
        const uint8_t three[3] = {1, 2, 3};
        // The u16 case fills only two bytes, leaving one, which is still too few for a 16-bit
        // write.
        QVERIFY(dataWriterWriteInto(&writer, three, kind == 1 ? 2 : 3));
        const uint8_t raw[2] = {9, 9};
        const bool written = kind == 0 ? dataWriterWriteUint8(&writer, 9)
                           : kind == 1 ? dataWriterWriteUint16(&writer, 0x0909)
                                       : dataWriterWriteInto(&writer, raw, 2);
        QVERIFY(!written);
        QVERIFY(writer.error);
        QCOMPARE(dataWriterGetSize(&writer), quint32(kind == 1 ? 2 : 3));
        // The byte where a partial write would have begun must still hold 0x55, so a refused write
        // stores nothing.
        QCOMPARE(buffer[kind == 1 ? 2 : 3], uint8_t(0x55));
        QCOMPARE(buffer[3], uint8_t(0x55));
    }

    void nullContexts()
    {
        // Null contexts report zero sizes and refuse reads and writes rather than failing.
        QCOMPARE(dataWriterGetSize(nullptr), quint32(0));
        QCOMPARE(dataReaderGetSizeRemaining(nullptr), quint32(0));
        uint8_t value = 0;
        QVERIFY(!dataReaderReadUint8(nullptr, &value));
        QVERIFY(!dataWriterWriteUint8(nullptr, 1));
    }
};

QTEST_APPLESS_MAIN(TestDataCodec)
#include "tst_datacodec.moc"
