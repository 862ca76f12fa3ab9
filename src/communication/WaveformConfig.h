#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Waveform {

// One segment of a synthesized waveform.
struct Parameters {
    std::uint8_t reserved = 0; // always 0; no payload carries it
    float vmin = 0.0f;         // V
    float vmax = 0.0f;         // V
    float frequency = 0.0f;    // Hz
    std::uint32_t cycles = 0;
};

// A synthesized waveform as the playback commands carry it.
struct Config {
    std::uint32_t mode = 0; // one byte on the wire; 2 is FIFO mode
    std::vector<Parameters> segments;
    std::uint32_t samplingRate = 0;     // kSa/s
    std::uint16_t stabilization = 0;    // ms
    std::uint8_t activeChannelMask = 0; // bit n = output channel n; read back only, never sent
};

// Names a waveform stored on the board.
struct FeedbackIdentifier {
    std::uint32_t identifier = 0;
    std::string hfemClientId;
    std::string feedbackName;
};

// Added to the slot id (modulo 256) to name the waveform slot of a waveform sent
// without HFEM client id.
enum FeedbackId : std::uint32_t {};

} // namespace Waveform
