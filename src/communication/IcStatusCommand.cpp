#include "IcStatusCommand.h"

#include "SlotLabel.h"

#include <utility>

namespace EventCmd {
namespace {

constexpr int recordSize = 3;
constexpr std::int8_t highestErrorCode = 7;

} // namespace

IcStatus::IcStatus(Communication::Stack* stack, std::function<QString(int code)> statusText)
    : AbstractEventHandler(CMD_IC_STATUS_EVENT, stack)
    , statusText(std::move(statusText))
{
}

void IcStatus::reset()
{
    widgetIds.clear();
}

void IcStatus::processSpecificData(QByteArray payload)
{
    if (payload.size() % recordSize != 0)
        return;
    for (int at = 0; at < payload.size(); at += recordSize) {
        const auto codeByte = static_cast<std::uint8_t>(payload.at(at));
        const auto slot = static_cast<std::uint8_t>(payload.at(at + 1));
        const bool raised = payload.at(at + 2) != 0;
        if (codeByte == 0)
            continue;
        // The key takes the code byte unsigned: a signed byte would spread its sign over the
        // slot and make codes of 0x80 and above collide across slots.
        const auto key = static_cast<unsigned short>(codeByte | slot << 8);
        if (raised)
            raise(static_cast<std::int8_t>(codeByte), slot, key);
        else
            clear(key);
    }
}

void IcStatus::raise(std::int8_t code, std::uint8_t slot, unsigned short key)
{
    // Boards repeat a raised state in their periodic reports: it keeps its one box.
    if (widgetIds.contains(key))
        return;
    const QString message = statusText(code) + QStringLiteral("\n(Slot ") + Device::slotLabel(slot) + QLatin1Char(')');
    // Codes from 0x80 up read as negative and so count as errors, like 1 to 7.
    const StatusInfoType type = code <= highestErrorCode ? STATUS_INFO_ERROR : STATUS_INFO_WARNING;
    unsigned int widgetId = 0;
    emit icStatusSetEvent(type, message, &widgetId);
    widgetIds.insert(key, widgetId);
}

void IcStatus::clear(unsigned short key)
{
    if (widgetIds.contains(key))
        emit icStatusClearEvent(widgetIds.take(key));
}

} // namespace EventCmd
