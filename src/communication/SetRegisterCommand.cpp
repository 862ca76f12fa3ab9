/*
 * Writes one register of the slot fixed at construction and reports the board's acknowledgement as
 * a signal, also printing it to standard output.
 */
#include "SetRegisterCommand.h"

#include "utils2.h"

#include <iostream>

namespace QueryCmd {

SetRegister::SetRegister(Communication::Stack* stack, unsigned char slot)
    : AbstractQueryHandler(CMD_SET_REGISTER, stack, false)
    , slot(slot)
{
}

void SetRegister::request(Register::Data data)
{
    QByteArray payload;
    payload.append(char(slot));
    // Higher bits are dropped: address 0x1FF goes as 0xFF and value 0x12345 goes as 0x2345.
    payload.append(char(data.address & 0xFF));
    payload.append(UInt16toArray2Byte(uint16_t(data.value & 0xFFFF)));
    sendRequest(payload);
}

void SetRegister::processSpecificData(QByteArray payload)
{
    if (payload.isEmpty())
        return;
    const bool hasWritten = payload.at(0) != 0;
    std::cout << "Register has written: " << (hasWritten ? 1 : 0) << std::endl;
    emit setRegisterAck(hasWritten);
}

} // namespace QueryCmd
