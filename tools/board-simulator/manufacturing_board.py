"""The manufacturing firmware of a tester board or a device under test: commands 200-210 and
the waveform commands 47 and 28 with their wave-done event 29. Active with the key
`manufacturing`."""

import math

from board_replies import hundredths
from frame_codec import MAX_COMMAND_PAYLOAD
from response_status import STATUS_FORMAT_ERROR, STATUS_SUCCESS

SET_UP_TEST = 200
MCU_IO_WRITE = 201
MCU_IO_READ = 202
ADC_READ = 204
LED_TEST = 206
I2C_TEST = 207
SAMPLE_WAVEFORM = 208
SAMPLE_DIFFERENTIAL_WAVEFORM = 209
FLASH_TEST = 210
PLAY_WAVE_WITHOUT_HFEM = 28
WAVE_DONE = 29
SET_WAVEFORM_WITHOUT_HFEM = 47



def pin_key(port, number):
    return "%d:%d" % (port, number)


class ManufacturingFirmware:
    """Answers for the manufacturing commands. `respond(request, status, payload)` answers a
    request, `send_event(command, payload)` sends a board-initiated frame."""

    def __init__(self, board):
        self._board = board
        # "port:number" -> level written by MCU-IO-Write-Test.
        self.written_levels = {}
        # GPIO selection byte of the last Set-Waveform-Without-HFEM.
        self.played_channel = 0
        self.answers = {
            SET_UP_TEST: self._set_up,
            MCU_IO_WRITE: self._mcu_io_write,
            MCU_IO_READ: self._mcu_io_read,
            ADC_READ: self._adc_read,
            LED_TEST: self._led,
            I2C_TEST: self._i2c,
            SAMPLE_WAVEFORM: self._sample,
            SAMPLE_DIFFERENTIAL_WAVEFORM: self._sample_differential,
            FLASH_TEST: self._flash,
            SET_WAVEFORM_WITHOUT_HFEM: self._set_waveform,
            PLAY_WAVE_WITHOUT_HFEM: self._play,
        }

    @property
    def config(self):
        return self._board.config

    def answer(self, request):
        """Answers `request` and returns True when it is a manufacturing command."""
        handler = self.answers.get(request.command)
        if handler is None:
            return False
        handler(request)
        return True

    def _ok(self, request, payload=b""):
        self._board.respond(request, STATUS_SUCCESS, payload)

    def _refuse(self, request):
        self._board.respond(request, STATUS_FORMAT_ERROR, b"")

    def _set_up(self, request):
        self._ok(request, bytes([1 if self.config.haptic_driver_ready else 0]))

    def _led(self, request):
        self._ok(request, bytes([1 if self.config.led_ack else 0]))

    def _i2c(self, request):
        self._ok(request, self.config.i2c_chip_id.to_bytes(2, "big"))

    def _flash(self, request):
        self._ok(request, self.config.flash_id.to_bytes(4, "big"))

    def _mcu_io_write(self, request):
        data = request.payload
        if not data or len(data) != 1 + 3 * data[0]:
            self._refuse(request)
            return
        for index in range(data[0]):
            port, number, level = data[1 + 3 * index:4 + 3 * index]
            self.written_levels[pin_key(port, number)] = 1 if level else 0
        self._ok(request, b"\x01")

    def level(self, port, number):
        key = pin_key(port, number)
        if key in self.written_levels:
            return self.written_levels[key]
        return 1 if key in self.config.gpio_high else 0

    def _mcu_io_read(self, request):
        data = request.payload
        if not data or len(data) != 1 + 2 * data[0]:
            self._refuse(request)
            return
        answer = bytearray([data[0]])
        for index in range(data[0]):
            port, number = data[1 + 2 * index:3 + 2 * index]
            answer += bytes([port, number, self.level(port, number)])
        self._ok(request, bytes(answer))

    def _adc_read(self, request):
        data = request.payload
        if not data or len(data) != 1 + data[0]:
            self._refuse(request)
            return
        answer = bytearray([data[0]])
        for channel in data[1:]:
            answer += hundredths(self.config.adc_volts.get(str(channel), 0.0))
        self._ok(request, bytes(answer))

    def _samples(self, count, rate):
        signal = self.config.signal
        amplitude = signal.get("amplitude", 0.0)
        frequency = signal.get("frequency", 50.0)
        offset = signal.get("offset", 0.0)
        harmonic = signal.get("third_harmonic", 0.0)
        answer = bytearray([0])
        for index in range(count):
            phase = 2 * math.pi * frequency * index / rate
            value = offset + amplitude / 2 * (math.sin(phase) + harmonic * math.sin(3 * phase))
            answer += hundredths(value)
        return bytes(answer)

    def _sample_request(self, request, channel_bytes):
        data = request.payload
        if len(data) != channel_bytes + 6:
            self._refuse(request)
            return
        count = int.from_bytes(data[channel_bytes:channel_bytes + 2], "big")
        rate = int.from_bytes(data[channel_bytes + 2:channel_bytes + 4], "big")
        if rate == 0 or 1 + 2 * count > MAX_COMMAND_PAYLOAD:
            self._refuse(request)
            return
        self._ok(request, self._samples(count, rate))

    def _sample(self, request):
        self._sample_request(request, 1)

    def _sample_differential(self, request):
        self._sample_request(request, 2)

    def _set_waveform(self, request):
        if not request.payload:
            self._refuse(request)
            return
        self.played_channel = request.payload[-1]
        self._ok(request)

    def _play(self, request):
        self._ok(request)
        gpio = self.played_channel if self.config.wave_done_gpio is None else self.config.wave_done_gpio
        self._board.send_event(WAVE_DONE, bytes([1, gpio]))
