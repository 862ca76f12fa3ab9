#pragma once

#include "BoardSupportType.h"

#include <map>
#include <string_view>

namespace Board {

// The name of each board type, as shown by the firmware information dialog.
// Values 10 to 15 have no name; the reader supplies its own text for them.
const std::map<BoardSupportType, std::string_view>& boardEnumMapping();

} // namespace Board
