"""The board's behaviour: records every frame it receives and answers requests."""

import sys

import board_replies
from board_state import BoardState
from chip_firmware import ChipFirmware
from manufacturing_board import ManufacturingFirmware
from frame_codec import FrameDecoder, response_flags
from response_status import (STATUS_FORMAT_ERROR, STATUS_NOT_SUPPORTED, STATUS_NOT_SUPPORTED_IN_MODE,
                             STATUS_SUCCESS)

QUERY_FLAGS = 0x00

GET_FIRMWARE_INFORMATION = 35
CHANGE_MODE_EVENT = 252
CHANGE_MODE = 253
UPGRADE_FIRMWARE = 254
GET_BOARD_INFORMATION = 255

BOOTLOADER_DESCRIPTION = "DFU USB CDC Transport"


def is_supported_mode(mode, supported_mask):
    return mode != 0 and mode & (mode - 1) == 0 and supported_mask & mode == mode


class SimulatedBoard:
    def __init__(self, config, chip_model, link, announcer, trace):
        self.config = config
        self._chip_model = chip_model
        self.link = link
        self.announcer = announcer
        # Name of the PSoC bootloader's port while the board waits in its bootloader.
        self.bootloader_port = None
        self.frames = []
        # command id -> (status, payload), or None for a command never answered;
        # an entry takes precedence over the built-in answers.
        self.replies = {}
        self._decoder = FrameDecoder()
        # Requests kept unanswered, in arrival order, while the board holds its answers; None
        # while it answers at once. `_hold_after`: the command whose answer starts the holding.
        self._held = None
        self._hold_after = None
        self._next_event_seq = 1
        self._trace = trace
        self.manufacturing = ManufacturingFirmware(self)
        self.chip_firmware = ChipFirmware(BoardState(config.slots, chip_model), self.respond,
                                          lambda: self.config.current_mode, trace)
        self._built_in = {
            GET_FIRMWARE_INFORMATION: self._answer_firmware_information,
            GET_BOARD_INFORMATION: self._answer_board_information,
            CHANGE_MODE: self._answer_change_mode,
            UPGRADE_FIRMWARE: self._answer_upgrade_firmware,
        }

    @property
    def junk_bytes(self):
        return self._decoder.junk_bytes

    def reconfigure(self, config):
        """Takes a new configuration; new chips in the slots start from their power-on state
        and the factory configuration."""
        if config.slots != self.config.slots:
            self.chip_firmware.state = BoardState(config.slots, self._chip_model)
        self.config = config

    def clear_records(self):
        self.frames = []
        self._decoder.junk_bytes = 0

    def receive(self, data):
        for frame in self._decoder.feed(data):
            self._trace("<< seq=%d flags=0x%02x command=%d payload=%s"
                        % (frame.seq, frame.flags, frame.command, frame.payload.hex()))
            self.frames.append(frame.as_record())
            if frame.is_response or self.link.faults.silence:
                continue
            if self._held is not None:
                self._held.append(frame)
                continue
            self._answer(frame)
            if self._hold_after == frame.command:
                self._hold_after = None
                self._held = []

    def hold(self, after=None):
        """Keeps every later request unanswered until release(): from now on, or from the answer
        to the next request of command `after` on."""
        if after is None:
            if self._held is None:
                self._held = []
        else:
            self._hold_after = after

    def release(self):
        """Answers the requests held, in the order they came, and answers at once again."""
        held, self._held, self._hold_after = self._held or [], None, None
        for frame in held:
            self._answer(frame)
        return len(held)

    def hang_up(self):
        """Like a board pulled out: the line closes and its ports are no longer announced."""
        self.link.hang_up()
        self.bootloader_port = None
        self.announcer.withdraw_all()

    def send_event(self, command, payload, seq=None):
        if seq is None:
            seq = self._next_event_seq
            self._next_event_seq = (self._next_event_seq + 1) & 0xFF
        self.link.send_frame(seq, QUERY_FLAGS, command, payload)
        return seq

    def _answer(self, request):
        if request.command == GET_FIRMWARE_INFORMATION:
            # Asked who it is, the board has come back from its bootloader.
            self._leave_bootloader()
        if request.command in self.replies:
            entry = self.replies[request.command]
            if entry is not None:
                self.respond(request, *entry)
            return
        if self.config.manufacturing and self.manufacturing.answer(request):
            return
        if self.chip_firmware.answer(request):
            return
        answer = self._built_in.get(request.command)
        if answer is None:
            self.respond(request, STATUS_NOT_SUPPORTED, b"")
        else:
            answer(request)

    def respond(self, request, status, payload):
        self.link.send_frame(request.seq, response_flags(status), request.command, payload)

    def _answer_firmware_information(self, request):
        if self.config.legacy_firmware:
            self.respond(request, STATUS_NOT_SUPPORTED, b"")
        else:
            self.respond(request, STATUS_SUCCESS,
                          board_replies.firmware_information(self.config))

    def _answer_board_information(self, request):
        self.respond(request, STATUS_SUCCESS, board_replies.board_information(self.config))

    def _answer_change_mode(self, request):
        if len(request.payload) < 2:
            self.respond(request, STATUS_FORMAT_ERROR, b"")
            return
        mode = int.from_bytes(request.payload[:2], "big")
        if not is_supported_mode(mode, self.config.supported_modes):
            self.respond(request, STATUS_NOT_SUPPORTED_IN_MODE, b"")
            return
        self.respond(request, STATUS_SUCCESS, b"")
        self.config.set_mode(mode)
        self.send_event(CHANGE_MODE_EVENT, mode.to_bytes(2, "big"))

    def _answer_upgrade_firmware(self, request):
        # The programming itself is left to the outside programmer's stand-in: the board simply
        # comes back with the new firmware. Its bootloader port is there before the answer.
        self.config = self.config.upgraded()
        if self.config.bootloader == "psoc" and self.bootloader_port is None:
            try:
                self.bootloader_port = self.announcer.announce([BOOTLOADER_DESCRIPTION])
            except OSError as error:
                print("board_simulator: cannot announce the bootloader port: %s" % error,
                      file=sys.stderr, flush=True)
        self.respond(request, STATUS_SUCCESS, b"")

    def _leave_bootloader(self):
        if self.bootloader_port is not None:
            self.announcer.withdraw(self.bootloader_port)
            self.bootloader_port = None
