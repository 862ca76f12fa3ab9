/*
 * Runs the application layer on top of a LayerProbe that stands in as its link layer, feeding it
 * hand-built frames and reading what it sends down. Each slot gets a fresh layer from init with
 * the Delivered recorder registered for both responses and queries. Cleanup deletes the layer
 * before the probe it talks to. The frames have a six-byte header: protocol 0x10, sequence number,
 * a flags byte with response bit 0x01 and the status in bits 1 to 3, command id, and a big-endian
 * payload size. The payload follows the header.
 */
#include "applicationLayer.h"
#include "frames.h"
#include "layerProbe.h"
#include "linkLayer.h"

#include <QtTest>

using PayloadList = QList<QByteArray>;

namespace {

// Records every frame handed to the callbacks; the context given at registration is this object.
// The answer fields let a slot choose what the query handler writes back.
struct Delivered {
    QList<ApplicationFrame> responses;
    QList<QByteArray> responsePayloads;
    QList<ApplicationFrame> queries;
    QByteArray answerPayload;  // the query handler writes it
    uint8_t answerStatus = 0;

    static void onResponse(void* context, const ApplicationFrame* frame)
    {
        auto* self = static_cast<Delivered*>(context);
        self->responses.append(*frame);
        // The frame holds only a pointer and a size for its payload, so the bytes are copied for
        // later comparison.
        self->responsePayloads.append(QByteArray(reinterpret_cast<const char*>(frame->payload),
                                                 static_cast<int>(frame->payloadSize)));
    }
    static uint8_t onQuery(void* context, const ApplicationFrame* frame, DataReaderCtx* reader, DataWriterCtx* writer)
    {
        auto* self = static_cast<Delivered*>(context);
        self->queries.append(*frame);
        // A status of 5 in the answer would show that the reader did not span exactly the payload.
        if (dataReaderGetSizeRemaining(reader) != frame->payloadSize)
            return 5;
        dataWriterWriteInto(writer, bytesOf(self->answerPayload), sizeOf(self->answerPayload));
        return self->answerStatus;
    }
};

// Bytes 0, 1, 2 and so on, wrapping at 256, so that payloads at the size limit are easy to tell
// apart.
QByteArray numbered(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(i & 0xFF));
    return bytes;
}

} // namespace

class TestApplicationLayer : public QObject {
    Q_OBJECT

    // The link layer below is a probe here; the full chain has its own tests.
    LayerProbe* link = nullptr;
    LayerHandle app = nullptr;
    Delivered* delivered = nullptr;

    void decode(const QByteArray& frame) { applicationDecoder(app, bytesOf(frame), sizeOf(frame)); }

private slots:
    void init()
    {
        link = new LayerProbe;
        delivered = new Delivered;
        app = applicationLayerInit(link->handle());
        QVERIFY(app);
        // Initialisation connects the new layer as the probe's upper layer.
        QCOMPARE(link->connected, app);
        QVERIFY(applicationLayerRegisterResponse(app, Delivered::onResponse, delivered));
        QVERIFY(applicationLayerRegisterQueryHandler(app, Delivered::onQuery, delivered));
    }
    void cleanup()
    {
        // The layer is deleted first, since its delete asks the link below to remove itself, as
        // refusedLowerDeleteKeepsInstance shows.
        applicationLayerDelete(app);
        delete link;
        delete delivered;
    }

