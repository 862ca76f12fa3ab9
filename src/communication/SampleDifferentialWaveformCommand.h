#pragma once

#include "AnalogValuesQuery.h"

namespace QueryCmd {

// Command 209: the test firmware samples the difference between two ADC channels while the
// board under test plays.
class DifferentialSampleWaveform : public AnalogValuesQuery
{
    Q_OBJECT

public:
    explicit DifferentialSampleWaveform(Communication::Stack* stack);

    // `listener` may be null (the one given before is kept).
    void request(unsigned char channelA, unsigned char channelB, unsigned short count, unsigned short rate,
                 unsigned short last, Listener* listener);
};

} // namespace QueryCmd
