/*
 * Builds the label a user sees for a chip slot from its index.
 */
#include "SlotLabel.h"

#include <QChar>

namespace Device {

QString slotLabel(std::uint8_t slotIndex)
{
    constexpr int lettersInAlphabet = 26;
    if (slotIndex < lettersInAlphabet)
        return QChar('A' + slotIndex);
    return QString::number(slotIndex);
}

} // namespace Device
