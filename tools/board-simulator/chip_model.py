"""What the program knows of each chip, read from the JSON that the program's build writes
(chip-model-export): register maps with reset values and writable bits, the default waveform
and the default piezo. The simulated board takes its chips' power-on state from it."""

import json


class ChipModelError(Exception):
    pass


def _field_mask(field):
    return ((1 << field["length"]) - 1) << field["position"]


class Register:
    def __init__(self, description):
        self.address = description["address"]
        self.name = description["name"]
        fields = description["fields"]
        self.reset_value = 0
        self.writable_mask = 0
        for field in fields:
            mask = _field_mask(field)
            self.reset_value |= (field["default"] << field["position"]) & mask
            if field["writable"]:
                self.writable_mask |= mask
        self.reset_value &= 0xFFFF
        self.writable_mask &= 0xFFFF


class ChipType:
    def __init__(self, chip_id, description):
        self.chip_id = chip_id
        self.name = description["name"]
        self.channel_count = description["channel_count"]
        self.default_waveform = description["default_waveform"]
        self.default_piezo = description["default_piezo"]
        self.registers = [Register(register) for register in description["registers"]]

    def register(self, address):
        return next((register for register in self.registers if register.address == address), None)


class ChipModel:
    """Chip types by chip ID; a chip ID that is not in the model is an unknown chip."""

    def __init__(self, chips=None):
        self._chips = chips or {}

    def chip(self, chip_id):
        return self._chips.get(chip_id)

    @classmethod
    def load(cls, path):
        try:
            with open(path, encoding="utf-8") as file:
                document = json.load(file)
            chips = {int(key, 16): ChipType(int(key, 16), value)
                     for key, value in document["chips"].items()}
        except (OSError, ValueError, KeyError, TypeError, AttributeError) as error:
            raise ChipModelError("cannot read the chip model %s: %s" % (path, error)) from None
        return cls(chips)
