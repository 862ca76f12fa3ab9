#pragma once

#include "ICommandListener.h"
#include "MfgTestPin.h"
#include "QueryCommandHandler.h"

#include <vector>

namespace QueryCmd {

// Command 201: the test firmware drives each given GPIO to its level.
class SetGpio : public AbstractQueryHandler
{
    Q_OBJECT

public:
    static constexpr std::size_t maxPins = 255;

    explicit SetGpio(Communication::Stack* stack);

    // One level per pin. Empty lists, lists of different sizes and more than 255 pins (the
    // count travels in one byte) send nothing and keep the listener given before. `listener`
    // may be null (the one given before is kept); the request is on the line when this returns.
    void request(const std::vector<MfgTest::Pin>& pins, const std::vector<bool>& levels,
                 ICommandListener<bool>* listener);
    void disconnectListener() { listener = nullptr; }

signals:
    void writeAckReceived(bool hasWritten);

protected:
    // Only an acknowledgement (first byte not 0) reaches the listener; a refusal is signalled
    // as false, an empty answer is ignored.
    void processSpecificData(QByteArray payload) override;

private:
    ICommandListener<bool>* listener = nullptr;
};

} // namespace QueryCmd
