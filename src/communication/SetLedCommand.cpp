/*
 * Builds command 206's LED request from the count byte and the LED bytes and sends it with the
 * callback through the inherited path.
 */
#include "SetLedCommand.h"

namespace QueryCmd {

SetLed::SetLed(Communication::Stack* stack)
    : FlagReplyQuery(CMD_LED_TEST, stack)
{
}

void SetLed::request(unsigned char count, std::vector<unsigned char> leds, IListenerCallback* callback)
{
    QByteArray payload(1, static_cast<char>(count));
    for (unsigned char led : leds)
        payload.append(static_cast<char>(led));
    sendWithCallback(payload, callback);
}

} // namespace QueryCmd
