#pragma once

#include "EventCommandHandler.h"
#include "StatusInfoType.h"

#include <QMap>
#include <QString>

#include <functional>

namespace EventCmd {

// Event 10: chip error and warning states as the board raises and clears them. Each raised
// state is handed to a receiver that shows it and writes back the id of what it created; the
// matching clear later hands that id back. A state raised again before its clear is already
// shown and is not handed out a second time.
class IcStatus : public AbstractEventHandler
{
    Q_OBJECT

public:
    // `statusText` gives the text of an IC status code (empty for an unknown code); the
    // texts belong to the device model, which this layer does not see.
    IcStatus(Communication::Stack* stack, std::function<QString(int code)> statusText);

    // Forgets every raised state. The receiver's ids stop meaning anything when it drops its
    // boxes (on disconnection), so it must call this at the same time.
    void reset();

signals:
    // Emitted with a direct connection only: the receiver writes its id through `widgetId`
    // before the emit returns.
    void icStatusSetEvent(StatusInfoType type, QString displayMsg, unsigned int* widgetId);
    void icStatusClearEvent(unsigned int widgetId);

protected:
    // A payload that is not a whole number of 3-byte records is ignored whole.
    void processSpecificData(QByteArray payload) override;

private:
    void raise(std::int8_t code, std::uint8_t slot, unsigned short key);
    void clear(unsigned short key);

    std::function<QString(int code)> statusText;
    // Key: code in the low byte, slot in the high byte; value: the receiver's id.
    QMap<unsigned short, unsigned int> widgetIds;
};

} // namespace EventCmd
