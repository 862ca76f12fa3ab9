#pragma once

#include "ResponseStatus.h"
#include "layerInterface.h"
#include "serialcontroller.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPortInfo>
#include <QTimer>

#include <mutex>

struct ApplicationFrame;
struct DataReaderCtx;
struct DataWriterCtx;

namespace Communication {

// The one object through which every part of the program talks to a board: it sends commands,
// hands every reply and board event out as signals, and writes the traffic log (flushed once per
// batch of received bytes, and never lost at exit).
class Stack : public QObject
{
    Q_OBJECT

public:
    Stack();
    ~Stack() override;

    // Sends the command and returns the sequence number it used, without waiting for a reply.
    // Throws std::runtime_error "Failed to transmit message to application layer" when the
    // protocol chain refuses the frame: a payload above 1644 bytes, or a stack that got no chain.
    int request(int commandId, QByteArray payload);

    // A line that opens starts with nothing held of a frame that an earlier line began.
    bool connectTo(const QSerialPortInfo& info);
    bool connectTo(const QString& portName);
    void disconnect();

signals:
    void applicationFrameResponse(int commandId, int seqId, ResponseStatus responseStatus, QByteArray payload);
    void applicationFrameQuery(int commandId, int seqId, QByteArray payload);
    // Every request, right after request() has handed it to the line (or the chain refused it).
    void dataToTransmit(int seqId, int commandId, QByteArray payload);
    void deviceDisconnected();

private slots:
    void processTx(int seqId, int commandId, QByteArray payload);
    void processRx(const QByteArray& rxData);
    void processLineQuiet();

private:
    bool lineOpened(bool opened);

    static void onResponse(void* context, const ApplicationFrame* frame);
    static uint8_t onQuery(void* context, const ApplicationFrame* frame, DataReaderCtx* reader, DataWriterCtx* writer);

    SerialController serialController;
    std::recursive_mutex mutex;
    LayerHandle applicationLayer = nullptr;
    LayerHandle linkLayer = nullptr;
    LayerHandle commPort = nullptr;
    uint8_t sequenceCounter = 0;
    // Set by processTx for the request in flight: the failure leaves through request(), after
    // the watchers of dataToTransmit have seen the request.
    bool transmitRefused = false;
    // Request lines wait for the flush of the reply's batch; this one flushes them when no reply
    // comes.
    QTimer logFlushTimer;
};

} // namespace Communication
