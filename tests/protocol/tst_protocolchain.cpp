/*
 * Runs the application layer on top of the link layer on top of a recording serial probe, feeding
 * whole link frames in and checking the frames sent back out. Chain wires the three together and
 * registers callbacks: responses are collected, and queries get an empty answer that the stack
 * sends at once. The tests check answering from inside a decode call, framing an outgoing command,
 * and that only two chains can be open together.
 */
#include "applicationLayer.h"
#include "frames.h"
#include "layerProbe.h"
#include "linkLayer.h"

#include <QtTest>

using PayloadList = QList<QByteArray>;

namespace {

// A serial port stand-in with the link and application layers above it, wired
// and answering board queries the way the communication stack does.
struct Chain {
    LayerProbe serial;
    LayerHandle link = nullptr;
    LayerHandle app = nullptr;
    QList<QByteArray> responses;

    // Copies the payload so it outlives the frame passed to the callback.
    static void onResponse(void* context, const ApplicationFrame* frame)
    {
        static_cast<Chain*>(context)->responses.append(
            QByteArray(reinterpret_cast<const char*>(frame->payload), static_cast<int>(frame->payloadSize)));
    }
    // Writes nothing into the writer, so each answer carries payload size 0000, as the expected
    // frames show.
    static uint8_t onQuery(void*, const ApplicationFrame*, DataReaderCtx*, DataWriterCtx*) { return 0; }

    bool open()
    {
        // When no link instance is free, link stays null and the chain fails to open, as the third
        // chain below shows.
        link = linkLayerInit(serial.handle());
        app = applicationLayerInit(link);
        return app && applicationLayerRegisterResponse(app, onResponse, this)
            && applicationLayerRegisterQueryHandler(app, onQuery, this);
    }
    ~Chain()
    {
        // If the application layer cannot be deleted, for example because it was never created,
        // the link is deleted on its own; a successful application delete already frees the link.
        if (!applicationLayerDelete(app))
            linkLayerDelete(link);
    }
    void receive(const QByteArray& bytes) { QVERIFY(linkLayerDecode(link, bytesOf(bytes), sizeOf(bytes))); }
};

} // namespace

class TestProtocolChain : public QObject {
    Q_OBJECT

private slots:
    void boardQueryIsAnsweredAtOnce()
    {
        Chain chain;
        QVERIFY(chain.open());
        // The query is answered with its third byte turned from 00 to 01 and its size cut to 0000.
        chain.receive(linkFrame(QByteArray::fromHex("10 2A 00 0A 0002 0304")));
        QCOMPARE(chain.serial.sent, PayloadList{linkFrame(QByteArray::fromHex("10 2A 01 0A 0000"))});
    }

    void answersInsideOneChunkKeepTheRestOfTheStream()
    {
        Chain chain;
        QVERIFY(chain.open());
        const QByteArray response = QByteArray::fromHex("10 05 01 23 0001 E7");
        const QByteArray stream = linkFrame(QByteArray::fromHex("10 01 00 0A 0000")) + linkFrame(response)
                                + linkFrame(QByteArray::fromHex("10 02 00 1D 0000"));
        // The last three bytes are held back, so the final query completes in a second call after
        // the first answer has already been sent.
        chain.receive(stream.left(stream.size() - 3));
        chain.receive(stream.right(3));
        // Only the frame marked 01 reaches onResponse, and the E7 inside its payload does not
        // disturb framing.
        QCOMPARE(chain.responses, PayloadList{QByteArray::fromHex("E7")});
        QCOMPARE(chain.serial.sent, (PayloadList{linkFrame(QByteArray::fromHex("10 01 01 0A 0000")),
                                                 linkFrame(QByteArray::fromHex("10 02 01 1D 0000"))}));
    }

    void requestIsFramed()
    {
        Chain chain;
        QVERIFY(chain.open());
        const QByteArray payload = QByteArray::fromHex("00");
        // The arguments 20 and 7 appear in the frame as bytes 0x14 and 0x07.
        QVERIFY(applicationLayerSendCommandAsynch(chain.app, 20, 7, bytesOf(payload), sizeOf(payload)));
        QCOMPARE(chain.serial.sent, PayloadList{linkFrame(QByteArray::fromHex("10 07 00 14 0001 00"))});
    }

    void twoChainsLiveAndAThirdIsRefused()
    {
        Chain first, second;
        QVERIFY(first.open());
        QVERIFY(second.open());
        {
            Chain third;
            // Two live link instances fill the pool, so the third chain gets no link.
            QVERIFY(!third.open());
            QVERIFY(!third.link);
        }
        first.receive(linkFrame(QByteArray::fromHex("10 11 00 0A 0000")));
        second.receive(linkFrame(QByteArray::fromHex("10 22 00 0A 0000")));
        QCOMPARE(first.serial.sent, PayloadList{linkFrame(QByteArray::fromHex("10 11 01 0A 0000"))});
        QCOMPARE(second.serial.sent, PayloadList{linkFrame(QByteArray::fromHex("10 22 01 0A 0000"))});

        // Deleting the application layer frees the link layer below it as well.
        QVERIFY(applicationLayerDelete(first.app));
        // The link was already freed with the application layer, so deleting it again is refused
        // and the slot can be reused.
        QVERIFY(!linkLayerDelete(first.link));
        QVERIFY(first.open());
    }
};

QTEST_APPLESS_MAIN(TestProtocolChain)
#include "tst_protocolchain.moc"
