"""Control channel: JSON requests, one per line, each answered by one JSON line.

A "wait_frames" request holds back the requests after it until it is answered,
so replies always come in request order; the pty is served meanwhile.
"""

import json
import math
import time
from collections import deque

import board_replies
from board_link import HungUpError
from frame_codec import MAX_COMMAND_PAYLOAD

DEFAULT_WAIT_SECONDS = 5.0
FAULT_KINDS = ("bad_crc", "split", "garbage", "silence", "none")


class ControlError(Exception):
    pass


def to_json_line(message):
    return json.dumps(message, separators=(",", ":")) + "\n"


def _integer(request, key, bits, default=None):
    value = request.get(key, default)
    if value is None:
        raise ControlError("missing %s" % key)
    if isinstance(value, bool) or not isinstance(value, int) or not 0 <= value < 1 << bits:
        raise ControlError("%s must be an integer 0..%d" % (key, (1 << bits) - 1))
    return value


def _hex_bytes(request, key, limit=None):
    value = request.get(key, "")
    if not isinstance(value, str):
        raise ControlError("%s must be a hex string" % key)
    try:
        data = bytes.fromhex(value)
    except ValueError:
        raise ControlError("%s is not valid hex" % key) from None
    if limit is not None and len(data) > limit:
        raise ControlError("%s holds %d bytes, at most %d fit" % (key, len(data), limit))
    return data


class _Wait:
    def __init__(self, count, deadline):
        self.count = count
        self.deadline = deadline


class ControlChannel:
    def __init__(self, board, write_line):
        self._board = board
        self._write_line = write_line
        self._pending = b""
        self._lines = deque()
        self._wait = None
        self.end_of_input = False
        self.quit_requested = False
        self._ops = {
            "configure": self._configure, "reply": self._reply, "event": self._event,
            "frames": self._frames, "clear": self._clear, "wait_frames": self._wait_frames,
            "fault": self._fault, "hangup": self._hangup, "raw": self._raw,
            "hold": self._hold, "release": self._release, "quit": self._quit,
        }

    @property
    def finished(self):
        idle = not self._lines and self._wait is None
        return self.quit_requested or (self.end_of_input and idle)

    def feed(self, data):
        if not data:
            self.end_of_input = True
            data = b"\n"
        *complete, self._pending = (self._pending + data).split(b"\n")
        self._lines.extend(line for line in complete if line.strip())

    def seconds_until_deadline(self):
        if self._wait is None:
            return None
        return max(0.0, self._wait.deadline - time.monotonic())

    def process(self):
        while not self.quit_requested:
            if self._wait is not None:
                reply = self._settled_wait()
                if reply is None:
                    return
            elif self._lines:
                reply = self._handle(self._lines.popleft())
            else:
                return
            if reply is not None:
                self._write_line(to_json_line(reply))

    def _handle(self, line):
        """The reply to one request line, or None while a wait is pending."""
        try:
            request = json.loads(line)
        except (ValueError, RecursionError) as error:
            return {"ok": False, "error": "bad JSON: %s" % error}
        if not isinstance(request, dict):
            return {"ok": False, "error": "a request must be a JSON object"}
        name = request.get("op")
        op = self._ops.get(name) if isinstance(name, str) else None
        if op is None:
            return {"ok": False, "error": "unknown op: %s" % json.dumps(name)}
        try:
            reply = op(request)
        except (ControlError, HungUpError, ValueError) as error:
            return {"ok": False, "error": str(error)}
        if isinstance(reply, _Wait):
            self._wait = reply
            return None
        return dict({"ok": True}, **reply)

    def _settled_wait(self):
        if len(self._board.frames) >= self._wait.count:
            reply = dict({"ok": True}, **self._recorded())
        elif time.monotonic() >= self._wait.deadline:
            reply = dict({"ok": False, "error": "timeout"}, **self._recorded())
        else:
            return None
        self._wait = None
        return reply

    def _recorded(self):
        return {"frames": list(self._board.frames),
                "junk_bytes": self._board.junk_bytes}

    def _configure(self, request):
        changes = {key: value for key, value in request.items() if key != "op"}
        config = self._board.config.updated(changes)
        board_replies.check_replies_fit(config)
        self._board.reconfigure(config)
        return {}

    def _reply(self, request):
        command = _integer(request, "command", 8)
        if request.get("silent", False) is True:
            self._board.replies[command] = None
        else:
            status = _integer(request, "status", 3, default=0)
            payload = _hex_bytes(request, "payload", MAX_COMMAND_PAYLOAD)
            self._board.replies[command] = (status, payload)
        return {}

    def _event(self, request):
        command = _integer(request, "command", 8)
        payload = _hex_bytes(request, "payload", MAX_COMMAND_PAYLOAD)
        seq = _integer(request, "seq", 8) if "seq" in request else None
        return {"seq": self._board.send_event(command, payload, seq)}

    def _frames(self, _request):
        return self._recorded()

    def _clear(self, _request):
        self._board.clear_records()
        return {}

    def _wait_frames(self, request):
        count = _integer(request, "count", 32)
        timeout = request.get("timeout", DEFAULT_WAIT_SECONDS)
        if isinstance(timeout, bool) or not isinstance(timeout, (int, float)) \
                or not math.isfinite(timeout) or timeout < 0:
            raise ControlError("timeout must be a number of seconds, 0 or more")
        return _Wait(count, time.monotonic() + timeout)

    def _fault(self, request):
        kind = request.get("kind")
        faults = self._board.link.faults
        if kind == "bad_crc":
            faults.bad_crc_count = _integer(request, "count", 32, default=1)
        elif kind == "none":
            faults.reset()
        elif kind in FAULT_KINDS:
            setattr(faults, kind, True)
        else:
            raise ControlError("unknown fault kind: %s (known: %s)"
                               % (kind, ", ".join(FAULT_KINDS)))
        return {"faults": faults.as_dict()}

    def _hold(self, request):
        after = _integer(request, "after", 8) if "after" in request else None
        self._board.hold(after)
        return {}

    def _release(self, _request):
        return {"released": self._board.release()}

    def _hangup(self, _request):
        self._board.hang_up()
        return {}

    def _raw(self, request):
        self._board.link.send_raw(_hex_bytes(request, "hex"))
        return {}

    def _quit(self, _request):
        self.quit_requested = True
        return {}
