#pragma once

#include <QString>

#include <cstdint>

namespace Device {

// How the program names a chip slot to the user: slots 0 to 25 by their letter "A" to "Z".
// A board may list more slots than there are letters; those go by their number ("26"), as the
// characters after "Z" are no letters at all.
QString slotLabel(std::uint8_t slotIndex);

} // namespace Device