    // Flags 0x0B is a response with status 5, while 0x0D and 0x0F carry statuses 6 and 7, which
    // are dropped. A set flag bit above the status, a size field that differs from the payload, a
    // protocol byte other than 0x10, or fewer than six bytes also drops the frame. A query passes
    // whatever its status bits hold.
    void headerDecoding_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("responses");
        QTest::addColumn<int>("queries");
        QTest::newRow("response, empty payload") << QByteArray::fromHex("10 07 01 23 0000") << 1 << 0;
        QTest::newRow("response, payload") << QByteArray::fromHex("10 07 01 23 0002 AB CD") << 1 << 0;
        QTest::newRow("status 5 delivered") << QByteArray::fromHex("10 07 0B 23 0000") << 1 << 0;
        QTest::newRow("status 6 dropped") << QByteArray::fromHex("10 07 0D 23 0000") << 0 << 0;
        QTest::newRow("status 7 dropped") << QByteArray::fromHex("10 07 0F 23 0000") << 0 << 0;
        QTest::newRow("response flags 0x11") << QByteArray::fromHex("10 07 11 23 0000") << 0 << 0;
        QTest::newRow("query flags 0x10") << QByteArray::fromHex("10 07 10 23 0000") << 0 << 0;
        QTest::newRow("query flags 0x80") << QByteArray::fromHex("10 07 80 23 0000") << 0 << 0;
        QTest::newRow("query status bits ignored") << QByteArray::fromHex("10 07 0E 23 0001 55") << 0 << 1;
        QTest::newRow("size one more") << QByteArray::fromHex("10 07 01 23 0003 AB CD") << 0 << 0;
        QTest::newRow("size one less") << QByteArray::fromHex("10 07 01 23 0001 AB CD") << 0 << 0;
        QTest::newRow("protocol byte 0x11") << QByteArray::fromHex("11 07 01 23 0000") << 0 << 0;
        QTest::newRow("5-byte frame") << QByteArray::fromHex("10 07 01 23 00") << 0 << 0;
    }
    void headerDecoding()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, responses);
        QFETCH(int, queries);
        decode(frame);
        QCOMPARE(delivered->responses.size(), responses);
        QCOMPARE(delivered->queries.size(), queries);
        // Each delivered query is answered with exactly one frame sent down.
        QCOMPARE(link->sent.size(), queries);
    }

    void responseFields()
    {
        decode(QByteArray::fromHex("10 07 0B 23 0002 AB CD"));
        QCOMPARE(delivered->responses.size(), 1);
        const ApplicationFrame& frame = delivered->responses.first();
        QCOMPARE(frame.protocol, APPLICATION_PROTOCOL_BYTE);
        QCOMPARE(frame.sequenceNumber, uint8_t(0x07));
        QVERIFY(frame.isResponse);
        QCOMPARE(frame.status, uint8_t(5));
        QCOMPARE(frame.commandId, uint8_t(0x23));
        QCOMPARE(delivered->responsePayloads.first(), QByteArray::fromHex("ABCD"));
    }

    void queryAnswerCarriesStatusAndPayload_data()
    {
        QTest::addColumn<quint8>("status");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty success") << quint8(0) << QByteArray() << QByteArray::fromHex("10 2A 01 0A 0000");
        QTest::newRow("payload, status 3") << quint8(3) << QByteArray::fromHex("0102")
                                           << QByteArray::fromHex("10 2A 07 0A 0002 0102");
        // Status 0x0D keeps only its low three bits, 5, which with the response bit gives flags
        // 0x0B.
        QTest::newRow("only low 3 bits of status") << quint8(0x0D) << QByteArray()
                                                   << QByteArray::fromHex("10 2A 0B 0A 0000");
    }
    void queryAnswerCarriesStatusAndPayload()
    {
        QFETCH(quint8, status);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, answer);
        delivered->answerStatus = status;
        delivered->answerPayload = payload;
        // The answer reuses the query's sequence number 0x2A and command 0x0A and sets the
        // response bit.
        decode(QByteArray::fromHex("10 2A 00 0A 0001 99"));
        QCOMPARE(link->sent, PayloadList{answer});
    }

    void answerPayloadLimits()
    {
        delivered->answerPayload = numbered(1644);
        decode(QByteArray::fromHex("10 01 00 0A 0000"));
        delivered->answerPayload = numbered(1645);
        decode(QByteArray::fromHex("10 02 00 0A 0000"));
        // 1644 bytes (0x066C) is the largest answer payload. At 1645 an answer still goes out, but
        // empty and with status 0.
        QCOMPARE(link->sent, (PayloadList{QByteArray::fromHex("10 01 01 0A 066C") + numbered(1644),
                                          QByteArray::fromHex("10 02 01 0A 0000")}));
    }

    void unregisteredCallbacksDropFrames()
    {
        LayerProbe otherLink;
        LayerHandle bare = applicationLayerInit(otherLink.handle());
        QVERIFY(bare);
        // Without registered callbacks, both a query frame and a response frame are refused, and
        // nothing is answered.
        for (const char* hex : {"10 01 00 0A 0000", "10 01 01 0A 0000"}) {
            const QByteArray frame = QByteArray::fromHex(hex);
            QVERIFY(!applicationDecoder(bare, bytesOf(frame), sizeOf(frame)));
        }
        QVERIFY(otherLink.sent.isEmpty());
        QVERIFY(applicationLayerDelete(bare));
    }

    void sendCommand()
    {
        const QByteArray payload = QByteArray::fromHex("0A0B");
        QVERIFY(applicationLayerSendCommandAsynch(app, 20, 0x81, bytesOf(payload), sizeOf(payload)));
        QVERIFY(applicationLayerSendCommandAsynch(app, 255, 0x82, nullptr, 0));
        // The second argument is the command id (20 = 0x14) and the third the sequence number, so
        // the header reads 10 81 00 14.
        QCOMPARE(link->sent, (PayloadList{QByteArray::fromHex("10 81 00 14 0002 0A0B"),
                                          QByteArray::fromHex("10 82 00 FF 0000")}));
    }

    void sendPayloadLimits()
    {
        const QByteArray largest = numbered(1644);
        QVERIFY(applicationLayerSendCommandAsynch(app, 1, 2, bytesOf(largest), sizeOf(largest)));
        QCOMPARE(link->sent.size(), 1);
        // Six header bytes plus 1644 payload bytes.
        QCOMPARE(link->sent.first().size(), 1650);
        QCOMPARE(link->sent.first(), QByteArray::fromHex("10 02 00 01 066C") + largest);

        const QByteArray tooLarge = numbered(1645);
        QVERIFY(!applicationLayerSendCommandAsynch(app, 1, 3, bytesOf(tooLarge), sizeOf(tooLarge)));
        // A null payload with a non-zero length is refused too.
        QVERIFY(!applicationLayerSendCommandAsynch(app, 1, 4, nullptr, 1));
        QCOMPARE(link->sent.size(), 1);
    }

    void sendPassesOnLowerRefusal()
    {
        link->acceptSend = false;
        QVERIFY(!applicationLayerSendCommandAsynch(app, 1, 2, nullptr, 0));
    }

    void refusedConnectionFreesInstance()
    {
        LayerProbe refusing;
        refusing.connectResult = -1;
        // A lower layer whose connect returns -1, and a null lower handle, both make init fail; a
        // later init on another probe still succeeds.
        QVERIFY(!applicationLayerInit(refusing.handle()));
        QVERIFY(!applicationLayerInit(nullptr));
        LayerProbe otherLink;
        LayerHandle second = applicationLayerInit(otherLink.handle());
        QVERIFY(second);
        QVERIFY(applicationLayerDelete(second));
    }

    void refusedLowerDeleteKeepsInstance()
    {
        link->acceptRemove = false;
        // When the link refuses removal, delete fails and the instance can still send.
        // acceptRemove is restored so that cleanup can delete it.
        QVERIFY(!applicationLayerDelete(app));
        QVERIFY(applicationLayerSendCommandAsynch(app, 1, 2, nullptr, 0));
        link->acceptRemove = true;
    }

    void unknownHandlesAreRefused()
    {
        LayerProbe stranger;
        const QByteArray frame = QByteArray::fromHex("10 01 01 0A 0000");
        // Neither a null handle nor a probe's own handle, which no init returned, is accepted by
        // any entry point.
        for (LayerHandle handle : {LayerHandle(nullptr), stranger.handle()}) {
            QVERIFY(!applicationLayerRegisterResponse(handle, Delivered::onResponse, delivered));
            QVERIFY(!applicationLayerRegisterQueryHandler(handle, Delivered::onQuery, delivered));
            QVERIFY(!applicationLayerSendCommandAsynch(handle, 1, 2, nullptr, 0));
            QVERIFY(!applicationDecoder(handle, bytesOf(frame), sizeOf(frame)));
            QVERIFY(!applicationLayerDelete(handle));
        }
        QVERIFY(stranger.sent.isEmpty());
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestApplicationLayer)
#include "tst_applicationlayer.moc"
