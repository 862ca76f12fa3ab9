#pragma once

#include <QMap>
#include <QString>

#include <cstdint>

namespace Device {

// IC status code of a board's IC-status event: 0 to 7 are errors, 8 is a warning.
// The values carry no names. The underlying type holds any code a board sends, so
// a code without a text is still a valid key that simply finds nothing.
enum IcError : std::int32_t {};

// The text of each known code. Read-only: looking up an unknown code gives an
// empty text and leaves the table unchanged.
const QMap<IcError, QString>& icStatusMap();

} // namespace Device
