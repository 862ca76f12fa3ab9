"""Waveform playback: Set-Waveform (41) stores a waveform and Enable-Trigger (22) its trigger
under an HFEM client id and feedback name, Get-Waveform-Config (32) and Get-Trigger (30) read
them back, Enable-Sync (24) groups slots for synchronised playback, Play-Wave (20) and
Stop-Wave (21) start and stop a slot, Play-Broadcast (25) and IC-Status-Polling (26) set up
the engineering functions."""

from board_replies import PayloadWriter
from stored_configuration import StoredWaveform

SEGMENT_SIZE = 10
PLAY_WAVE = 20
STOP_WAVE = 21
ENABLE_TRIGGER = 22
ENABLE_SYNC = 24
PLAY_BROADCAST = 25
IC_STATUS_POLLING = 26
GET_TRIGGER = 30
GET_WAVEFORM_CONFIG = 32
SET_WAVEFORM = 41

TRIGGER_STORED = 1
NOTHING_STORED = 0


def _feedback_key(reader):
    return (reader.string(), reader.string())


def set_waveform(state, reader):
    key = _feedback_key(reader)
    mode = reader.u8()
    stabilization = reader.u16()
    identifier = reader.u32()
    sampling_rate = reader.u32()
    segments = [reader.raw(SEGMENT_SIZE) for _ in range(reader.u8())]
    slot = state.enabled_slot(reader.u8())
    mask = reader.u8()
    reader.finish()
    state.configuration.waveforms[key] = StoredWaveform(slot, identifier, mode, segments,
                                                        sampling_rate, stabilization, mask)
    return b""


def get_waveform_config(state, reader):
    """The stored waveform; only the identifier 0 when nothing is stored under the name."""
    key = _feedback_key(reader)
    reader.finish()
    stored = state.configuration.waveforms.get(key)
    writer = PayloadWriter()
    if stored is None:
        return writer.u32(NOTHING_STORED).finish()
    writer.u32(stored.identifier).string(key[0]).string(key[1])
    writer.boolean(stored.slot in state.configuration.synchronised_slots)
    writer.u8(stored.mask).u8(stored.mode).u8(len(stored.segments))
    for segment in stored.segments:
        writer.raw(segment)
    return writer.u32(stored.sampling_rate).u16(stored.stabilization).finish()


def enable_trigger(state, reader):
    key = _feedback_key(reader)
    polarity = reader.u8()
    enabled = reader.u8() != 0
    reader.finish()
    state.configuration.triggers[key] = (enabled, polarity)
    return b""


def get_trigger(state, reader):
    """01, enabled, polarity for a stored trigger; 00 when none is stored under the name."""
    key = _feedback_key(reader)
    reader.finish()
    trigger = state.configuration.triggers.get(key)
    if trigger is None:
        return bytes([NOTHING_STORED])
    enabled, polarity = trigger
    return bytes([TRIGGER_STORED, 1 if enabled else 0, polarity])


def enable_sync(state, reader):
    enabled = reader.u8() != 0
    _feedback_key(reader)
    slots = [state.enabled_slot(slot) for slot in reader.raw(reader.u16())]
    reader.finish()
    if enabled:
        state.configuration.synchronised_slots.update(slots)
    else:
        state.configuration.synchronised_slots.difference_update(slots)
    return b""


def play_or_stop(state, reader):
    state.enabled_slot(reader.u8())
    reader.finish()
    return b""


def play_broadcast(state, reader):
    slot = state.enabled_slot(reader.u8())
    enabled = reader.u8() != 0
    address = reader.u8()
    rate = reader.u32()
    reader.finish()
    state.configuration.broadcasts[slot] = (enabled, address, rate)
    return b""


def ic_status_polling(_state, reader):
    reader.u8()
    reader.finish()
    return b""


HANDLERS = {
    SET_WAVEFORM: set_waveform, GET_WAVEFORM_CONFIG: get_waveform_config,
    ENABLE_TRIGGER: enable_trigger, GET_TRIGGER: get_trigger, ENABLE_SYNC: enable_sync,
    PLAY_WAVE: play_or_stop, STOP_WAVE: play_or_stop, PLAY_BROADCAST: play_broadcast,
    IC_STATUS_POLLING: ic_status_polling,
}
