"""What the simulated board reports about itself: keys, defaults and their checks.

The same keys come from the command line, a JSON config file and the control
op "configure". Integers may be given as numbers or as text such as "0x4114".
"""

import copy

DEFAULT_CHIP_ID = 0x4114
DEFAULT_SLOT_COUNT = 4
SLOT_KEYS = ("name", "enabled", "chip_id", "extra1", "extra2")


def _integer(bits):
    limit = (1 << bits) - 1

    def parse(value):
        if isinstance(value, str):
            value = int(value, 0)
        if isinstance(value, bool) or not isinstance(value, int):
            raise ValueError("expected an integer")
        if not 0 <= value <= limit:
            raise ValueError("expected 0..%d, got %d" % (limit, value))
        return value
    return parse


def _text(value):
    if not isinstance(value, str):
        raise ValueError("expected a string")
    return value


def _flag(value):
    if not isinstance(value, bool):
        raise ValueError("expected true or false")
    return value


def _optional_text(value):
    return None if value is None else _text(value)


def _choice(*choices):
    def parse(value):
        if value not in choices:
            raise ValueError("expected one of %s" % ", ".join(choices))
        return value
    return parse


def _optional_integer(bits):
    parse = _integer(bits)
    return lambda value: None if value is None else parse(value)


def _volts_by_channel(value):
    if not isinstance(value, dict):
        raise ValueError("expected an object of channel: volts")
    result = {}
    for channel, volts in value.items():
        _integer(8)(channel)
        if isinstance(volts, bool) or not isinstance(volts, (int, float)):
            raise ValueError("channel %s: expected a number of volts" % channel)
        result[str(int(channel, 0))] = float(volts)
    return result


def _pin_list(value):
    if not isinstance(value, list):
        raise ValueError("expected a list of [port, number] pairs")
    pins = []
    for pin in value:
        if not isinstance(pin, list) or len(pin) != 2:
            raise ValueError("expected a list of [port, number] pairs")
        pins.append("%d:%d" % (_integer(8)(pin[0]), _integer(8)(pin[1])))
    return pins


SIGNAL_KEYS = ("amplitude", "frequency", "offset", "third_harmonic")


def _signal(value):
    if not isinstance(value, dict):
        raise ValueError("expected an object with %s" % ", ".join(SIGNAL_KEYS))
    unknown = set(value) - set(SIGNAL_KEYS)
    if unknown:
        raise ValueError("unknown keys %s" % ", ".join(sorted(unknown)))
    for key, item in value.items():
        if isinstance(item, bool) or not isinstance(item, (int, float)):
            raise ValueError("%s: expected a number" % key)
    return {key: float(item) for key, item in value.items()}


def default_slot_name(index):
    return chr(ord("A") + index) if index < 26 else str(index)


def _slot(index, value):
    if not isinstance(value, dict):
        raise ValueError("slot %d: expected an object" % index)
    unknown = set(value) - set(SLOT_KEYS)
    if unknown:
        raise ValueError("slot %d: unknown keys %s" % (index, ", ".join(sorted(unknown))))
    checks = {"name": _text, "enabled": _flag, "chip_id": _integer(16),
              "extra1": _integer(32), "extra2": _integer(32)}
    slot = default_slot(index)
    for key, item in value.items():
        try:
            slot[key] = checks[key](item)
        except ValueError as error:
            raise ValueError("slot %d, %s: %s" % (index, key, error)) from None
    return slot


def _slots(value):
    if not isinstance(value, list):
        raise ValueError("expected a list of slot objects")
    return [_slot(index, item) for index, item in enumerate(value)]


DISABLED_SLOT = "-"


def slots_from_chip_list(text):
    """Slots from a comma-separated list of chip IDs, "-" for a disabled slot:
    "0x4114,-,0x000D" gives slots A (0x4114), B (disabled) and C (0x000D)."""
    slots = []
    for index, item in enumerate(text.split(",")):
        item = item.strip()
        if item == DISABLED_SLOT:
            slots.append({"enabled": False, "chip_id": 0})
        else:
            try:
                slots.append({"chip_id": _integer(16)(item)})
            except ValueError as error:
                raise ValueError("chip %d: %s" % (index + 1, error)) from None
    return _slots(slots)


