"""Set-Register (1) and Read-Register (2): one register of a slot's chip written, all read.
On the wire a register has a one-byte address and a 16-bit value."""

from board_replies import PayloadWriter

SET_REGISTER = 1
READ_REGISTER = 2


def set_register(state, reader):
    """Writes the writable bits of the register; answers 01, or 00 when the chip has no
    such register or none of its bits is writable."""
    slot = reader.u8()
    address = reader.u8()
    value = reader.u16()
    reader.finish()
    register = state.chip(slot).register(address)
    if register is None or register.writable_mask == 0:
        return b"\x00"
    registers = state.registers[slot]
    registers[address] = (registers[address] & ~register.writable_mask) | (value & register.writable_mask)
    return b"\x01"


def read_register(state, reader):
    slot = reader.u8()
    reader.finish()
    chip = state.chip(slot)
    registers = state.registers[slot]
    writer = PayloadWriter().u8(len(chip.registers))
    for register in chip.registers:
        writer.u8(register.address).u16(registers[register.address])
    return writer.finish()


HANDLERS = {SET_REGISTER: set_register, READ_REGISTER: read_register}
