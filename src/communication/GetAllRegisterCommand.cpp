/*
 * Reads all registers of one slot. The request is the slot byte alone. The reply is parsed record
 * by record into a list that is emitted only when every announced record was read.
 */
#include "GetAllRegisterCommand.h"

#include "dataReader.h"

#include <iostream>

namespace QueryCmd {

GetRegisters::GetRegisters(Communication::Stack* stack, unsigned char slot)
    : AbstractQueryHandler(CMD_READ_REGISTER, stack, true)
    , slot(slot)
{
}

void GetRegisters::request()
{
    sendRequest(QByteArray(1, char(slot)));
}

void GetRegisters::processSpecificData(QByteArray payload)
{
    QList<Register::Data> registers;
    DataReaderCtx reader;
    dataReaderInitCtx(&reader, reinterpret_cast<const uint8_t*>(payload.constData()), uint32_t(payload.size()));
    uint8_t count = 0;
    // An empty payload leaves count at zero, so an empty register list is emitted.
    if (!payload.isEmpty())
        dataReaderReadUint8(&reader, &count);
    for (int n = 0; n < count; ++n) {
        uint8_t address = 0;
        uint16_t value = 0;
        // The first short record ends parsing, and the records already read are discarded.
        if (!dataReaderReadUint8(&reader, &address) || !dataReaderReadUint16(&reader, &value)) {
            std::cerr << "Read-Register reply too short: " << int(count) << " registers announced, "
                      << payload.size() << " bytes received" << std::endl;
            return;
        }
        registers.append(Register::Data{address, value});
    }
    emit updateRegisters(registers);
}

} // namespace QueryCmd
