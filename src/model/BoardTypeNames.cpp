/*
 * Maps each board type to the text of its enumerator name, for display. The map is built by one
 * function, stored in a function-local static on the first call to boardEnumMapping and returned
 * by reference from then on. The names are string literals made by the preprocessor, so every
 * string_view points at storage that lives for the whole program.
 */
#include "BoardTypeNames.h"

namespace Board {
namespace {

// The name of a board type is its enumerator's name, spelled by the compiler.
#define BOARD_TYPE_NAME(type) {type, std::string_view(#type)}

// The BoardSupportType_Length sentinel is listed too, so it is shown under its own name. A board
// type missing from this list finds no entry. In a std::map initializer list a repeated key keeps
// its first entry.
std::map<BoardSupportType, std::string_view> buildBoardEnumMapping()
{
    return {
        BOARD_TYPE_NAME(BOARD_PCB_064),
        BOARD_TYPE_NAME(BOARD_PCB_069_DEVKIT),
        BOARD_TYPE_NAME(BOARD_PCB_071),
        BOARD_TYPE_NAME(BOARD_PCP_074_TestBench),
        BOARD_TYPE_NAME(QVR4120_BRD_C),
        BOARD_TYPE_NAME(BOARD_PCB_077),
        BOARD_TYPE_NAME(BOARD_PCB_079_DEVKIT),
        BOARD_TYPE_NAME(BOARD_PCB_080_FITNESSTRACKER),
        BOARD_TYPE_NAME(BOARD_PCB_086_QVR4120_DEVKIT),
        BOARD_TYPE_NAME(BOARD_PCB_087_MANUFACTURING_TEST),
        BOARD_TYPE_NAME(BOARD_PCB_092_HTOL_BT005),
        BOARD_TYPE_NAME(BOARD_PCB_081_HTOL_BT004),
        BOARD_TYPE_NAME(BOARD_PCB_103_FITNESSTRACKER),
        BOARD_TYPE_NAME(BOARD_PCB_121_QVR4120_DEVKIT),
        BOARD_TYPE_NAME(BOARD_PCB_136_B1_DEVKIT),
        BOARD_TYPE_NAME(BOARD_PCB_160_B1_QVR4120_DEVKIT),
        BOARD_TYPE_NAME(BOARD_PCB_136_B2_DEVKIT),
        BOARD_TYPE_NAME(BOARD_PCB_101_MANUFACTURING_TEST),
        BOARD_TYPE_NAME(BOARD_PCB_187_B1_QVR7350_DEVKIT),
        BOARD_TYPE_NAME(BoardSupportType_Length),
    };
}

#undef BOARD_TYPE_NAME

} // namespace

const std::map<BoardSupportType, std::string_view>& boardEnumMapping()
{
    static const std::map<BoardSupportType, std::string_view> map = buildBoardEnumMapping();
    return map;
}

} // namespace Board
