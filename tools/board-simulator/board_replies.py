"""Payloads of the board's identification replies (commands 35 and 255)."""

from frame_codec import MAX_COMMAND_PAYLOAD

LEGACY_EMPTY_SLOT = 0xFF
LEGACY_MAX_SLOTS = 0xFF


def hundredths(value):
    """A voltage or frequency as the firmware sends it: signed 16-bit hundredths, clamped."""
    count = int(round(value * 100))
    return max(-32768, min(32767, count)).to_bytes(2, "big", signed=True)


class PayloadWriter:
    """Big-endian field writer; strings go as u16 length + UTF-8 bytes."""

    def __init__(self):
        self.data = bytearray()

    def u8(self, value):
        self.data.append(value & 0xFF)
        return self

    def u16(self, value):
        self.data += (value & 0xFFFF).to_bytes(2, "big")
        return self

    def u32(self, value):
        self.data += (value & 0xFFFFFFFF).to_bytes(4, "big")
        return self

    def boolean(self, value):
        return self.u8(1 if value else 0)

    def string(self, text):
        encoded = text.encode("utf-8")
        return self.u16(len(encoded)).raw(encoded)

    def raw(self, data):
        self.data += data
        return self

    def finish(self):
        if len(self.data) > MAX_COMMAND_PAYLOAD:
            raise ValueError("reply of %d bytes exceeds the %d-byte command payload"
                             % (len(self.data), MAX_COMMAND_PAYLOAD))
        return bytes(self.data)


def firmware_information(config):
    writer = PayloadWriter().u8(config.firmware_format).u16(config.board_type)
    for text in (config.stack_version, config.core_version, config.bsp_version,
                 config.hostname, config.timestamp):
        writer.string(text)
    return writer.finish()


def _is_legacy_format(board_format):
    return board_format & 0xEF == 0


def _legacy_body(writer, config):
    if len(config.slots) > LEGACY_MAX_SLOTS:
        raise ValueError("the legacy board format holds at most %d slots" % LEGACY_MAX_SLOTS)
    writer.u8(len(config.slots))
    for slot in config.slots:
        # A legacy slot has a one-byte chip id; only its low byte fits.
        writer.u8(slot["chip_id"] if slot["enabled"] else LEGACY_EMPTY_SLOT)
    writer.raw(config.board_text.encode("utf-8")).u8(0)


def _slot_list_body(writer, config, board_format):
    writer.u16(len(config.slots))
    for slot in config.slots:
        writer.string(slot["name"]).boolean(slot["enabled"]).u16(slot["chip_id"])
        if board_format >= 5:
            writer.u32(slot["extra1"]).u32(slot["extra2"])
    writer.string(config.board_text)
    if board_format >= 4:
        writer.u16(config.current_mode).u16(config.supported_modes)


def board_information(config):
    board_format = config.board_format
    writer = PayloadWriter().u8(board_format).u16(config.board_type)
    if _is_legacy_format(board_format):
        _legacy_body(writer, config)
    elif board_format >= 3:
        _slot_list_body(writer, config, board_format)
    return writer.finish()


def check_replies_fit(config):
    """Raises ValueError when a configuration, before or after an upgrade, cannot be answered
    in one frame."""
    for state in (config, config.upgraded()):
        firmware_information(state)
        board_information(state)
