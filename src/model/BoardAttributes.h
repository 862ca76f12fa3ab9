#pragma once

#include "BoardSupportType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Board {

// One piezo output of a slot.
struct Output {
    std::uint8_t index = 0; // channel number within the slot
    std::string name;
    bool enabledByDefault = false;
};

// One chip slot of a board that can run in Audio mode.
struct BspSlot {
    std::uint8_t index = 0; // slot id of the piezo and audio-mode configuration records
    std::string name;
    std::uint16_t chipId = 0; // key of icMap()
    std::vector<Output> outputs;
    std::uint8_t defaultAudioChannel = 0;
};

// The slot layout of one board type.
struct BspAttributes {
    BoardSupportType boardType{};
    std::vector<BspSlot> bspSlots;
    std::uint8_t audioChannelCount = 0; // 1 mono, 2 stereo
};

// The layout of a board type, or null when the board type is not supported in
// Audio mode. The record lives for the whole run.
const BspAttributes* findBspAttributes(BoardSupportType type);

} // namespace Board
