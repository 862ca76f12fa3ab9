#include "CommunicationStack.h"

#include "CmdNames.h"
#include "applicationLayer.h"
#include "commPort.h"
#include "linkLayer.h"

#include <iostream>
#include <stdexcept>

namespace Communication {

namespace {

// Larger payloads are dropped before they reach the protocol chain; the request then ends in
// its handler's time-out.
constexpr int maxTransmitPayload = 1649;

void writeFrameLine(const char* direction, int commandId, int seqId, int payloadSize)
{
    std::cout << direction << CommandId(commandId) << "\t(SeqNb=" << seqId << ", Payload size=" << payloadSize
              << ")" << std::endl;
}

} // namespace

Stack::Stack()
    : serialController(this)
{
    commPort = commPortInit(&serialController);
    if (commPort)
        linkLayer = linkLayerInit(commPort);
    if (linkLayer)
        applicationLayer = applicationLayerInit(linkLayer);

    connect(this, &Stack::dataToTransmit, this, &Stack::processTx);
    connect(&serialController, &SerialController::dataRx, this, &Stack::processRx);
    connect(&serialController, &SerialController::deviceDisconnected, this, &Stack::deviceDisconnected);

    applicationLayerRegisterResponse(applicationLayer, &Stack::onResponse, this);
    applicationLayerRegisterQueryHandler(applicationLayer, &Stack::onQuery, this);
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
}

int Stack::request(int commandId, QByteArray payload)
{
    const uint8_t seqId = sequenceCounter++;
    transmitRefused = false;
    emit dataToTransmit(seqId, commandId, payload);
    if (transmitRefused) {
        transmitRefused = false;
        throw std::runtime_error("Failed to transmit message to application layer");
    }
    return seqId;
}

bool Stack::connectTo(const QSerialPortInfo& info)
{
    return serialController.connectSerialPort(info);
}

bool Stack::connectTo(const QString& portName)
{
    return serialController.connectSerialPort(portName);
}

void Stack::disconnect()
{
    serialController.disconnectSerialPort();
}

void Stack::processTx(int seqId, int commandId, QByteArray payload)
{
    if (payload.size() > maxTransmitPayload)
        return;
    std::lock_guard<std::recursive_mutex> lock(mutex);
    writeFrameLine(">> ", commandId, seqId, payload.size());
    const bool sent = applicationLayerSendCommandAsynch(applicationLayer, static_cast<uint8_t>(commandId),
                                                        static_cast<uint8_t>(seqId),
                                                        reinterpret_cast<const uint8_t*>(payload.constData()),
                                                        static_cast<uint32_t>(payload.size()));
    if (!sent)
        transmitRefused = true;
}

void Stack::processRx(const QByteArray& rxData)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    linkLayerDecode(linkLayer, reinterpret_cast<const uint8_t*>(rxData.constData()),
                    static_cast<uint32_t>(rxData.size()));
}

void Stack::onResponse(void* context, const ApplicationFrame* frame)
{
    auto* stack = static_cast<Stack*>(context);
    if (!stack || !frame)
        return;
    const QByteArray payload(reinterpret_cast<const char*>(frame->payload), static_cast<int>(frame->payloadSize));
    const auto status = static_cast<ResponseStatus>(frame->status);
    writeFrameLine("<< ", frame->commandId, frame->sequenceNumber, payload.size());
    if (status != RESPONSE_SUCCESS) {
        std::cerr << "Request error : cmd=" << CommandId(frame->commandId) << ", seq nb=" << int(frame->sequenceNumber)
                  << ", response status=" << status << "(" << int(frame->status) << ")" << std::endl;
    }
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
