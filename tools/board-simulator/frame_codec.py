"""Board link framing: CRC-16, frame building and a byte-wise frame decoder.

Link frame:        E7, u16 length (1..1650), payload, u16 CRC-16 of the payload.
Application frame: 10, sequence, flags, command, u16 size, command payload.
All numbers are big-endian.
"""

from collections import namedtuple

START_BYTE = 0xE7
PROTOCOL_BYTE = 0x10
HEADER_SIZE = 6
MAX_LINK_PAYLOAD = 1650
MAX_COMMAND_PAYLOAD = MAX_LINK_PAYLOAD - HEADER_SIZE
LINK_OVERHEAD = 5
HIGHEST_STATUS = 5

CRC_POLYNOMIAL = 0x1189
CRC_INITIAL = 0xFFFF


def _build_crc_table():
    table = []
    for index in range(256):
        value = index << 8
        for _ in range(8):
            value = (value << 1) ^ CRC_POLYNOMIAL if value & 0x8000 else value << 1
            value &= 0xFFFF
        table.append(value)
    return tuple(table)


_CRC_TABLE = _build_crc_table()


def crc16(data, crc=CRC_INITIAL):
    for byte in data:
        crc = ((crc << 8) & 0xFFFF) ^ _CRC_TABLE[(crc >> 8) ^ byte]
    return crc


class Frame(namedtuple("Frame", "seq flags command payload")):
    """One decoded application frame; payload is bytes."""

    @property
    def is_response(self):
        return bool(self.flags & 0x01)

    @property
    def status(self):
        return (self.flags >> 1) & 0x07

    def as_record(self):
        return {"seq": self.seq, "flags": self.flags, "command": self.command,
                "payload": self.payload.hex()}


def response_flags(status):
    return ((status & 0x07) << 1) | 0x01


def encode_application(seq, flags, command, payload):
    if len(payload) > MAX_COMMAND_PAYLOAD:
        raise ValueError("command payload of %d bytes exceeds %d"
                         % (len(payload), MAX_COMMAND_PAYLOAD))
    return bytes([PROTOCOL_BYTE, seq & 0xFF, flags & 0xFF, command & 0xFF]) \
        + len(payload).to_bytes(2, "big") + bytes(payload)


def encode_link(payload, corrupt_crc=False):
    if not 1 <= len(payload) <= MAX_LINK_PAYLOAD:
        raise ValueError("link payload of %d bytes is outside 1..%d"
                         % (len(payload), MAX_LINK_PAYLOAD))
    crc = crc16(payload)
    if corrupt_crc:
        crc ^= 0xFFFF
    return bytes([START_BYTE]) + len(payload).to_bytes(2, "big") + bytes(payload) \
        + crc.to_bytes(2, "big")


def encode_frame(seq, flags, command, payload, corrupt_crc=False):
    return encode_link(encode_application(seq, flags, command, payload), corrupt_crc)


def parse_application(data):
    """Returns the Frame carried by a CRC-correct link payload, or None if malformed."""
    if len(data) < HEADER_SIZE or data[0] != PROTOCOL_BYTE:
        return None
    seq, flags, command = data[1], data[2], data[3]
    if flags & 0xF0:
        return None
    if flags & 0x01 and (flags >> 1) & 0x07 > HIGHEST_STATUS:
        return None
    size = int.from_bytes(data[4:6], "big")
    if size != len(data) - HEADER_SIZE:
        return None
    return Frame(seq, flags, command, bytes(data[HEADER_SIZE:]))


class FrameDecoder:
    """Reassembles frames from a byte stream of any chunking.

    Resynchronises the way the board link does: bytes before a start byte are
    skipped, a bad length abandons the frame and the search resumes at the next
    byte, a bad CRC drops the whole frame. `junk_bytes` counts every byte that
    did not end up in a good application frame.
    """

    _SEEK, _LENGTH, _PAYLOAD, _CRC = range(4)

    def __init__(self):
        self.junk_bytes = 0
        self._state = self._SEEK
        self._length = 0
        self._field = bytearray()
        self._payload = bytearray()

    def feed(self, data):
        frames = []
        for byte in data:
            frame = self._step(byte)
            if frame is not None:
                frames.append(frame)
        return frames

    def _step(self, byte):
        if self._state == self._SEEK:
            if byte == START_BYTE:
                self._field.clear()
                self._state = self._LENGTH
            else:
                self.junk_bytes += 1
        elif self._state == self._LENGTH:
            self._field.append(byte)
            if len(self._field) == 2:
                self._length = int.from_bytes(self._field, "big")
                self._field.clear()
                if 1 <= self._length <= MAX_LINK_PAYLOAD:
                    self._payload.clear()
                    self._state = self._PAYLOAD
                else:
                    self.junk_bytes += 3
                    self._state = self._SEEK
        elif self._state == self._PAYLOAD:
            self._payload.append(byte)
            if len(self._payload) == self._length:
                self._state = self._CRC
        else:
            self._field.append(byte)
            if len(self._field) == 2:
                return self._finish_frame()
        return None

    def _finish_frame(self):
        self._state = self._SEEK
        received_crc = int.from_bytes(self._field, "big")
        self._field.clear()
        frame = None
        if received_crc == crc16(self._payload):
            frame = parse_application(self._payload)
        if frame is None:
            self.junk_bytes += self._length + LINK_OVERHEAD
        return frame
