#pragma once

#include "AnalogValuesQuery.h"

namespace QueryCmd {

// Command 208: the test firmware samples one ADC channel while the board under test plays.
class SampleWaveform : public AnalogValuesQuery
{
    Q_OBJECT

public:
    explicit SampleWaveform(Communication::Stack* stack);

    // The three numbers go to the firmware as they stand, in this order. `listener` may be null
    // (the one given before is kept).
    void request(unsigned char channel, unsigned short count, unsigned short rate, unsigned short last,
                 Listener* listener);
};

} // namespace QueryCmd
