/*
 * Drives the link layer between two probes: one below it that records each frame it is asked to
 * send, and one above that records each payload the layer delivers. As the expected bytes show, a
 * frame is the start byte E7, a big-endian two-byte length, the payload and a two-byte CRC. init
 * and cleanup give each test a fresh instance. The tests cover encoding and its size limit,
 * resynchronising after noise, damaged frames and false starts, and releasing held bytes once the
 * line goes quiet. They also cover calls made from inside the delivery callback and the fixed pool
 * of instances.
 */
#include "frames.h"
#include "layerProbe.h"
#include "linkLayer.h"

#include <QtTest>

using PayloadList = QList<QByteArray>;

namespace {

// Deterministic bytes; a different seed gives a different payload of the same size.
QByteArray numbered(int size, int seed = 0)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char((i * 31 + seed) & 0xFF));
    return bytes;
}

// Flipping the lowest bit of the last byte breaks the CRC but leaves the length field valid.
QByteArray withBadCrc(QByteArray frame)
{
    frame[frame.size() - 1] = char(frame.at(frame.size() - 1) ^ 0x01);
    return frame;
}

} // namespace

class TestLinkLayer : public QObject {
    Q_OBJECT

    LayerProbe* serial = nullptr;  // below the link layer
    // Collects each payload the link layer delivers upward.
    LayerProbe* upper = nullptr;
    LayerHandle link = nullptr;

    // Splits the stream into chunks of chunkSize, the last one possibly shorter, and requires
    // every decode call to succeed.
    void feed(const QByteArray& stream, int chunkSize)
    {
        for (int at = 0; at < stream.size(); at += chunkSize) {
            const QByteArray chunk = stream.mid(at, chunkSize);
            QVERIFY(linkLayerDecode(link, bytesOf(chunk), sizeOf(chunk)));
        }
    }

private slots:
    // Runs before every test; connecting the upper layer returns 0 on success and nonzero on
    // refusal, as unknownHandlesAreRefused shows.
    void init()
    {
        serial = new LayerProbe;
        upper = new LayerProbe;
        link = linkLayerInit(serial->handle());
        QVERIFY(link);
        QCOMPARE(linkLayerConnectUpper(link, upper->handle()), 0);
    }
    void cleanup()
    {
        // deleteInsideDecodeStopsDecoding has already deleted the instance, so a refusal here is
        // ignored.
        linkLayerDelete(link);
        delete serial;
        delete upper;
    }

    void encodeFramesPayload()
    {
        const QByteArray payload("123456789");
        QVERIFY(linkLayerEncode(link, bytesOf(payload), sizeOf(payload)));
        // 0x5502 is the CRC of "123456789" from 0xFFFF, so the trailing CRC covers the payload
        // alone.
        QCOMPARE(serial->sent, PayloadList{QByteArray::fromHex("E70009313233343536373839" "5502")});
    }

    void encodeSizeLimits()
    {
        const QByteArray largest = numbered(1650);
        QVERIFY(linkLayerEncode(link, bytesOf(largest), sizeOf(largest)));
        QCOMPARE(serial->sent.size(), 1);
        // 1650 + 5 = 1655: one start byte, two length bytes and two CRC bytes around the largest
        // payload.
        QCOMPARE(serial->sent.at(0).size(), 1655);
        QCOMPARE(serial->sent.at(0), linkFrame(largest));

        const QByteArray tooLarge = numbered(1651);
        // A payload one byte too large is refused before anything reaches the lower layer.
        QVERIFY(!linkLayerEncode(link, bytesOf(tooLarge), sizeOf(tooLarge)));
        QCOMPARE(serial->sent.size(), 1);
    }

    void encodePassesOnLowerRefusal()
    {
        // The probe still records the frame but reports refusal, and encode passes that on as
        // false.
        serial->acceptSend = false;
        const QByteArray payload("x");
        QVERIFY(!linkLayerEncode(link, bytesOf(payload), sizeOf(payload)));
        QCOMPARE(serial->sent.size(), 1);
    }

