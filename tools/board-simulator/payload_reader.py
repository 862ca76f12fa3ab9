"""Reads a request's payload field by field, as the board's firmware does: big-endian numbers,
strings as u16 length + bytes. A payload that is too short or too long is malformed."""

from response_status import STATUS_FORMAT_ERROR


class CommandRefused(Exception):
    """The board answers the request with `status` and no payload."""

    def __init__(self, status, reason):
        super().__init__(reason)
        self.status = status


class MalformedRequest(CommandRefused):
    """The request's payload does not have the layout of its command."""

    def __init__(self, reason):
        super().__init__(STATUS_FORMAT_ERROR, reason)


class PayloadReader:
    def __init__(self, payload):
        self._data = bytes(payload)
        self._offset = 0

    def raw(self, count):
        if self._offset + count > len(self._data):
            raise MalformedRequest("payload too short")
        data = self._data[self._offset:self._offset + count]
        self._offset += count
        return data

    def unsigned(self, size):
        return int.from_bytes(self.raw(size), "big")

    def signed(self, size):
        return int.from_bytes(self.raw(size), "big", signed=True)

    def u8(self):
        return self.unsigned(1)

    def u16(self):
        return self.unsigned(2)

    def u32(self):
        return self.unsigned(4)

    def string(self):
        return self.raw(self.u16()).decode("utf-8", errors="replace")

    def finish(self):
        """Ends the reading; raises when bytes are left over."""
        if self._offset != len(self._data):
            raise MalformedRequest("%d bytes too many" % (len(self._data) - self._offset))
