// Register map of the QVR7350, one line per bit field, from the most significant down:
// name, bits (msb, lsb), reset value, access, help text as shown to the user.

#include "Qvr7350RegisterMap.h"

#include "RegisterMapNotation.h"

namespace Qvr7350 {

// Returns the QVR7350's sixteen registers, at addresses 0x00 to 0x0F in ascending order, each with
// its fields listed from bit 11 down. In every register the fields together cover bits 11 to 0
// with no gap or overlap, so each register is 12 bits wide. For example, ION_BL splits into
// bits(11, 10), bits(9, 8) and bits(7, 0), which field() turns into positions 10, 8 and 0 with
// lengths 2, 2 and 8. A field name used in two registers, such as EMPTY in IC_STATUS and
// FIFO_STATUS, stays distinct because it is told apart by register and position.
const QList<Register::Meta>& registerMap()
{
    using namespace Register::Notation;

    // A function-local static is built on the first call only, and C++ guarantees that this first
    // build runs once even if two threads call at the same moment; later calls reuse the finished
    // list. field() takes each reset value as given, and every value here fits its field's width:
    // VIN's 23 fits in 5 bits (at most 31), and CHIPID's 49 fits in 6 bits (at most 63). Shifting
    // each reset value to its position gives the register's reset word, e.g. ION_BL: (0 << 10) |
    // (1 << 8) | 28 = 284. Help texts split over several literals join into one string, newlines
    // included.
    static const QList<Register::Meta> map{
        {0x00, "REFERENCE", {
            field("FIFO", bits(11, 0), 0, Writable, "Input of the FIFO. Desired amplitude of the output in 12-bit two’s complement format. Driver will work with lower resolution waveform: shift data left to align MSBs."),
        }},
        {0x01, "ION_BL", {
            field("FSWMAX",   bits(11, 10),  0, Writable, "Set boost converter maximum switching frequency"),
            field("SB",       bits(9, 8),    1, Writable, "Boost converter Blanking time"),
            field("IONSCALE", bits(7, 0),   28, Writable, "Minimum current required to turn ON HS."),
        }},
        {0x02, "DEADTIME", {
            field("DHS", bits(11, 5), 35, Writable, "Power switch deadtime: Minimum time between low-side (LS) switch turn off and high-side (HS) switch turn on."),
            field("DLS", bits(4, 0),  10, Writable, "Power switch deadtime: Minimum time between HS switch turn off and LS switch turn on."),
        }},
        {0x03, "KP", {
            field("SQ", bit(11),       0, Writable, "Square wave playback: In this mode, the user can send safely discontinuous waveforms with arbitrary sample rate. As soon as a sample is received, the output of the driver will start to move toward the new value."),
            field("KP", bits(10, 0), 128, Writable, "Internal parameter"),
        }},
        {0x04, "KPA_KI", {
            field("KIBASE", bits(11, 8),  3, Writable, "Internal parameter.Pole location of the integrated PI controller"),
            field("KPA",    bits(7, 0),  16, Writable, "Internal parameter. Proportional gain used in the integrated PI controller"),
        }},
        {0x05, "CONFIG", {
            field("ONCOMP", bit(11),    0, Writable, "Defines if on chip sense comparator block is used."),
            field("SIGN",   bit(10),    0, Writable, "Defines if voltage feedback value should be above or below the threshold (STHRESH) to trigger an event from the sense comparator."),
            field("SENSE",  bit(9),     0, Writable, "Mute the output to only read the actuator voltage without driving it. Use for sensing a piezo."),
            field("AUTO",   bit(8),     0, Writable, "A haptic effect is triggered automatically when the IC sense a signal meeting the threshold defined (STHRESH). The bit is cleared automatically after one effect."),
            field("SYNC",   bit(7),     0, Writable, "Activate multi-chip synchronization"),
            field("LOCK",   bit(6),     0, Writable, "Register lock"),
            field("RST",    bit(5),     0, Writable, "Software reset"),
            field("OE",     bit(4),     0, Writable, "Enable waveform playback"),
            field("DS",     bit(3),     0, Writable, "Power mode when not playing waveforms (OE = low)"),
            field("PLAY",   bits(2, 0), 0, Writable, "Waveform play back speed"),
        }},
        {0x06, "PARCAP", {
            field("SHS",    bits(11, 10),  0, Writable, "High Side Gate Driver Strength"),
            field("SLS",    bits(9, 8),    0, Writable, "Low Side Gate Driver Strength"),
            field("PARCAP", bits(7, 0),   10, Writable, "Internal 5V charge pump"),
        }},
        {0x07, "SUP_RISE", {
            field("TOUT",    bit(11),      0, Writable, "Automatic timeout of the waveform"),
            field("VIN",     bits(10, 6), 23, Writable, "Digital representation of the supply voltage (VIN)"),
            field("TI_RISE", bits(5, 0),  15, Writable, "Proportional gain for the offset"),
        }},
        {0x08, "RAM", {
            field("RAMBIST START",     bit(11),    0, Writable,
                  "Enables field verification of the RAM\n"
                  "Only available if OE = 0"),
            field("RAMBIST DONE",      bit(10),    0, ReadOnly, "Test done"),
            field("RAMBIST FAIL",      bit(9),     0, ReadOnly, "Bit valid only when RAMBISTDONE is high"),
            field("ROMBIST START",     bit(8),     0, Writable, "Control ROM BIST for production test and field test"),
            field("ROMBIST DONE",      bit(7),     0, ReadOnly,
                  "Test done\n"
                  " 0x0: Test not done\n"
                  " 0x1: Test done\n"),
            field("ROM RESULT",        bit(6),     0, Writable,
                  "Result mode: 0x0: Not in result mode\n"
                  "0x1: In result mode\n"),
            field("ROMRESULT ADDRESS", bits(5, 4), 0, Writable,
                  "ROM BIST address\n"
                  "0x0: address 0\n"
                  "0x1: address 1\n"
                  "0x2: address 2\n"
                  "0x3: address 3\n"
                  "ROM BIST Signature is 00000000"),
            field("RSVD",              bit(3),     0, ReadOnly, "Reserved"),
            field("RAMSEL",            bit(2),     0, Writable, "RAM Selection"),
            field("MODE",              bits(1, 0), 1, Writable,
                  "RAM behavior\n"
                  "0x0: Direct (no FIFO or RAM)\n"
                  "0x1: FIFO\n"
                  "0x2: RAM Playback\n"
                  "0x3: RAM Synthesis"),
        }},
        {0x09, "SPI", {
            field("BC",    bits(11, 7), 15, Writable, "Address of internal register whose content is shifted out on SPI port (SDO pin)"),
            field("SHORT", bits(6, 5),   1, Writable, "Length of time to zero the piezo"),
            field("RS",    bit(4),       0, Writable, "Resets sensing interface"),
            field("TE",    bit(3),       1, Writable, "Transmit enable"),
            field("GPO",   bits(2, 0),   0, Writable, "Controls the output on GPO pad"),
        }},
        {0x0A, "SENSING", {
            field("REP",     bits(11, 9), 0, Writable, "Address of internal register whose content is shifted out on SPI port (SDO pin)"),
            field("STHRESH", bits(8, 0),  0, Writable, "Differential voltage required to detect an event and notify the user"),
        }},
        {0x0B, "THRESH", {
            field("VTHRESH",      bits(11, 5), 16, Writable, "Error necessary for boost to buck transition on 7 bits"),
            field("THRESH_ERROR", bits(4, 0),   8, Writable, "Consecutive time error above threshold"),
        }},
        {0x0C, "IC_STATUS", {
            field("STATE",              bits(11, 10), 0, ReadOnly, "STATE of the controller"),
            field("IC_ERROR_OVV",       bit(9),       0, ReadOnly, "Over voltage bit"),
            field("IC_ERROR_OVT",       bit(8),       0, ReadOnly, "Overtemperature status bit"),
            field("IC_ERROR_MAX_POWER", bit(7),       0, ReadOnly, "Device is processing maximum amount of power"),
            field("IC_ERROR_IDAC",      bit(6),       0, ReadOnly, "IC_ERROR_IDAC status bit"),
            field("UVLO5",              bit(5),       0, ReadOnly, "IC_ERROR_UVLO 5V status bit"),
            field("UVLO12",             bit(4),       0, ReadOnly, "IC_ERROR_UVLO 12V status bit"),
            field("OVLO12",             bit(3),       0, ReadOnly, "OVLO 12V status bit"),
            field("SC",                 bit(2),       0, ReadOnly, "Short circuit status bit."),
            field("FULL",               bit(1),       0, ReadOnly, "FIFO is full"),
            field("EMPTY",              bit(0),       1, ReadOnly, "FIFO is empty"),
        }},
        {0x0D, "FIFO_STATUS", {
            field("ERROR",      bit(11),    0, ReadOnly, "Error. (Any type of faults)"),
            field("EMPTY",      bit(10),    1, ReadOnly, "FIFO is empty"),
            field("FIFO_SPACE", bits(9, 0), 0, ReadOnly, "Space available in FIFO for new data"),
        }},
        {0x0E, "TRIM", {
            field("TRIMRW",   bits(11, 10), 0, Writable, "On demand trim control"),
            field("TRIM_OSC", bits(9, 3),   0, Writable,
                  "Oscillator trimming bits in two’s complement.\n"
                  "Step size: ~120 KHz\n"
                  "Maximum frequency at 0x3F\n"
                  "Minimum frequency at 0x40"),
            field("TRIM_REG", bits(2, 0),   0, Writable,
                  "Oscillator trimming bits in two’s complement.\n"
                  "Step size: ~120 KHz\n"
                  "Maximum frequency at 0x3F\n"
                  "Minimum frequency at 0x40"),
        }},
        {0x0F, "CHIP_ID", {
            field("RSVD",   bits(11, 6),  0, ReadOnly, "Reserved."),
            field("CHIPID", bits(5, 0),  49, ReadOnly, "QVR7350 chip ID: 0x31."),
        }},
    };
    // The reference stays valid for the rest of the program, so callers may keep it; every call
    // returns this same list.
    return map;
}

} // namespace Qvr7350
