"""Force sensing: Set-Sensing-Config (44) stores one block of press and release events per
channel, Set-Sensing-Feedback (45) the waveforms bound to them, Deactivate-Sensing (23)
removes a channel's block, Get-Sensing-Config (31) reads the blocks back, Sleep (217) puts
the chip to sleep."""

from board_replies import PayloadWriter

DEACTIVATE_SENSING = 23
GET_SENSING_CONFIG = 31
SET_SENSING_CONFIG = 44
SET_SENSING_FEEDBACK = 45
SLEEP = 217


def _read_back_event(reader):
    """An event as Set-Sensing-Config sends it (release flag, threshold, hold time, slope
    flag, sine flag, amplitude, period), laid out as Get-Sensing-Config returns it (hold
    time, threshold, event, type, stabilisation type, amplitude, period)."""
    release = reader.raw(1)
    threshold = reader.raw(2)
    hold_time = reader.raw(2)
    slope = reader.raw(1)
    sine = reader.raw(1)
    amplitude = reader.raw(4)
    period = reader.raw(1)
    return hold_time + threshold + release + slope + sine + amplitude + period


def set_sensing_config(state, reader):
    slot = state.enabled_slot(reader.u8())
    index = reader.u8()
    mode = reader.u8()
    events = [_read_back_event(reader) for _ in range(reader.u8())]
    reader.finish()
    blocks = state.configuration.sensing.setdefault(slot, {})
    if events:
        blocks[index] = (mode, events)
    else:
        blocks.pop(index, None)
    return b""


def get_sensing_config(state, reader):
    slot = state.enabled_slot(reader.u8())
    reader.finish()
    blocks = state.configuration.sensing.get(slot, {})
    writer = PayloadWriter().u8(len(blocks))
    for index in sorted(blocks):
        mode, events = blocks[index]
        writer.u8(index).u8(mode).u8(len(events))
        for event in events:
            writer.raw(event)
    return writer.finish()


def set_sensing_feedback(state, reader):
    slot = state.enabled_slot(reader.u8())
    channel = reader.u8()
    feedbacks = [(reader.string(), reader.string(), reader.u8() != 0) for _ in range(reader.u8())]
    reader.finish()
    state.configuration.feedbacks[(slot, channel)] = feedbacks
    return b""


def deactivate_sensing(state, reader):
    slot = state.enabled_slot(reader.u8())
    channel = reader.u8()
    reader.finish()
    state.configuration.sensing.get(slot, {}).pop(channel, None)
    state.configuration.feedbacks.pop((slot, channel), None)
    return b""


def sleep(state, reader):
    state.enabled_slot(reader.u8())
    reader.finish()
    return b""


HANDLERS = {
    SET_SENSING_CONFIG: set_sensing_config, GET_SENSING_CONFIG: get_sensing_config,
    SET_SENSING_FEEDBACK: set_sensing_feedback, DEACTIVATE_SENSING: deactivate_sensing,
    SLEEP: sleep,
}
