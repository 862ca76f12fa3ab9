/*
 * Packs command 208's request as one channel byte followed by count, rate and last, each through
 * the two-byte helper, and sends it with the listener.
 */
#include "SampleWaveformCommand.h"

#include "utils2.h"

namespace QueryCmd {

SampleWaveform::SampleWaveform(Communication::Stack* stack)
    : AnalogValuesQuery(CMD_SAMPLE_WAVEFORM_TEST, stack)
{
}

void SampleWaveform::request(unsigned char channel, unsigned short count, unsigned short rate,
                             unsigned short last, Listener* listener)
{
    // Seven bytes in all: 1 + 3 × 2.
    const QByteArray payload = QByteArray(1, static_cast<char>(channel)) + UInt16toArray2Byte(count)
                             + UInt16toArray2Byte(rate) + UInt16toArray2Byte(last);
    sendWithListener(payload, listener);
}

} // namespace QueryCmd
