/*
 * Sends command 205's DAC voltage request and turns the board's reply into an acknowledgement
 * signal with the module and pin the reply names.
 */
#include "SetDACCommandHandler.h"

#include "utils2.h"

namespace QueryCmd {

namespace {

uint8_t byteAt(const QByteArray& payload, int at)
{
    // Reading past the end yields 0 instead of an out-of-range access.
    return payload.size() > at ? static_cast<uint8_t>(payload.at(at)) : 0;
}

} // namespace

SetDAC::SetDAC(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_DAC_WRITE_TEST, stack, true)
{
    // Signal spies and queued connections look the argument types up by these names.
    qRegisterMetaType<uint8_t>("uint8_t");
}

void SetDAC::request(float voltage, unsigned char moduleId, unsigned char pinId)
{
    QByteArray payload = FloattoArray2Byte(voltage);
    payload.append(static_cast<char>(moduleId));
    payload.append(static_cast<char>(pinId));
    sendRequest(payload);
}

void SetDAC::processSpecificData(QByteArray payload)
{
    if (payload.isEmpty())
        return;
    // A one-byte reply 01 emits true with module 0 and pin 0.
    emit writeAckReceived(byteAt(payload, 0) != 0, byteAt(payload, 1), byteAt(payload, 2));
}

} // namespace QueryCmd
