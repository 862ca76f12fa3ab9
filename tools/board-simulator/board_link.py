"""The board's end of the serial line: a pseudo-terminal with delivery faults.

Output is queued and written without blocking, so a slow or absent reader on
the slave side never stalls the simulator. Split delivery is a queue of
one-byte chunks, each due a little after the previous one was written.
"""

import os
import shutil
import tempfile
import time
import tty
from collections import deque

import frame_codec

SPLIT_GAP_SECONDS = 0.001
# Noise, then a false start with an impossible length (1651): a sound decoder
# abandons it and finds the real frame's start byte right after.
GARBAGE_PREFIX = bytes([0x00, 0x55, 0xAA, frame_codec.START_BYTE, 0x06, 0x73])


class Faults:
    def __init__(self):
        self.reset()

    def reset(self):
        self.bad_crc_count = 0
        self.split = False
        self.garbage = False
        self.silence = False

    def as_dict(self):
        return {"bad_crc": self.bad_crc_count, "split": self.split,
                "garbage": self.garbage, "silence": self.silence}


class HungUpError(Exception):
    pass


class PtyLink:
    def __init__(self, trace):
        self._master, self._slave = os.openpty()
        tty.setraw(self._slave)
        os.set_blocking(self._master, False)
        # The line goes by a name of its own, a link to the pty. A serial port's lock file is
        # named after the device it opens, and the kernel hands a freed pty number to the next
        # pty at once: another board's line of that number could otherwise look locked while the
        # port that last had it still drops its lock.
        self._name_folder = tempfile.mkdtemp(prefix="board-line-")
        self.path = os.path.join(self._name_folder, "line")
        os.symlink(os.ttyname(self._slave), self.path)
        self.faults = Faults()
        self._trace = trace
        self._queue = deque()  # (bytes, gap in seconds after the previous write)
        self._last_write = 0.0

    @property
    def is_open(self):
        return self._master is not None

    @property
    def fd(self):
        return self._master

    def read(self):
        try:
            return os.read(self._master, 4096)
        except (BlockingIOError, InterruptedError):
            return b""

    def send_frame(self, seq, flags, command, payload):
        self._require_open()
        corrupt = self.faults.bad_crc_count > 0
        data = frame_codec.encode_frame(seq, flags, command, payload, corrupt_crc=corrupt)
        if corrupt:
            self.faults.bad_crc_count -= 1
        if self.faults.garbage:
            data = GARBAGE_PREFIX + data
        self._trace(">> seq=%d flags=0x%02x command=%d payload=%s%s"
                    % (seq, flags, command, payload.hex(), " (bad crc)" if corrupt else ""))
        if self.faults.split:
            self._queue.extend((bytes([byte]), SPLIT_GAP_SECONDS) for byte in data)
        else:
            self._queue.append((data, 0.0))
        self.write_due()

    def send_raw(self, data):
        self._require_open()
        self._trace(">> raw %s" % data.hex())
        self._queue.append((bytes(data), 0.0))
        self.write_due()

    def seconds_until_due(self):
        """None when nothing waits, else how long until the next chunk may go out."""
        if not self._queue:
            return None
        gap = self._queue[0][1]
        return max(0.0, self._last_write + gap - time.monotonic())

    def write_due(self):
        while self._queue and self.seconds_until_due() == 0.0:
            data, gap = self._queue[0]
            try:
                written = os.write(self._master, data)
            except (BlockingIOError, InterruptedError):
                return
            self._last_write = time.monotonic()
            if written < len(data):
                self._queue[0] = (data[written:], 0.0)
                return
            self._queue.popleft()

    def hang_up(self):
        self._require_open()
        self._queue.clear()
        for fd in (self._master, self._slave):
            os.close(fd)
        self._master = self._slave = None
        self._trace("-- hung up")

    def remove_name(self):
        shutil.rmtree(self._name_folder, ignore_errors=True)

    def _require_open(self):
        if not self.is_open:
            raise HungUpError("the line is hung up")
