#pragma once

#include "ICommandListener.h"
#include "MfgTestPin.h"
#include "QueryCommandHandler.h"

#include <vector>

namespace QueryCmd {

// Command 202: the test firmware reads the level of each given GPIO.
class GetGpio : public AbstractQueryHandler
{
    Q_OBJECT

public:
    using Listener = ICommandListener<std::vector<MfgTest::Pin>>;
    static constexpr std::size_t maxPins = 255;

    explicit GetGpio(Communication::Stack* stack);

    // An empty list and more than 255 pins (the count travels in one byte) send nothing and
    // keep the listener given before. `listener` may be null (the one given before is kept).
    void request(const std::vector<MfgTest::Pin>& pins, Listener* listener);
    void disconnectListener() { listener = nullptr; }

    // The pins of an answer, in answer order; false when its length does not match its count.
    static bool decodePins(const QByteArray& payload, std::vector<MfgTest::Pin>& pins);

signals:
    void mcuIOStateReceived(std::vector<MfgTest::Pin> mcuIOs);

protected:
    // An answer whose length does not match its pin count is ignored.
    void processSpecificData(QByteArray payload) override;

private:
    static constexpr int recordSize = 3;
    static constexpr int headerSize = 1;
    static constexpr int numberOffset = 1;
    static constexpr int stateOffset = 2;

    Listener* listener = nullptr;
};

} // namespace QueryCmd
