"""The Audio-mode configuration: Get-Piezo-Config (33) and Set-Piezo-Config (40), the piezo
model and voltage window of each chip output; Get-Audio-Mode-Config (34) and
Set-Audio-Mode-Config (130), the audio channel that feeds each slot and its enabled outputs."""

from board_replies import PayloadWriter

GET_PIEZO_CONFIG = 33
GET_AUDIO_MODE_CONFIG = 34
SET_PIEZO_CONFIG = 40
SET_AUDIO_MODE_CONFIG = 130
AUDIO_CONFIG_SAVED = b"\x01"


def get_piezo_config(state, reader):
    reader.finish()
    piezos = state.configuration.piezos
    writer = PayloadWriter().u16(len(piezos))
    for (slot, channel), (model, minimum, maximum) in sorted(piezos.items()):
        writer.u8(slot).u8(channel).u8(model).u32(minimum).u32(maximum)
    return writer.finish()


def set_piezo_config(state, reader):
    records = [((reader.u8(), reader.u8()), (reader.u8(), reader.signed(4), reader.signed(4)))
               for _ in range(reader.u16())]
    reader.finish()
    for (slot, _channel), _piezo in records:
        state.enabled_slot(slot)
    state.configuration.piezos.update(records)
    return b""


def get_audio_mode_config(state, reader):
    reader.finish()
    routes = state.configuration.audio_routes
    writer = PayloadWriter().u16(len(routes))
    for slot, (audio_channel, outputs) in sorted(routes.items()):
        writer.u8(slot).u8(audio_channel).u16(len(outputs))
        for channel, enabled in outputs:
            writer.u8(channel).boolean(enabled)
    return writer.finish()


def _outputs(reader):
    """The (channel, enabled) pairs of one configuration; the program pads every list to the
    same length with 00 00, so only a channel's first pair counts."""
    outputs = {}
    for _ in range(reader.u16()):
        channel, enabled = reader.u8(), reader.u8() != 0
        outputs.setdefault(channel, enabled)
    return list(outputs.items())


def set_audio_mode_config(state, reader):
    routes = [(reader.u8(), (reader.u8(), _outputs(reader))) for _ in range(reader.u16())]
    reader.finish()
    for slot, _route in routes:
        state.enabled_slot(slot)
    state.configuration.audio_routes.update(routes)
    return AUDIO_CONFIG_SAVED


HANDLERS = {
    GET_PIEZO_CONFIG: get_piezo_config, SET_PIEZO_CONFIG: set_piezo_config,
    GET_AUDIO_MODE_CONFIG: get_audio_mode_config, SET_AUDIO_MODE_CONFIG: set_audio_mode_config,
}
