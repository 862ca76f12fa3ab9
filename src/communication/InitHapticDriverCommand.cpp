/*
 * Sends the haptic-driver setup command with no payload, passing the callback to the base's reply
 * handling.
 */
#include "InitHapticDriverCommand.h"

namespace QueryCmd {

InitHapticDriver::InitHapticDriver(Communication::Stack* stack)
    : FlagReplyQuery(CMD_SETUP_TEST, stack)
{
}

void InitHapticDriver::request(IListenerCallback* callback)
{
    sendWithCallback(QByteArray(), callback);
}

} // namespace QueryCmd
