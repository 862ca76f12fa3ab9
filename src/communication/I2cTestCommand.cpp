/*
 * Sends a one-byte argument for the chip-ID test and hands the big-endian chip ID of the answer to
 * both the signal and the kept listener.
 */
#include "I2cTestCommand.h"

#include "MfgListener.h"

namespace QueryCmd {

i2cTestCommand::i2cTestCommand(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_I2C_TEST, stack, true)
{
    // Signal spies and queued connections look the argument type up by this name.
    qRegisterMetaType<uint16_t>("uint16_t");
}

void i2cTestCommand::request(unsigned char argument, ICommandListener<unsigned short>* given)
{
    sendRequest(QByteArray(1, static_cast<char>(argument)));
    // A null `given` keeps the earlier listener, which then receives this answer too.
    keepListener(listener, given);
}

void i2cTestCommand::processSpecificData(QByteArray payload)
{
    if (payload.size() < 2)
        return;
    // Bytes 0x12 0x34 give 0x1234; bytes after the second are ignored.
    const uint16_t chipId = static_cast<uint16_t>(static_cast<uint8_t>(payload.at(0)) << 8
                                                  | static_cast<uint8_t>(payload.at(1)));
    emit validateChipIdReceived(chipId);
    if (listener)
        listener->onSuccess(chipId);
}

} // namespace QueryCmd
