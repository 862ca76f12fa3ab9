/*
 * Parses the sensing-config reply for one slot into a map from channel index to its events; the
 * request carries only the slot byte. Each block is a 3-byte header (index, mode, event count)
 * followed by 12-byte event records read big-endian.
 */
#include "GetSensingConfigCommand.h"

namespace QueryCmd {

namespace {

constexpr int eventRecordBytes = 12;

// Reads by position; a byte beyond the payload reads as 0, so a reply cut short yields fewer
// events or events with zero fields, never a read past its end.
class PayloadBytes
{
public:
    explicit PayloadBytes(const QByteArray& payload)
        : payload(payload)
    {
    }
    int size() const { return payload.size(); }
    uint8_t u8(int at) const { return at >= 0 && at < payload.size() ? static_cast<uint8_t>(payload.at(at)) : 0; }
    // Big-endian: bytes 0x01 0x2C read as 300.
    uint16_t u16(int at) const { return static_cast<uint16_t>(u8(at) << 8 | u8(at + 1)); }
    uint32_t u32(int at) const { return uint32_t(u16(at)) << 16 | u16(at + 2); }

private:
    const QByteArray& payload;
};

Sensing::EventConfig eventAt(const PayloadBytes& bytes, int at)
{
    Sensing::EventConfig event;
    event.holdTime = bytes.u16(at);
    event.threshold = static_cast<int16_t>(bytes.u16(at + 2));
    // Only the value 1 selects the second option; any other byte, including one past the end,
    // selects the first.
    event.event = bytes.u8(at + 4) == 1 ? Sensing::Release : Sensing::Press;
    event.type = bytes.u8(at + 5) == 1 ? Sensing::Slope : Sensing::Threshold;
    event.stabilisationType = bytes.u8(at + 6) == 1 ? Sensing::Sine : Sensing::Constant;
    // The four bytes at offsets 7 to 10 are taken as signed: 0xFFFFFFFF becomes -1.
    event.stabilisationAmplitude = static_cast<int32_t>(bytes.u32(at + 7));
    event.stabilisationPeriod = bytes.u8(at + 11);
    return event;
}

} // namespace

SensingConfig::SensingConfig(Communication::Stack* stack, unsigned char slot)
    : AbstractQueryHandler(CMD_GET_SENSING_CONFIG, stack, true)
    , slotId(slot)
{
}

void SensingConfig::request()
{
    sendRequest(QByteArray(1, static_cast<char>(slotId)));
}

void SensingConfig::processSpecificData(QByteArray payload)
{
    QMap<int, Sensing::Config> configs;
    const PayloadBytes bytes(payload);
    // A first byte of 0 means no blocks; the empty map is still emitted.
    if (bytes.size() >= blockHeaderSize && bytes.u8(0) != 0) {
        const int blockCount = bytes.u8(0);
        int at = 1;
        for (int block = 0; block < blockCount; ++block) {
            Sensing::Config config;
            config.index = bytes.u8(at);
            config.mode = static_cast<Sensing::HapticButtonType>(bytes.u8(at + 1));
            const bool countPresent = at + 2 < bytes.size();
            const int eventCount = bytes.u8(at + 2);
            at += blockHeaderSize;
            // A block without events, or with its count byte missing, is left out of the map; `at`
            // has already moved past its header, so an event-less block's neighbour starts right
            // after it.
            if (!countPresent || eventCount == 0 || eventRecordSize * eventCount + blockHeaderSize > bytes.size())
                continue;
            for (int event = 0; event < eventCount; ++event, at += eventRecordBytes)
                config.events.append(eventAt(bytes, at));
            // A later block with the same index replaces the earlier one.
            configs.insert(config.index, config);
        }
    }
    emit updateSensing(configs);
}

} // namespace QueryCmd
