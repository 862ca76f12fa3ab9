/*
 * Sends command 201's GPIO levels and reports the board's answer as a signal and, on success, to
 * the stored listener.
 */
#include "SetGpioCommand.h"

#include "MfgListener.h"

namespace QueryCmd {

SetGpio::SetGpio(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_MCU_IO_WRITE_TEST, stack, true)
{
}

void SetGpio::request(const std::vector<MfgTest::Pin>& pins, const std::vector<bool>& levels,
                      ICommandListener<bool>* given)
{
    if (pins.empty() || pins.size() != levels.size() || pins.size() > maxPins)
        return;
    // Three bytes per pin follow the count byte, so two pins give 1 + 2 × 3 = 7 bytes.
    QByteArray payload(1, static_cast<char>(pins.size()));
    for (std::size_t i = 0; i < pins.size(); ++i) {
        payload.append(static_cast<char>(pins[i].port));
        payload.append(static_cast<char>(pins[i].number));
        payload.append(static_cast<char>(levels[i] ? 1 : 0));
    }
    sendRequest(payload);
    keepListener(listener, given);
}

void SetGpio::processSpecificData(QByteArray payload)
{
    if (payload.isEmpty())
        return;
    // Any nonzero first byte counts as written, and further bytes are not read.
    const bool hasWritten = payload.at(0) != 0;
    emit writeAckReceived(hasWritten);
    if (hasWritten && listener)
        listener->onSuccess(true);
}

} // namespace QueryCmd
