"""The configuration a board keeps for its chips: the waveforms and triggers stored under an
HFEM client id and feedback name, the sensing blocks and feedbacks per slot, which slots play
in sync, the broadcast set-up, and the piezo limits and audio routing of Audio mode.
Save-Config copies it into the board's memory, Load-Config copies it back, Reset-Config
puts the factory configuration in both."""

import copy

from board_replies import hundredths

DEFAULT_FEEDBACK_NAME = "default"
# The trigger input of a stored waveform: present, disabled, rising-edge polarity.
DEFAULT_TRIGGER = (False, 1)
DEFAULT_CHANNEL_MASK = 0x01
DEFAULT_AUDIO_CHANNEL = 0


def hfem_client_id(slot):
    return "PlaybackController-%d" % slot


def segment_bytes(segment):
    return (hundredths(segment["vmin"]) + hundredths(segment["vmax"]) + hundredths(segment["frequency"])
            + (segment["cycles"] & 0xFFFFFFFF).to_bytes(4, "big"))


class StoredWaveform:
    """A waveform as Set-Waveform stores it; `segments` holds the 10-byte segment records as
    they travel (vmin, vmax, frequency in hundredths, u32 cycles)."""

    def __init__(self, slot, identifier, mode, segments, sampling_rate, stabilization, mask):
        self.slot = slot
        self.identifier = identifier
        self.mode = mode
        self.segments = list(segments)
        self.sampling_rate = sampling_rate
        self.stabilization = stabilization
        self.mask = mask

    @classmethod
    def chip_default(cls, slot, waveform):
        return cls(slot, 0, waveform["mode"], [segment_bytes(s) for s in waveform["segments"]],
                   waveform["sampling_rate"], waveform["stabilization"], DEFAULT_CHANNEL_MASK)


class StoredConfiguration:
    def __init__(self):
        # (client id, feedback name) -> StoredWaveform / (enabled, polarity)
        self.waveforms = {}
        self.triggers = {}
        # slot -> {block index: (mode, [12-byte event records in read-back order])}
        self.sensing = {}
        # (slot, channel) -> [(client id, feedback name, release)]
        self.feedbacks = {}
        self.synchronised_slots = set()
        # slot -> (enabled, address, rate)
        self.broadcasts = {}
        # (slot, channel) -> (model, minimum mV, maximum mV)
        self.piezos = {}
        # slot -> (audio channel, [(channel, enabled)])
        self.audio_routes = {}

    def copy(self):
        return copy.deepcopy(self)

    @classmethod
    def factory(cls, chips):
        """The factory configuration of a board whose slots hold `chips` (a ChipType, or None
        for a disabled slot or an unknown chip): each chip's default waveform under "default"
        with its trigger off, no sensing, each output with the chip's default piezo, each slot
        on the first audio channel with its first output enabled (a many-output chip plays
        one output at a time)."""
        configuration = cls()
        for slot, chip in enumerate(chips):
            if chip is None:
                continue
            key = (hfem_client_id(slot), DEFAULT_FEEDBACK_NAME)
            configuration.waveforms[key] = StoredWaveform.chip_default(slot, chip.default_waveform)
            configuration.triggers[key] = DEFAULT_TRIGGER
            piezo = chip.default_piezo
            for channel in range(chip.channel_count):
                configuration.piezos[(slot, channel)] = (
                    piezo["model"], piezo.get("minimum_mv", 0), piezo.get("maximum_mv", 0))
            configuration.audio_routes[slot] = (
                DEFAULT_AUDIO_CHANNEL, [(channel, channel == 0) for channel in range(chip.channel_count)])
        return configuration
