/*
 * Decodes the periodic HTOL status event into a motherboard id, a cycle count and eight socket
 * records, and emits it. Only a payload of exactly 2 + 8 × 9 = 74 bytes is read, so every read
 * inside has its bytes.
 */
#include "HtolCommand.h"

#include "dataReader.h"

#include <iostream>

namespace EventCmd {
namespace {

constexpr int headerSize = 2;
constexpr int socketRecordSize = 9;
constexpr int statusSize = headerSize + Htol::HtolStatus::socketCount * socketRecordSize;

qint64 readCount8(DataReaderCtx& reader)
{
    uint8_t byte = 0;
    dataReaderReadUint8(&reader, &byte);
    // The byte is taken as signed before widening: 0xFF gives -1, 0x7F gives 127.
    return static_cast<int8_t>(byte);
}

Htol::HtolScStatus readSocket(DataReaderCtx& reader)
{
    Htol::HtolScStatus socket;
    socket.icErrorOvv = readCount8(reader);
    socket.icErrorOvt = readCount8(reader);
    socket.state = readCount8(reader);
    socket.fifo = readCount8(reader);
    socket.spi = readCount8(reader);
    uint32_t output = 0;
    // Unlike the other socket fields, the output is read as an unsigned 32-bit value and so stays
    // non-negative.
    dataReaderReadUint32(&reader, &output);
    socket.output = output;
    return socket;
}

} // namespace

HtolCommand::HtolCommand(Communication::Stack& stack)
    : AbstractEventHandler(CMD_HTOL_STATUS, &stack)
{
}

void HtolCommand::processSpecificData(QByteArray payload)
{
    std::cout << "Htol received data: " << (payload.isEmpty() ? '\0' : payload.at(0)) << std::endl;
    if (payload.size() != statusSize)
        return;

    DataReaderCtx reader;
    dataReaderInitCtx(&reader, reinterpret_cast<const uint8_t*>(payload.constData()),
                      static_cast<uint32_t>(payload.size()));
    Htol::HtolStatus status;
    dataReaderReadUint8(&reader, &status.mbId);
    dataReaderReadUint8(&reader, &status.cycles);
    // Sockets are filled in array order, matching their order in the payload.
    for (Htol::HtolScStatus& socket : status.scStatus)
        socket = readSocket(reader);
    emit htolStatusUpdate(status);
}

} // namespace EventCmd
