#pragma once

#include "BoardMeta.h"
#include "FirmwareInfo.h"

#include <QByteArray>

#include <optional>

namespace Board {

// Board-information reply (command 255) in any of its formats. Never rejects a reply: one cut
// short yields what was read before the cut.
Meta parseBoardInformation(const QByteArray& payload);

// Firmware-information reply (command 35). Empty when a field is missing, a string is 256 bytes
// or longer, or the format byte is 0.
std::optional<FirmwareInfo> parseFirmwareInformation(const QByteArray& payload);

} // namespace Board
