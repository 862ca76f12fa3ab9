/*
 * Decodes the piezo-config reply into a list of per-output voltage windows and emits it; the
 * request goes out through the base with an empty payload and a time-out.
 */
#include "GetPiezoConfigCommand.h"

#include "dataReader.h"

namespace QueryCmd {

GetPiezoConfigCommand::GetPiezoConfigCommand(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_GET_PIEZO_CONFIG, stack, true)
{
}

void GetPiezoConfigCommand::processSpecificData(QByteArray payload)
{
    DataReaderCtx reader;
    dataReaderInitCtx(&reader, reinterpret_cast<const uint8_t*>(payload.constData()),
                      static_cast<uint32_t>(payload.size()));
    std::vector<PiezoInstance> instances;
    uint32_t count = 0;
    // A count that cannot be read leaves the list empty, and the empty list is still emitted.
    if (dataReaderReadArraySize(&reader, &count)) {
        for (uint32_t i = 0; i < count; ++i) {
            PiezoInstance instance;
            uint8_t model = 0;
            // One read after another: the first that lacks bytes sets the error flag and
            // the following ones move nothing.
            dataReaderReadUint8(&reader, &instance.slot);
            dataReaderReadUint8(&reader, &instance.channel);
            dataReaderReadUint8(&reader, &model);
            dataReaderReadInt32(&reader, &instance.minimum);
            dataReaderReadInt32(&reader, &instance.maximum);
            // A record cut short is dropped whole, along with anything after it: with 11-byte
            // records, a count of 3 followed by 25 bytes yields two records.
            if (reader.error)
                break;
            instance.model = static_cast<PiezoModelEnum>(model);
            instances.push_back(instance);
        }
    }
    emit piezoConfigReceived(instances);
}

} // namespace QueryCmd
