/*
 * Sends command 40's piezo settings, one record per instance, and emits success on any reply.
 */
#include "SetPiezoConfigCommand.h"

#include "utils2.h"

namespace QueryCmd {

SetPiezoConfigCommand::SetPiezoConfigCommand(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_SET_PIEZO_CONFIG, stack, true)
{
}

bool SetPiezoConfigCommand::setPiezoConfig(const std::vector<PiezoInstance>& instances)
{
    // A two-byte instance count comes first, then each record takes 3 + 4 + 4 = 11 bytes, so two
    // instances make 24 bytes.
    QByteArray payload = UInt16toArray2Byte(static_cast<uint16_t>(instances.size()));
    for (const PiezoInstance& instance : instances) {
        payload.append(char(instance.slot));
        payload.append(char(instance.channel));
        payload.append(char(static_cast<uint8_t>(instance.model)));
        payload.append(UInt32toArray4Byte(static_cast<uint32_t>(instance.minimum)));
        payload.append(UInt32toArray4Byte(static_cast<uint32_t>(instance.maximum)));
    }
    sendRequest(payload);
    return true;
}

// The reply's content is not read: even an empty one counts as success.
void SetPiezoConfigCommand::processSpecificData(QByteArray)
{
    emit setPiezoConfigSuccess();
}

} // namespace QueryCmd
