#pragma once

#include <cstdint>

// The kind of an IC status box. Only 1 makes an error box: a receiver shows every other value
// as a warning.
enum StatusInfoType : std::int32_t {
    STATUS_INFO_WARNING = 0,
    STATUS_INFO_ERROR = 1,
};
