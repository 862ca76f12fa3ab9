#pragma once

#include <cstdint>

// Board type as the board reports it (16 bits on the wire). The enumerator names
// also name the firmware image files, so their spelling is fixed. Values 10 to 15
// are unassigned; a value without an enumerator is carried through unchanged.
enum BoardSupportType : std::uint32_t {
    BOARD_PCB_064 = 0,
    BOARD_PCB_069_DEVKIT = 1,
    BOARD_PCB_071 = 2,
    BOARD_PCP_074_TestBench = 3,
    QVR4120_BRD_C = 4,
    BOARD_PCB_077 = 5,
    BOARD_PCB_079_DEVKIT = 6,
    BOARD_PCB_080_FITNESSTRACKER = 7,
    BOARD_PCB_086_QVR4120_DEVKIT = 8,
    BOARD_PCB_087_MANUFACTURING_TEST = 9,
    BOARD_PCB_092_HTOL_BT005 = 16,
    BOARD_PCB_081_HTOL_BT004 = 17,
    BOARD_PCB_103_FITNESSTRACKER = 18,
    BOARD_PCB_121_QVR4120_DEVKIT = 19,
    BOARD_PCB_136_B1_DEVKIT = 20,
    BOARD_PCB_160_B1_QVR4120_DEVKIT = 21,
    BOARD_PCB_136_B2_DEVKIT = 22,
    BOARD_PCB_101_MANUFACTURING_TEST = 23,
    BOARD_PCB_187_B1_QVR7350_DEVKIT = 24,
    BoardSupportType_Length = 25
};
