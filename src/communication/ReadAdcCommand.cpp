/*
 * Builds command 204's request, one count byte then one byte per channel, and passes it with the
 * listener to the inherited send.
 */
#include "ReadAdcCommand.h"

namespace QueryCmd {

ReadAdc::ReadAdc(Communication::Stack* stack)
    : AnalogValuesQuery(CMD_ADC_READ_TEST, stack)
{
}

void ReadAdc::request(std::vector<unsigned char> channels, Listener* listener)
{
    if (channels.size() > maxChannels)
        return;
    // Channels {1, 4, 7} give the bytes 03 01 04 07.
    QByteArray payload(1, static_cast<char>(channels.size()));
    for (unsigned char channel : channels)
        payload.append(static_cast<char>(channel));
    sendWithListener(payload, listener);
}

} // namespace QueryCmd
