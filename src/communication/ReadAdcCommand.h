#pragma once

#include "AnalogValuesQuery.h"

namespace QueryCmd {

// Command 204: the test firmware reads the voltage on each of the given ADC channels.
class ReadAdc : public AnalogValuesQuery
{
    Q_OBJECT

public:
    static constexpr std::size_t maxChannels = 255;

    explicit ReadAdc(Communication::Stack* stack);

    // The channel count travels in one byte: a list of more than 255 channels sends nothing and
    // keeps the listener given before. `listener` may be null (the one given before is kept).
    void request(std::vector<unsigned char> channels, Listener* listener);
};

} // namespace QueryCmd
