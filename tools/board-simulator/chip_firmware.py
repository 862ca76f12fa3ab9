"""The evaluation firmware's answers to the program's chip panels, right panels and shell:
registers, playback, sensing, the configuration memory (Save-Config 3, Load-Config 4,
Reset-Config 5) and, in Audio mode, the piezo and audio routing configuration."""

import audio_commands
import playback_commands
import register_commands
import sensing_commands
from payload_reader import CommandRefused, PayloadReader
from response_status import STATUS_NOT_SUPPORTED_IN_MODE, STATUS_RESPONSE_ERROR, STATUS_SUCCESS

HAPTIC_MODE = 1
AUDIO_MODE = 2
SAVE_CONFIG = 3
LOAD_CONFIG = 4
RESET_CONFIG = 5


def _memory_command(operation):
    def handle(state, reader):
        reader.finish()
        operation(state)
        return b""
    return handle


MEMORY_HANDLERS = {
    SAVE_CONFIG: _memory_command(lambda state: state.save()),
    LOAD_CONFIG: _memory_command(lambda state: state.load()),
    RESET_CONFIG: _memory_command(lambda state: state.factory_reset()),
}


# command -> (handler, the application mode it needs, or None for any mode)
COMMANDS = {command: (handler, mode)
            for handlers, mode in ((MEMORY_HANDLERS, None),
                                   (register_commands.HANDLERS, HAPTIC_MODE),
                                   (playback_commands.HANDLERS, HAPTIC_MODE),
                                   (sensing_commands.HANDLERS, HAPTIC_MODE),
                                   (audio_commands.HANDLERS, AUDIO_MODE))
            for command, handler in handlers.items()}


class ChipFirmware:
    """Answers the commands of COMMANDS for a board whose state is `state` (a BoardState).
    `respond(request, status, payload)` sends the answer."""

    def __init__(self, state, respond, current_mode, trace):
        self.state = state
        self._respond = respond
        self._current_mode = current_mode
        self._trace = trace

    def answer(self, request):
        """Answers `request` and returns True when it is one of the firmware's commands."""
        entry = COMMANDS.get(request.command)
        if entry is None:
            return False
        handler, mode = entry
        try:
            if mode is not None and mode != self._current_mode():
                raise CommandRefused(STATUS_NOT_SUPPORTED_IN_MODE, "not in this mode")
            payload = handler(self.state, PayloadReader(request.payload))
        except CommandRefused as refusal:
            self._trace("   command %d refused: %s" % (request.command, refusal))
            self._respond(request, refusal.status, b"")
        except ValueError as error:
            # An answer that does not fit in one frame.
            self._trace("   command %d cannot be answered: %s" % (request.command, error))
            self._respond(request, STATUS_RESPONSE_ERROR, b"")
        else:
            self._respond(request, STATUS_SUCCESS, payload)
        return True