    void frameSplitAtEveryPositionIsDeliveredOnce()
    {
        const QByteArray payload = QByteArray::fromHex("10 2A 01 0A 0003 E7 00 09");
        const QByteArray frame = linkFrame(payload);
        // split runs up to and including the size, so one call of each pair gets an empty chunk,
        // which decode accepts.
        for (int split = 0; split <= frame.size(); ++split) {
            upper->decoded.clear();
            const QByteArray head = frame.left(split), tail = frame.mid(split);
            QVERIFY(linkLayerDecode(link, bytesOf(head), sizeOf(head)));
            QVERIFY(linkLayerDecode(link, bytesOf(tail), sizeOf(tail)));
            QCOMPARE(upper->decoded, PayloadList{payload});
        }
        upper->decoded.clear();
        feed(frame, 1);
        QCOMPARE(upper->decoded, PayloadList{payload});
    }

    void streamDecoding_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<PayloadList>("expected");
        const QByteArray a = numbered(20, 1), b = numbered(9, 2);
        const QByteArray frameA = linkFrame(a), frameB = linkFrame(b);
        const QByteArray noise = QByteArray::fromHex("00 01 FE 55 AA 10");
        // The 1600 zero bytes give a long false frame enough bytes to complete and fail its CRC,
        // which frees what it held without a quiet line.
        const QByteArray filler(1600, '\0');

