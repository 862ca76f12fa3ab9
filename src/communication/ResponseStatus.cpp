/*
 * Maps each reply status to its printable text through a lookup table built once, on first use.
 */
#include "ResponseStatus.h"

#include <map>

std::ostream& operator<<(std::ostream& out, const ResponseStatus& status)
{
    static const std::map<uint32_t, const char*> statusMap = {
        {RESPONSE_SUCCESS, "Success"},
        {RESPONSE_COMMAND_NOT_SUPPORTED, "Command not supported"},
        {RESPONSE_NOT_SUPPORTED_IN_CURRENT_MODE, "Command not supported in current mode"},
        {RESPONSE_REQUEST_FORMAT_ERROR, "Request format error"},
        {RESPONSE_VERSION_MISMATCH, "Version mismatch"},
        {RESPONSE_ERROR, "Response error"},
        {RESPONSE_UNDEFINED, ""},
    };
    // A value outside the table, such as 7, gets the fallback text, while 6 is in the table and
    // prints nothing.
    const auto found = statusMap.find(status);
    return out << (found != statusMap.end() ? found->second : "Unknown error");
}
