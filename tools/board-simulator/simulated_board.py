"""The board's behaviour: records every frame it receives and answers requests."""

import board_replies
from frame_codec import FrameDecoder, response_flags

QUERY_FLAGS = 0x00
STATUS_SUCCESS = 0
STATUS_NOT_SUPPORTED = 1
STATUS_NOT_SUPPORTED_IN_MODE = 2
STATUS_FORMAT_ERROR = 3

GET_FIRMWARE_INFORMATION = 35
CHANGE_MODE_EVENT = 252
CHANGE_MODE = 253
GET_BOARD_INFORMATION = 255


def is_supported_mode(mode, supported_mask):
    return mode != 0 and mode & (mode - 1) == 0 and supported_mask & mode == mode


class SimulatedBoard:
    def __init__(self, config, link, trace):
        self.config = config
        self.link = link
        self.frames = []
        # command id -> (status, payload), or None for a command never answered;
        # an entry takes precedence over the built-in answers.
        self.replies = {}
        self._decoder = FrameDecoder()
        self._next_event_seq = 1
        self._trace = trace
        self._built_in = {
            GET_FIRMWARE_INFORMATION: self._answer_firmware_information,
            GET_BOARD_INFORMATION: self._answer_board_information,
            CHANGE_MODE: self._answer_change_mode,
        }

    @property
    def junk_bytes(self):
        return self._decoder.junk_bytes

    def clear_records(self):
        self.frames = []
        self._decoder.junk_bytes = 0

    def receive(self, data):
        for frame in self._decoder.feed(data):
            self._trace("<< seq=%d flags=0x%02x command=%d payload=%s"
                        % (frame.seq, frame.flags, frame.command, frame.payload.hex()))
            self.frames.append(frame.as_record())
            if not frame.is_response and not self.link.faults.silence:
                self._answer(frame)

    def send_event(self, command, payload, seq=None):
        if seq is None:
            seq = self._next_event_seq
            self._next_event_seq = (self._next_event_seq + 1) & 0xFF
        self.link.send_frame(seq, QUERY_FLAGS, command, payload)
        return seq

    def _answer(self, request):
        if request.command in self.replies:
            entry = self.replies[request.command]
            if entry is not None:
                self._respond(request, *entry)
            return
        answer = self._built_in.get(request.command)
        if answer is None:
            self._respond(request, STATUS_NOT_SUPPORTED, b"")
        else:
            answer(request)

    def _respond(self, request, status, payload):
        self.link.send_frame(request.seq, response_flags(status), request.command, payload)

    def _answer_firmware_information(self, request):
        if self.config.legacy_firmware:
            self._respond(request, STATUS_NOT_SUPPORTED, b"")
        else:
            self._respond(request, STATUS_SUCCESS,
                          board_replies.firmware_information(self.config))

    def _answer_board_information(self, request):
        self._respond(request, STATUS_SUCCESS, board_replies.board_information(self.config))

    def _answer_change_mode(self, request):
        if len(request.payload) < 2:
            self._respond(request, STATUS_FORMAT_ERROR, b"")
            return
        mode = int.from_bytes(request.payload[:2], "big")
        if not is_supported_mode(mode, self.config.supported_modes):
            self._respond(request, STATUS_NOT_SUPPORTED_IN_MODE, b"")
            return
        self._respond(request, STATUS_SUCCESS, b"")
        self.config.set_mode(mode)
        self.send_event(CHANGE_MODE_EVENT, mode.to_bytes(2, "big"))