        QTest::newRow("noise only") << noise << PayloadList{};
        QTest::newRow("two frames in one chunk") << frameA + frameB << PayloadList{a, b};
        QTest::newRow("noise before frame") << noise + frameA << PayloadList{a};
        // A zero length is rejected and the search resumes after that start byte.
        QTest::newRow("length 0") << QByteArray::fromHex("E70000") + frameA << PayloadList{a};
        // 0x0673 is 1651, one past the largest payload, so it is rejected at once.
        QTest::newRow("length 0x0673") << QByteArray::fromHex("E70673") + frameA << PayloadList{a};
        QTest::newRow("length 0xFFFF") << QByteArray::fromHex("E7FFFF") + frameA << PayloadList{a};
        QTest::newRow("bad crc then good frame") << withBadCrc(frameA) + frameB << PayloadList{b};
        const QByteArray startBytes = QByteArray::fromHex("E7 00 09 E7 E7 E7 0006 E7");
        QTest::newRow("payload of start bytes") << linkFrame(startBytes) + frameB << PayloadList{startBytes, b};
        // The frame's own start byte is taken for a length byte of the false start.
        QTest::newRow("false start right before frame") << QByteArray::fromHex("E7") + frameA << PayloadList{a};
        // E7 07 followed by frameA's start byte reads as length 0x07E7 = 2023, too large, so that
        // start byte is scanned again as a frame start.
        QTest::newRow("false start inside noise") << noise + QByteArray::fromHex("E7 07") + frameA + frameB
                                                  << PayloadList{a, b};
        // A valid false length swallows the next frames; they come out once it is disproved.
        QTest::newRow("false start with valid length")
            << QByteArray::fromHex("E7 00 40") + frameA + frameB + filler << PayloadList{a, b};
        // The first 40 bytes of a 300-byte frame announce 300, so frameA, frameB and some filler
        // become its body; the CRC then fails and those bytes are scanned again.
        QTest::newRow("frame cut short") << linkFrame(numbered(300)).left(40) + frameA + frameB + filler
                                         << PayloadList{a, b};
        // The frame rejected for its CRC carries frameA in its payload, and the rescan after
        // rejection finds it.
        QTest::newRow("rejected frame hides a frame") << withBadCrc(linkFrame(noise + frameA + noise)) + frameB
                                                      << PayloadList{a, b};
    }
    void streamDecoding()
    {
        QFETCH(QByteArray, stream);
        QFETCH(PayloadList, expected);
        // Every row is fed whole and then in 1-, 2-, 5- and 64-byte chunks; qMax keeps the step at
        // least one.
        for (int chunkSize : {stream.size(), 1, 2, 5, 64}) {
            upper->decoded.clear();
            feed(stream, qMax(chunkSize, 1));
            QCOMPARE(upper->decoded, expected);
            // Whatever came before, the decoder is ready for the next frame.
            const QByteArray next = linkFrame("next");
            feed(next, qMax(chunkSize, 1));
            QCOMPARE(upper->decoded.size(), expected.size() + 1);
            QCOMPARE(upper->decoded.last(), QByteArray("next"));
        }
    }

    // A false start whose length is plausible holds every later byte as its body; once the line
    // has gone quiet the frames inside come out, each once.
    void quietLineReleasesHeldFrames_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<PayloadList>("beforeQuiet");
        QTest::addColumn<PayloadList>("afterQuiet");
        const QByteArray reply = QByteArray::fromHex("10 07 01 1E 0002 0102");
        const QByteArray event = QByteArray::fromHex("10 2A 00 0A 0002 0003");
        const QByteArray frames = linkFrame(reply) + linkFrame(event);
        const QByteArray hidingStart = QByteArray::fromHex("10 05 01 1E 0004 E7 06 00 11");

        // Trace: E7 E7 E7 and E7 E7 00 give lengths 0xE7E7 and 0xE700, both too large; the last E7
        // then reads 00 and the first frame's E7 as 0x00E7 = 231, which is plausible and holds the
        // 26 frame bytes.
        QTest::newRow("noise read as length 231") << QByteArray::fromHex("E7 E7 E7 E7 00") + frames << PayloadList{}
                                                  << PayloadList{reply, event};
        QTest::newRow("bad-CRC frame holding E7 06 00") << withBadCrc(linkFrame(hidingStart)) + frames
                                                        << PayloadList{} << PayloadList{reply, event};
        // The nested lengths 0x0600 = 1536, 0x0500 = 1280 and 0x0040 = 64 each open a new start
        // inside the body of the one before.
        QTest::newRow("false starts inside false starts") << QByteArray::fromHex("E7 06 00 E7 05 00 E7 00 40") + frames
                                                          << PayloadList{} << PayloadList{reply, event};
        // Nothing valid lies inside the cut frame, so even the quiet line yields nothing.
        QTest::newRow("frame cut short") << linkFrame(numbered(300)).left(40) << PayloadList{} << PayloadList{};
        QTest::newRow("start byte alone") << QByteArray::fromHex("E7") << PayloadList{} << PayloadList{};
        QTest::newRow("complete frames") << frames << PayloadList{reply, event} << PayloadList{};
        // E7 00 30 waits for 48 bytes that never come; going quiet drops it without delivering
        // anything.
        QTest::newRow("good frame, then a false start") << frames + QByteArray::fromHex("E7 00 30")
                                                        << PayloadList{reply, event} << PayloadList{};
    }
    void quietLineReleasesHeldFrames()
    {
        QFETCH(QByteArray, stream);
        QFETCH(PayloadList, beforeQuiet);
        QFETCH(PayloadList, afterQuiet);
        for (int chunkSize : {stream.size(), 1, 3, 7}) {
            upper->decoded.clear();
            feed(stream, chunkSize);
            QCOMPARE(upper->decoded, beforeQuiet);
            QVERIFY(linkLayerLineQuiet(link));
            QCOMPARE(upper->decoded, beforeQuiet + afterQuiet);
            // A second quiet call delivers nothing more, so released frames come out only once.
            QVERIFY(linkLayerLineQuiet(link));
            feed(linkFrame("next"), chunkSize);
            QCOMPARE(upper->decoded, beforeQuiet + afterQuiet + PayloadList{"next"});
        }
    }

    // A closed line's half frame is dropped unread: neither it nor frames inside it come out.
    void discardedFrameIsNotSearchedAgain()
    {
        feed(QByteArray::fromHex("E7 06 00") + linkFrame("inside") + linkFrame(numbered(30)).left(10), 1);
        // Discarding drops the held bytes, so the following quiet line has nothing to rescan and
        // "inside" never comes out.
        QVERIFY(linkLayerDiscardReceived(link));
        QVERIFY(linkLayerLineQuiet(link));
        QVERIFY(upper->decoded.isEmpty());
        feed(linkFrame("next"), 1);
        QCOMPARE(upper->decoded, PayloadList{"next"});
    }

    // The upper layer answers board queries from inside the decode call.
    void encodeInsideDecodeLeavesDecoderIntact()
    {
        // Encodes a reply from within the delivery callback while the decoder still holds received
        // bytes.
        upper->onDecode = [this](const QByteArray& payload) {
            const QByteArray answer = "re:" + payload.left(16);
            QVERIFY(linkLayerEncode(link, bytesOf(answer), sizeOf(answer)));
        };
        const QByteArray a = numbered(1650, 3), b("second"), c("third");
        const QByteArray stream = linkFrame(a) + linkFrame(b) + linkFrame(c);
        // Four bytes are held back, so the last frame completes in the second call, after replies
        // to the first two have already been encoded.
        const int cut = stream.size() - 4;
        QVERIFY(linkLayerDecode(link, bytesOf(stream), static_cast<uint32_t>(cut)));
        QVERIFY(linkLayerDecode(link, bytesOf(stream) + cut, 4));
        QCOMPARE(upper->decoded, (PayloadList{a, b, c}));
        QCOMPARE(serial->sent, (PayloadList{linkFrame("re:" + a.left(16)), linkFrame("re:second"), linkFrame("re:third")}));
    }

    void deleteInsideDecodeStopsDecoding()
    {
        // Deleting the instance from within the callback must stop the loop before "two" is
        // handled.
        upper->onDecode = [this](const QByteArray&) { QVERIFY(linkLayerDelete(link)); };
        const QByteArray stream = linkFrame("one") + linkFrame("two");
        QVERIFY(linkLayerDecode(link, bytesOf(stream), sizeOf(stream)));
        // The first decode still reports success even though the instance went away during it.
        QCOMPARE(upper->decoded, PayloadList{"one"});
        QVERIFY(!linkLayerDecode(link, bytesOf(stream), sizeOf(stream)));
    }

    void decodeNeedsUpperLayer()
    {
        LayerProbe otherSerial;
        LayerHandle unconnected = linkLayerInit(otherSerial.handle());
        QVERIFY(unconnected);
        const QByteArray frame = linkFrame("abc");
        // Without a connected upper layer, decode refuses the input.
        QVERIFY(!linkLayerDecode(unconnected, bytesOf(frame), sizeOf(frame)));
        QVERIFY(linkLayerDelete(unconnected));
    }

    // The instance from init holds one slot, so second fills the pool and a third init is refused.
    void poolOfTwoInstances()
    {
        LayerProbe otherSerial;
        LayerHandle second = linkLayerInit(otherSerial.handle());
        QVERIFY(second);
        QVERIFY(second != link);
        QVERIFY(!linkLayerInit(otherSerial.handle()));

        QVERIFY(linkLayerDelete(second));
        const QByteArray payload("p");
        // After deletion every call on the old handle is refused, including a second delete.
        QVERIFY(!linkLayerEncode(second, bytesOf(payload), sizeOf(payload)));
        QVERIFY(!linkLayerDecode(second, bytesOf(payload), sizeOf(payload)));
        QVERIFY(linkLayerConnectUpper(second, upper->handle()) != 0);
        QVERIFY(!linkLayerDelete(second));

        // The freed slot can be taken again.
        LayerHandle reused = linkLayerInit(otherSerial.handle());
        QVERIFY(reused);
        QVERIFY(linkLayerDelete(reused));
    }

    void unknownHandlesAreRefused()
    {
        LayerProbe stranger;
        const QByteArray payload("p");
        // Neither a null handle nor the handle of a probe that was never a link instance is
        // accepted.
        for (LayerHandle handle : {LayerHandle(nullptr), stranger.handle()}) {
            QVERIFY(!linkLayerEncode(handle, bytesOf(payload), sizeOf(payload)));
            QVERIFY(!linkLayerDecode(handle, bytesOf(payload), sizeOf(payload)));
            QVERIFY(linkLayerConnectUpper(handle, upper->handle()) != 0);
            QVERIFY(!linkLayerLineQuiet(handle));
            QVERIFY(!linkLayerDiscardReceived(handle));
            QVERIFY(!linkLayerDelete(handle));
        }
        // Nothing was forwarded to the probe behind the unknown handle.
        QVERIFY(stranger.sent.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestLinkLayer)
#include "tst_linklayer.moc"
