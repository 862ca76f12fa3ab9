/*
 * Holds the slot layout of each board type that can run in Audio mode, and lets callers look a
 * layout up by board type. The layouts are written out as a table and copied into a map on the
 * first lookup. The map is kept in a function-local static, so findBspAttributes hands out
 * pointers into a map that never changes afterwards. A board type missing from the table gives a
 * null pointer.
 */
#include "BoardAttributes.h"

#include <map>

namespace Board {
namespace {

// Each slot's chip ID must be a key of icMap: 0x006A, 0x4114 and 0x0031 are the QVR2280, QVR4120
// Rev C and QVR7350 rows there. The two-channel boards alternate their slots' default audio
// channel between 0 and 1.
std::map<BoardSupportType, BspAttributes> buildBspMap()
{
    // Slot: index, name, chip ID, outputs (index, name, enabled by default), default audio channel.
    const BspAttributes boards[] = {
        {BOARD_PCB_136_B1_DEVKIT,
         {
             {0, "Ch A.", 0x006A, {{0, "Channel A", true}}, 0},
             {1, "Ch B", 0x006A, {{0, "Channel B", true}}, 1},
         },
         2},
        {BOARD_PCB_136_B2_DEVKIT,
         {
             {0, "Slot A", 0x006A, {{0, "Channel A", true}}, 0},
             {1, "Slot B", 0x006A, {{0, "Channel B", true}}, 1},
         },
         2},
        {BOARD_PCB_160_B1_QVR4120_DEVKIT,
         {
             {0, "Slot A", 0x4114,
              {{0, "Channel 0", true}, {1, "Channel 1", false}, {2, "Channel 2", false}, {3, "Channel 3", false}},
              0},
         },
         1},
        {BOARD_PCB_187_B1_QVR7350_DEVKIT,
         {
             {0, "Slot A", 0x0031, {{0, "Channel A", true}}, 0},
             {1, "Slot B", 0x0031, {{0, "Channel A", false}}, 1},
             {2, "Slot C", 0x0031, {{0, "Channel A", false}}, 0},
             {3, "Slot D", 0x0031, {{0, "Channel A", false}}, 1},
         },
         2},
    };

    std::map<BoardSupportType, BspAttributes> map;
    // emplace never replaces an existing key, so if a board type were listed twice the first entry
    // would be kept and the later one silently dropped.
    for (const BspAttributes& board : boards)
        map.emplace(board.boardType, board);
    return map;
}

const std::map<BoardSupportType, BspAttributes>& bspMap()
{
    static const std::map<BoardSupportType, BspAttributes> map = buildBspMap();
    return map;
}

} // namespace

const BspAttributes* findBspAttributes(BoardSupportType type)
{
    const auto entry = bspMap().find(type);
    // The pointer refers to an element of the static map. Since that map is const and lives until
    // exit, the pointer stays valid for the run.
    return entry == bspMap().end() ? nullptr : &entry->second;
}

} // namespace Board
