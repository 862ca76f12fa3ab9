#include "CommunicationStack.h"

#include "applicationLayer.h"
#include "TrafficLog.h"
#include "commPort.h"
#include "linkLayer.h"

#include <stdexcept>

namespace Communication {

namespace {

// The longest a request line waits in the buffer for a reply's batch.
constexpr int logFlushDelayMs = 100;

} // namespace

Stack::Stack()
    : serialController(this)
{
    commPort = commPortInit(&serialController);
    if (commPort)
        linkLayer = linkLayerInit(commPort);
    if (linkLayer)
        applicationLayer = applicationLayerInit(linkLayer);

    connect(&serialController, &SerialController::dataRx, this, &Stack::processRx);
    connect(&serialController, &SerialController::deviceDisconnected, this, &Stack::deviceDisconnected);
    // Gives up a false start that is holding good frames behind it.
    connect(&serialController, &SerialController::lineQuiet, this, &Stack::processLineQuiet);

    applicationLayerRegisterResponse(applicationLayer, &Stack::onResponse, this);
    applicationLayerRegisterQueryHandler(applicationLayer, &Stack::onQuery, this);
    logFlushTimer.setSingleShot(true);
    logFlushTimer.setInterval(logFlushDelayMs);
    connect(&logFlushTimer, &QTimer::timeout, this, [] { TrafficLog::flush(); });
    TrafficLog::install();
}

Stack::~Stack()
{
    // The application layer frees the link layer below it; a stack that got no application
    // layer frees only the link layer it holds, and never another stack's.
    if (applicationLayer)
        applicationLayerDelete(applicationLayer);
    else if (linkLayer)
        linkLayerDelete(linkLayer);
    commPortDelete(commPort);
    TrafficLog::flush();
}

int Stack::request(int commandId, QByteArray payload)
{
    const uint8_t seqId = sequenceCounter++;
    transmitRefused = false;
    // Sent by a plain call, not through the signal: on a busy line the signal's dispatch would
    // cost as much as the rest of the request. Whoever watches the signal sees each request as
    // it goes out.
    processTx(seqId, commandId, payload);
    emit dataToTransmit(seqId, commandId, payload);
    if (transmitRefused) {
        transmitRefused = false;
        throw std::runtime_error("Failed to transmit message to application layer");
    }
    return seqId;
}

bool Stack::connectTo(const QSerialPortInfo& info)
{
    return lineOpened(serialController.connectSerialPort(info));
}

bool Stack::connectTo(const QString& portName)
{
    return lineOpened(serialController.connectSerialPort(portName));
}

bool Stack::lineOpened(bool opened)
{
    if (opened)
        linkLayerDiscardReceived(linkLayer);
    return opened;
}

void Stack::disconnect()
{
    serialController.disconnectSerialPort();
}

void Stack::processTx(int seqId, int commandId, QByteArray payload)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const bool sent = applicationLayerSendCommandAsynch(applicationLayer, static_cast<uint8_t>(commandId),
                                                        static_cast<uint8_t>(seqId),
                                                        reinterpret_cast<const uint8_t*>(payload.constData()),
                                                        static_cast<uint32_t>(payload.size()));
    if (!sent) {
        transmitRefused = true;
        return;
    }
    TrafficLog::requestSent(commandId, seqId, payload.size());
    if (!logFlushTimer.isActive())
        logFlushTimer.start();
}

void Stack::processRx(const QByteArray& rxData)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    linkLayerDecode(linkLayer, reinterpret_cast<const uint8_t*>(rxData.constData()),
                    static_cast<uint32_t>(rxData.size()));
    if (!serialController.hasBufferedBytes())
        TrafficLog::flush();
}

void Stack::processLineQuiet()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    linkLayerLineQuiet(linkLayer);
    TrafficLog::flush();
}

void Stack::onResponse(void* context, const ApplicationFrame* frame)
{
    auto* stack = static_cast<Stack*>(context);
    if (!stack || !frame)
        return;
    const QByteArray payload(reinterpret_cast<const char*>(frame->payload), static_cast<int>(frame->payloadSize));
    const auto status = static_cast<ResponseStatus>(frame->status);
    TrafficLog::responseReceived(frame->commandId, frame->sequenceNumber, status, payload.size());
    emit stack->applicationFrameResponse(frame->commandId, frame->sequenceNumber, status, payload);
}

uint8_t Stack::onQuery(void* context, const ApplicationFrame* frame, DataReaderCtx*, DataWriterCtx*)
{
    auto* stack = static_cast<Stack*>(context);
    if (!stack)
        return RESPONSE_ERROR;
    const QByteArray payload(reinterpret_cast<const char*>(frame->payload), static_cast<int>(frame->payloadSize));
    emit stack->applicationFrameQuery(frame->commandId, frame->sequenceNumber, payload);
    return RESPONSE_SUCCESS;
}

} // namespace Communication
