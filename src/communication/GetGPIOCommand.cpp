/*
 * Reads the state of chosen microcontroller pins. The request holds a count byte followed by the
 * port and number of each pin. The reply's records are decoded into pins with their state, emitted
 * as a signal and passed to the listener.
 */
#include "GetGPIOCommand.h"

#include "MfgListener.h"

namespace QueryCmd {

GetGpio::GetGpio(Communication::Stack* stack)
    : AbstractQueryHandler(CMD_MCU_IO_READ_TEST, stack, true)
{
    // Signal spies and queued connections look the argument type up by this name.
    qRegisterMetaType<std::vector<MfgTest::Pin>>();
}

void GetGpio::request(const std::vector<MfgTest::Pin>& pins, Listener* given)
{
    // An empty list or one longer than maxPins sends nothing and leaves the listener as it was.
    if (pins.empty() || pins.size() > maxPins)
        return;
    QByteArray payload(1, static_cast<char>(pins.size()));
    for (const MfgTest::Pin& pin : pins) {
        payload.append(static_cast<char>(pin.port));
        payload.append(static_cast<char>(pin.number));
    }
    sendRequest(payload);
    keepListener(listener, given);
}

bool GetGpio::decodePins(const QByteArray& payload, std::vector<MfgTest::Pin>& pins)
{
    if (payload.isEmpty())
        return false;
    // A board may report 128 pins and more: the count is unsigned.
    const int count = static_cast<unsigned char>(payload.at(0));
    // The size must match the count exactly, so a reply with missing or extra bytes is rejected
    // whole and nothing is emitted.
    if (payload.size() != headerSize + recordSize * count)
        return false;
    pins.clear();
    for (int record = headerSize; record < payload.size(); record += recordSize) {
        MfgTest::Pin pin;
        pin.port = static_cast<std::uint8_t>(payload.at(record));
        pin.number = static_cast<std::uint8_t>(payload.at(record + numberOffset));
        // Any non-zero state byte becomes 1.
        pin.state = payload.at(record + stateOffset) != 0 ? 1 : 0;
        pins.push_back(pin);
    }
    return true;
}

void GetGpio::processSpecificData(QByteArray payload)
{
    std::vector<MfgTest::Pin> pins;
    if (!decodePins(payload, pins))
        return;
    emit mcuIOStateReceived(pins);
    if (listener)
        listener->onSuccess(pins);
}

} // namespace QueryCmd
