#pragma once

#include <QMetaType>

#include <cstdint>
#include <ostream>

// Status of a board's reply, carried in flag bits 1-3 of a response frame.
enum ResponseStatus : uint32_t {
    RESPONSE_SUCCESS = 0,
    RESPONSE_COMMAND_NOT_SUPPORTED = 1,
    RESPONSE_NOT_SUPPORTED_IN_CURRENT_MODE = 2,
    RESPONSE_REQUEST_FORMAT_ERROR = 3,
    RESPONSE_VERSION_MISMATCH = 4,
    RESPONSE_ERROR = 5,
    RESPONSE_UNDEFINED = 6,
};

// Writes the status text; 6 has an empty text, anything above it prints "Unknown error".
std::ostream& operator<<(std::ostream& out, const ResponseStatus& status);

Q_DECLARE_METATYPE(ResponseStatus)
