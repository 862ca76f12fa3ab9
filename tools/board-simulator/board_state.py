"""The state behind a Haptic- or Audio-mode board's answers: which chip sits in which slot,
each chip's registers, the live configuration and the one kept in the board's memory."""

from payload_reader import CommandRefused
from response_status import STATUS_FORMAT_ERROR, STATUS_RESPONSE_ERROR
from stored_configuration import StoredConfiguration


class BoardState:
    def __init__(self, slots, chip_model):
        self.slots = [dict(slot) for slot in slots]
        # The chip type per slot; None for a disabled slot or a chip the model does not know.
        self.chips = [chip_model.chip(slot["chip_id"]) if slot["enabled"] else None
                      for slot in self.slots]
        self.registers = {slot: {register.address: register.reset_value for register in chip.registers}
                          for slot, chip in enumerate(self.chips) if chip is not None}
        self.configuration = self.factory_configuration()
        self.memory = self.configuration.copy()

    def factory_configuration(self):
        return StoredConfiguration.factory(self.chips)

    def enabled_slot(self, slot):
        """`slot` when it names an enabled slot; a slot the board lacks is a malformed request,
        a disabled one cannot answer."""
        if slot >= len(self.slots):
            raise CommandRefused(STATUS_FORMAT_ERROR, "no slot %d" % slot)
        if not self.slots[slot]["enabled"]:
            raise CommandRefused(STATUS_RESPONSE_ERROR, "slot %d is disabled" % slot)
        return slot

    def chip(self, slot):
        """The chip type in an enabled slot; an unknown chip cannot be talked to."""
        chip = self.chips[self.enabled_slot(slot)]
        if chip is None:
            raise CommandRefused(STATUS_RESPONSE_ERROR,
                                 "unknown chip 0x%04x in slot %d" % (self.slots[slot]["chip_id"], slot))
        return chip

    def save(self):
        self.memory = self.configuration.copy()

    def load(self):
        self.configuration = self.memory.copy()

    def factory_reset(self):
        self.configuration = self.factory_configuration()
        self.memory = self.configuration.copy()