def default_slot(index):
    return {"name": default_slot_name(index), "enabled": True,
            "chip_id": DEFAULT_CHIP_ID, "extra1": 0, "extra2": 0}


# key -> (check, default, help text). board_version None follows bsp_version.
KEYS = {
    "board_type": (_integer(16), 8, "board type reported by commands 35 and 255"),
    "firmware_format": (_integer(8), 1, "format version byte of the command 35 reply"),
    "legacy_firmware": (_flag, False, "answer command 35 with status 1, as older firmware"),
    "board_format": (_integer(8), 4, "layout of the command 255 reply: 0/16, 1/2, 3, 4, 5"),
    "slots": (_slots, [default_slot(i) for i in range(DEFAULT_SLOT_COUNT)],
              "chip slots: list of {name, enabled, chip_id, extra1, extra2}"),
    "stack_version": (_text, "1.0.0", "communication stack version string"),
    "core_version": (_text, "1.0.0", "core version string"),
    "bsp_version": (_text, "2.12.2", "dotted BSP (firmware) version string"),
    "hostname": (_text, "simulator", "build machine hostname string"),
    "timestamp": (_text, "2026-12-15 00:00:00", "build time string"),
    "board_version": (_optional_text, None,
                      "firmware version text of command 255 (default: bsp_version)"),
    "current_mode": (_integer(16), 1, "current application mode"),
    "supported_modes": (_integer(16), 0x0003, "supported application mode mask"),
    "upgrade_version": (_optional_text, None,
                        "firmware version the board reports after command 254 (default: unchanged)"),
    "bootloader": (_choice("psoc", "stm32", "none"), "psoc",
                   "bootloader entered on command 254: psoc announces its port, stm32 and none do not"),
    "manufacturing": (_flag, False,
                      "answer the manufacturing commands 200-210 and play waveforms (47, 28, event 29)"),
    "adc_volts": (_volts_by_channel, {}, "manufacturing: ADC reading per channel in volts (others 0)"),
    "gpio_high": (_pin_list, [], "manufacturing: [port, number] pins that read high until written"),
    "signal": (_signal, {"amplitude": 0.0, "frequency": 50.0, "offset": 0.0, "third_harmonic": 0.0},
               "manufacturing: sampled signal {amplitude (peak to peak), frequency, offset, third_harmonic}"),
    "haptic_driver_ready": (_flag, True, "manufacturing: flag of the SetUp-Test answer"),
    "led_ack": (_flag, True, "manufacturing: flag of the LED-Test answer"),
    "i2c_chip_id": (_integer(16), 0x000D, "manufacturing: chip id of the I2C-Test answer"),
    "flash_id": (_integer(32), 0x1640C8, "manufacturing: identification of the Flash-Test answer"),
    "wave_done_gpio": (_optional_integer(8), None,
                       "manufacturing: GPIO byte of the wave-done event (default: the played selection)"),
}


class BoardConfig:
    def __init__(self):
        self._values = {key: copy.deepcopy(entry[1]) for key, entry in KEYS.items()}

    def __getattr__(self, key):
        try:
            return self._values[key]
        except KeyError:
            raise AttributeError(key) from None

    @property
    def board_text(self):
        return self.bsp_version if self.board_version is None else self.board_version

    def updated(self, changes):
        """Returns a new config with `changes` applied; raises ValueError, naming the key."""
        unknown = set(changes) - set(KEYS)
        if unknown:
            raise ValueError("unknown config keys: %s" % ", ".join(sorted(unknown)))
        result = BoardConfig()
        result._values = copy.deepcopy(self._values)
        for key, value in changes.items():
            try:
                result._values[key] = KEYS[key][0](value)
            except ValueError as error:
                raise ValueError("%s: %s" % (key, error)) from None
        return result

    def set_mode(self, mode):
        self._values["current_mode"] = mode

    def upgraded(self):
        """The config as the board reports itself after an upgrade."""
        if self.upgrade_version is None:
            return self
        return self.updated({"bsp_version": self.upgrade_version,
                             "board_version": self.upgrade_version})
