/*
 * Formats a waveform result as three decimal values with units, one per line.
 */
#include "waveform/WaveformMeasurement.h"

#include "TestTexts.h"

namespace MfgTest {

std::string waveformText(const WaveformResult& value)
{
    return decimalText(value.amplitude) + " V\n" + decimalText(value.frequency) + " Hz\n" + decimalText(value.thd_n)
           + " %";
}

} // namespace MfgTest
