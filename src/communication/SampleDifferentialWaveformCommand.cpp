/*
 * Packs command 209's request as the two channel bytes followed by count, rate and last, each
 * through the two-byte helper, and sends it with the listener.
 */
#include "SampleDifferentialWaveformCommand.h"

#include "utils2.h"

namespace QueryCmd {

DifferentialSampleWaveform::DifferentialSampleWaveform(Communication::Stack* stack)
    : AnalogValuesQuery(CMD_SAMPLE_DIFFERENTIAL_WAVEFORM_TEST, stack)
{
}

void DifferentialSampleWaveform::request(unsigned char channelA, unsigned char channelB, unsigned short count,
                                         unsigned short rate, unsigned short last, Listener* listener)
{
    QByteArray payload;
    payload.append(static_cast<char>(channelA));
    payload.append(static_cast<char>(channelB));
    // Each short adds two bytes, so the payload is eight bytes long.
    payload += UInt16toArray2Byte(count) + UInt16toArray2Byte(rate) + UInt16toArray2Byte(last);
    sendWithListener(payload, listener);
}

} // namespace QueryCmd
