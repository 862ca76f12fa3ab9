// Register maps of the QVR4120 revisions B and C, one line per bit field, from the
// most significant down: name, bits (msb, lsb), reset value, access, help text as
// shown to the user. Registers both revisions share are written once.

#include "Qvr4120RegisterMap.h"

#include "RegisterMapNotation.h"

namespace Qvr4120 {
namespace {

using namespace Register::Notation;

// Holds both revision lists side by side, so one build produces them together and one static can
// cache them. Each list is ordered by ascending register address.
struct RegisterMaps {
    // Revision B list of 42 registers, from 0x00 REFERENCE to 0x2A AUTO_STATE, with no entry at
    // 0x27. The count is 7 registers up to SENSECONFIG, 16 from the four per-channel groups, 1
    // SENSESTATUS, 4 SENSEDATA, 4 SENSERAW and 10 from KPA to AUTO_STATE.
    QList<Register::Meta> revB;
    // Revision C list covering the same 42 addresses, using the revision C variants of TC,
    // SENSECONFIG, DEADTIME, SUP_RISE and CHIP_ID. RAM_DATA at 0x2B and SENSE_OFFSET at 0x2C
    // follow, for 44 registers in all.
    QList<Register::Meta> revC;
};

// The registers in which the revisions differ.
struct RevisionRegisters {
    // The members are brace-initialised by position in both calls of inAddressOrder, so their
    // declaration order must match the argument order there: tc, senseConfig, deadTime, supRise,
    // chipId. Reordering them here without reordering the calls would put a register in another
    // register's slot. TC at 0x04 is placed between GPIO and CONFIG.
    Register::Meta tc;
    // SENSECONFIG at 0x06 closes the opening group of seven registers, just before the per-channel
    // registers that start at 0x07.
    Register::Meta senseConfig;
    // DEADTIME at 0x22 is placed between KP_KI (0x21) and PARCAP (0x23) in the shared tail.
    Register::Meta deadTime;
    // SUP_RISE at 0x24 is placed between PARCAP (0x23) and TRIM (0x25).
    Register::Meta supRise;
    // CHIP_ID at 0x26 is placed between TRIM (0x25) and VFEEDBACK (0x28), and is the last register
    // whose list position equals its address.
    Register::Meta chipId;
};

// Builds every register once as a local constant: the shared ones, the two variants of each
// register that differs, and the revision C extras. The inAddressOrder lambda then assembles each
// revision's list from the shared locals plus that revision's five variants. Only registerMaps
// calls this, and its static makes it run once per program.
RegisterMaps buildRegisterMaps()
{
    // 0x00 REFERENCE, both revisions
    const Register::Meta referenceRegister{0x00, "REFERENCE", {
        field("CH3",       bit(15),     0, Writable, "Play wave on channel 3"),
        field("CH2",       bit(14),     0, Writable, "Play wave on channel 2"),
        field("CH1",       bit(13),     0, Writable, "Play wave on channel 1"),
        field("CH0",       bit(12),     0, Writable, "Play wave on channel 0"),
        field("REFERENCE", bits(11, 0), 0, Writable, "Input of the FIFO. Desired amplitude of the output in 12-bit two’s complement format. Driver will work with lower resolution waveform: shift data left to align MSBs."),
    }};

    // 0x01 IC_STATUS, both revisions
    const Register::Meta icStatusRegister{0x01, "IC_STATUS", {
        field("RSVD",               bit(15),    0, ReadOnly, "Reserved"),
        field("SENSEALL",           bit(14),    0, ReadOnly,
              "0x1: No channel met the trigger condition\n"
              "0x0: One sense channel met the trigger condition"),
        field("PRESS_RELEASE[3]",   bit(13),    0, ReadOnly, "State of sense channel 3"),
        field("PRESS_RELEASE[2]",   bit(12),    0, ReadOnly, "State of sense channel 2"),
        field("PRESS_RELEASE[1]",   bit(11),    0, ReadOnly, "State of sense channel 1"),
        field("PRESS_RELEASE[0]",   bit(10),    0, ReadOnly, "State of sense channel 0"),
        field("STATE",              bits(9, 8), 0, ReadOnly, "STATE of the controller"),
        field("IC_ERROR_OVV",       bit(7),     0, ReadOnly, "Over voltage bit"),
        field("IC_ERROR_OVT",       bit(6),     0, ReadOnly, "Overtemperature status bit"),
        field("IC_ERROR_MAX_POWER", bit(5),     0, ReadOnly, "Device is processing maximum amount of power"),
        field("IC_ERROR_IDAC",      bit(4),     0, ReadOnly, "IC_ERROR_IDAC status bit"),
        field("IC_ERROR_UVLO",      bit(3),     0, ReadOnly, "IC_ERROR_UVLO status bit"),
        field("SC",                 bit(2),     0, ReadOnly, "Short circuit status bit."),
        field("FULL",               bit(1),     0, ReadOnly, "FIFO is full"),
        field("EMPTY",              bit(0),     1, ReadOnly, "FIFO is empty"),
    }};

    // 0x02 READ, both revisions
    const Register::Meta readRegister{0x02, "READ", {
        field("RSVD", bits(15, 8),  0, ReadOnly, "Reserved"),
        field("BC",   bits(7, 0),  80, Writable, "Address of internal register whose content is returned on communication bus"),
    }};

    // 0x03 GPIO, both revisions
    const Register::Meta gpioXRegister{0x03, "GPIO", {
        field("GPIO3", bits(15, 12), 0, Writable, "Controls the output on GPIO3."),
        field("GPIO2", bits(11, 8),  0, Writable, "Controls the output on GPIO2."),
        field("GPIO1", bits(7, 4),   0, Writable, "Controls the output on GPIO1."),
        field("GPIO0", bits(3, 0),   0, Writable, "Controls the output on GPIO0."),
    }};

    // 0x04 TC, revision B
    const Register::Meta tcRegisterRevB{0x04, "TC", {
        field("RSVD", bits(15, 7), 0, ReadOnly, "Reserved"),
        field("POL",  bit(6),      1, Writable, "If GPIO sensing."),
        field("PC",   bit(5),      0, Writable, "If 1, the driver will force the piezo to 0 by shorting sensing switch for the amount of time specified by TC."),
        field("TC",   bits(4, 0),  5, Writable, "Time to short the output after end of a waveform"),
    }};

    // 0x04 TC, revision C
    const Register::Meta tcRegisterRevC{0x04, "TC", {
        field("RSVD", bits(15, 12), 0, ReadOnly, "Reserved"),
        field("POL",  bit(11),      1, Writable, "If GPIO sensing."),
        field("PC",   bit(10),      1, Writable, "If 1, the driver will force the piezo to 0 by shorting sensing switch for the amount of time specified by TC."),
        field("TCP",  bits(9, 5),   5, Writable,
              "Time to short the output after end of a waveform for button press\n"
              "Time = TCP * 3.2ms\n"
              "Max = 0x1F"),
        field("TCR",  bits(4, 0),   5, Writable,
              "Time to short the output after end of a waveform for button release\n"
              "Time = TCR * 3.2ms\n"
              "Max = 0x1F"),
    }};

    // 0x05 CONFIG, both revisions
    const Register::Meta configRegister{0x05, "CONFIG", {
        field("SC",    bit(15),      0, Writable, "Defines the behavior of the channel selection when playing from RAM"),
        field("OD",    bit(14),      0, Writable, "Defines if GPIO are open drain"),
        field("SHORT", bits(13, 12), 2, Writable, "Length of time to zero the piezo"),
        field("STR",   bit(11),      0, Writable, "Decides behavior of address counter for communication"),
        field("RAM",   bits(10, 9),  1, Writable, "RAM behavior"),
        field("TOUT",  bit(8),       0, Writable, "Automatic timeout of the waveform. If the FIFO or the synthesized waveform is empty for more than 4ms the driver will automatically go to shutdown mode."),
        field("UPI",   bit(7),       1, Writable, "Enable Unidirectional Power Input"),
        field("RST",   bit(6),       0, Writable, "Software reset"),
        field("LOCK",  bit(5),       0, Writable, "Register lock"),
        field("OE",    bit(4),       0, Writable, "Enable waveform playback"),
        field("DS",    bit(3),       0, Writable, "Power mode when not playing waveforms (OE = low)"),
        field("PLAY",  bits(2, 0),   0, Writable, "Waveform play back speed"),
    }};

    // 0x06 SENSECONFIG, revision B
    const Register::Meta senseConfigRegisterRevB{0x06, "SENSECONFIG", {
        field("EXT_TRIG", bit(15),      0, Writable, "Activate external trigger"),
        field("RSVD",     bits(14, 12), 0, ReadOnly, "Reserved"),
        field("SCOMP",    bits(11, 10), 0, Writable, "Defines time between zeroing of output channel to null the effect of discharge on the sensed channel"),
        field("RSVD",     bits(9, 6),   0, ReadOnly, "Reserved"),
        field("SAME",     bit(5),       1, Writable, "All active sensing channels have the same configuration"),
        field("CAL",      bit(4),       0, Writable, "Calibrate sense interface"),
        field("CH3",      bit(3),       1, Writable, "Channel 3 sensing"),
        field("CH2",      bit(2),       1, Writable, "Channel 2 sensing"),
        field("CH1",      bit(1),       1, Writable, "Channel 1 sensing"),
        field("CH0",      bit(0),       1, Writable, "Channel 0 sensing"),
    }};

    // 0x06 SENSECONFIG, revision C
    const Register::Meta senseConfigRegisterRevC{0x06, "SENSECONFIG", {
        field("EXT_TRIG",  bit(15),      0, Writable, "Activate external trigger"),
        field("ZPS_SENS",  bit(14),      0, Writable,
              "Sensitivity of the ZPS wakeup signal.\n"
              "0x1: Low sensitivity\n"
              "0x0: High sensitivity"),
        field("ZPS",       bit(13),      0, Writable,
              "Sets if a ZPS detection is sufficient to be considered as a valid press\n"
              "0x1: A ZPS detection is recognized as a press\n"
              "0x0: A ZPS detection will also need a valid sensing detection to be recognized as a press"),
        field("SEQ",       bit(12),      0, Writable,
              "Set if more than one channel with auto triggering can play haptic at the same time\n"
              "0x0: Only one channel will automatically play at the same time.\n"
              "0x1: Simultaneous channel can play at the same time."),
        field("SCOMP",     bits(11, 10), 0, Writable,
              "Defines time between zeroing of output channel to null the effect of discharge on the sensed channels\n"
              "0x0: 100 ms\n"
              "0x1: 50 ms\n"
              "0x2: 25 ms\n"
              "0x3:12.5 ms"),
        field("SCOMPAUTO", bits(9, 8),   1, Writable,
              "Change the behavior of SCOMP after the end of a waveform play:\n"
              "0x0: Value of SCOMP is always used\n"
              "0x1: 12.5 ms, 25 ms, 50 ms\n"
              "0x2: 2 X 12.5 ms, 25 ms, 50 ms\n"
              "0x3: 4 X 12.5 ms, 2 X 25 ms, 50 ms\n"
              "Should be tried during characterization to decide on best setting"),
        field("SAMP",      bits(7, 6),   3, Writable,
              "Set the reset point of sense voltage to:\n"
              "0x0: +/-150 mV (Recommended)\n"
              "0x1: +/-200 mV\n"
              "0x2: +/-250 mV\n"
              "0x3: +/-300 mV"),
        field("SAME",      bit(5),       1, Writable,
              "All active sensing channels have the same configuration\n"
              "0x1: Enable (Only SENSE0X registers taken into account)\n"
              "0x0: Disable"),
        field("CAL",       bit(4),       0, Writable,
              "Calibrate sense interface\n"
              "0x1: Sense interface will be calibrated. Bit is self-clear\n"
              "0x0: Disable"),
        field("CH3",       bit(3),       1, Writable,
              "Channel 3 sensing\n"
              "0x1: Sense channel 3\n"
              "0x0: Do not sense channel 3"),
        field("CH2",       bit(2),       1, Writable,
              "Channel 2 sensing\n"
              "0x1: Sense channel 2\n"
              "0x0: Do not sense channel 2"),
        field("CH1",       bit(1),       1, Writable,
              "Channel 1 sensing\n"
              "0x1: Sense channel 1\n"
              "0x0: Do not sense channel 1"),
        field("CH0",       bit(0),       1, Writable,
              "Channel 0 sensing\n"
              "0x1: Sense channel 0\n"
              "0x0: Do not sense channel 0"),
    }};

    // 0x07 SENSE0, 0x0B SENSE1, 0x0F SENSE2, 0x13 SENSE3, both revisions
    const QList<Register::Field> senseXField{
        field("RSVD",   bits(15, 12), 0, ReadOnly, "Reserved."),
        field("WVR",    bits(11, 9),  0, Writable, "Waveform in WFS to be played when release condition met."),
        field("WVP",    bits(8, 6),   0, Writable, "Waveform in WFS to be played when press condition met."),
        field("AUTOTR", bit(5),       0, Writable,
              "Start waveform automatically when threshold SENSEXR met.\n"
              "0x1: Enable\n"
              "0x0: Disable\n"
              "If T2 = 0 & S2 = 0, will start on (S2 & T2) | T1\n"
              "If T2 = 1 & S2 = 0, will start on T2\n"
              "If T2 = 0 & S2 = 1, will start on S2\n"
              "If T2= 1 &S2 = 1, will start on S2 & T2 met"),
        field("AUTOTP", bit(4),       0, Writable,
              "Start waveform automatically when threshold SENSEXP met.\n"
              "0x1: Enable\n"
              "0x0: Disable\n"
              "Will react based on settings of S1 and T1\n"
              "If T1 = 0 & S1 = 0, will start on (S1 & T1) | T2 \n"
              "If T1 = 1 & S1 = 0, will start on T1\n"
              "If T1 = 0 & S1 = 1, will start on S1\n"
              "If T1= 1 &S1 = 1, will start on S1 & T1 met"),
        field("S2",     bit(3),       1, Writable,
              "Enable threshold comparison to SENSEXS Slope 2\n"
              "0x1: Enable\n"
              "0x0: Disable"),
        field("S1",     bit(2),       0, Writable,
              "Enable threshold comparison to SENSEXS Slope 1\n"
              "0x1: Enable\n"
              "0x0: Disable"),
        field("T2",     bit(1),       0, Writable,
              "Enable threshold comparison to SENSEXR\n"
              "0x1: Enable\n"
              "0x0: Disable"),
        field("T1",     bit(0),       1, Writable,
              "Enable threshold comparison to SENSEXP\n"
              "0x1: Enable\n"
              "0x0: Disable"),
    };
    // The four channel registers differ only in address and name and all use senseXField, so a
    // change to that field list applies to every channel. Each channel starts four addresses after
    // the previous one (0x07, 0x0B, 0x0F, 0x13) because the channel's P, R and S registers fill
    // the three addresses in between. The position in this list is the channel number the loop in
    // inAddressOrder uses.
    const QList<Register::Meta> senseXRegister{
        {0x07, "SENSE0", senseXField},
        {0x0B, "SENSE1", senseXField},
        {0x0F, "SENSE2", senseXField},
        {0x13, "SENSE3", senseXField},
    };

    // 0x08 SENSE0P, 0x0C SENSE1P, 0x10 SENSE2P, 0x14 SENSE3P, both revisions
    const QList<Register::Field> senseXPField{
        field("REP",       bits(15, 13),   5, Writable,
              "Amount of time the sense voltage needs to be above or below THRESHOLD to notify the user.\n"
              "0x0:1 µs\n"
              "0x1:100 µs\n"
              "0x2: 500 µs\n"
              "0x3: 1 ms\n"
              "0x4: 2 ms\n"
              "0x5: 4 ms\n"
              "0x6: 8 ms\n"
              "0x7: 16 ms"),
        field("AB",        bit(12),        0, Writable,
              "Defines if voltage feedback value should be above or below the threshold to trigger an event from the sense comparator.\n"
              "0x1: Below\n"
              "0x0: Above"),
        field("THRESHOLD", bits(11, 0),  422, Writable,
              "Differential voltage required to detect an event and notify the user.\n"
              "Formula: The amplitude (V) in volt is:\n"
              "(V=THRESHOLD*1.66 mV)\n"
              "THRESHOLD is a signed decimal value."),
    };
    // Press-threshold registers, each one address above its channel's SENSEx register. Their
    // position must match senseXRegister, because the loop indexes both lists with the same
    // channel number. Their reset values (REP 5, THRESHOLD 422) differ from the R registers below,
    // so the two cannot share one field list.
    const QList<Register::Meta> senseXPRegister{
        {0x08, "SENSE0P", senseXPField},
        {0x0C, "SENSE1P", senseXPField},
        {0x10, "SENSE2P", senseXPField},
        {0x14, "SENSE3P", senseXPField},
    };

    // 0x09 SENSE0R, 0x0D SENSE1R, 0x11 SENSE2R, 0x15 SENSE3R, both revisions
    const QList<Register::Field> senseXRField{
        field("REP",       bits(15, 13), 0, Writable,
              "Amount of time the sense voltage needs to be above or below THRESHOLD to notify the user.\n"
              "0x0:1 µs\n"
              "0x1:100 µs\n"
              "0x2: 500 µs\n"
              "0x3: 1 ms\n"
              "0x4: 2 ms\n"
              "0x5: 4 ms\n"
              "0x6: 8 ms\n"
              "0x7: 16 ms"),
        field("AB",        bit(12),      0, Writable,
              "Defines if voltage feedback value should be above or below the threshold to trigger an event from the sense comparator.\n"
              "0x1: Below\n"
              "0x0: Above"),
        field("THRESHOLD", bits(11, 0),  0, Writable,
              "Differential voltage required to detect an event and notify the user.\n"
              "Formula: The amplitude (V) in volt is:\n"
              "(V=THRESHOLD*1.66 mV)\n"
              "THRESHOLD is a signed decimal value."),
    };
    // Release-threshold registers, each two addresses above its channel's SENSEx register. They
    // use the same field layout as the P registers but reset REP and THRESHOLD to 0. Their list
    // order must again follow channel 0 to 3.
    const QList<Register::Meta> senseXRRegister{
        {0x09, "SENSE0R", senseXRField},
        {0x0D, "SENSE1R", senseXRField},
        {0x11, "SENSE2R", senseXRField},
        {0x15, "SENSE3R", senseXRField},
    };

    // 0x0A SENSE0S, 0x0E SENSE1S, 0x12 SENSE2S, 0x16 SENSE3S, both revisions
    const QList<Register::Field> senseXSField{
        field("ABS2",   bit(15),       1, Writable,
              "Defines if slope feedback value should be above or below the threshold to trigger an event from the sense comparator.\n"
              "0x1: Below\n"
              "0x0: Above"),
        field("SLOPE2", bits(14, 8), 123, Writable,
              "Slope 2 of force on channel X.\n"
              "Formula: The slope S in mV/ms is:\n"
              "(S=SLOPE*2.2 mV/ms)\n"
              "SLOPE is a signed decimal value."),
        field("ABS1",   bit(7),        0, Writable,
              "Defines if slope feedback value should be above or below the threshold to trigger an event from the sense comparator.\n"
              "0x1: Below\n"
              "0x0: Above"),
        field("SLOPE1", bits(6, 0),    0, Writable,
              "Slope 1 of force on channel X.\n"
              "Formula: The slope S in mV/ms is:\n"
              "(S=SLOPE*2.2 mV/ms)\n"
              "SLOPE is a signed decimal value."),
    };
    // Slope registers, each three addresses above its channel's SENSEx register. SENSE3S at 0x16
    // ends the per-channel block directly before SENSESTATUS at 0x17.
    const QList<Register::Meta> senseXSRegister{
        {0x0A, "SENSE0S", senseXSField},
        {0x0E, "SENSE1S", senseXSField},
        {0x12, "SENSE2S", senseXSField},
        {0x16, "SENSE3S", senseXSField},
    };

    // 0x17 SENSESTATUS, both revisions
    const Register::Meta senseStatusRegister{0x17, "SENSESTATUS", {
        field("S23", bit(15), 0, ReadOnly,
              "Comparator status for Slope 2 of Channel 3\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("S13", bit(14), 0, ReadOnly,
              "Comparator status for Slope 1 of Channel 3\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("T23", bit(13), 0, ReadOnly,
              "Comparator status for release threshold of Channel 3\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("T13", bit(12), 0, ReadOnly,
              "Comparator status for press threshold of Channel 3\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("S22", bit(11), 0, ReadOnly,
              "Comparator status for Slope 2 of Channel 2\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("S12", bit(10), 0, ReadOnly,
              "Comparator status for Slope 1 of Channel 2\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("T22", bit(9),  0, ReadOnly,
              "Comparator status for release threshold of Channel 2\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("T12", bit(8),  0, ReadOnly,
              "Comparator status for press threshold of Channel 2\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("S21", bit(7),  0, ReadOnly,
              "Comparator status for Slope 2 of Channel 1\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("S11", bit(6),  0, ReadOnly,
              "Comparator status for Slope 1 of Channel 1\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("T21", bit(5),  0, ReadOnly,
              "Comparator status for release threshold of Channel 1\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("T11", bit(4),  0, ReadOnly,
              "Comparator status for press threshold of Channel 1\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("S20", bit(3),  0, ReadOnly,
              "Comparator status for Slope 2 of Channel 0\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("S10", bit(2),  0, ReadOnly,
              "Comparator status for Slope 1 of Channel 0\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("T20", bit(1),  0, ReadOnly,
              "Comparator status for release threshold of Channel 0\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
        field("T10", bit(0),  0, ReadOnly,
              "Comparator status for press threshold of Channel 0\n"
              "0x1: Threshold met\n"
              "0x0: Threshold not met"),
    }};

    // 0x18 SENSEDATA0, 0x19 SENSEDATA1, 0x1A SENSEDATA2, 0x1B SENSEDATA3, both revisions
    const QList<Register::Field> senseDataXField{
        field("DATA", bits(15, 0), 0, ReadOnly,
              "Signed representation of the sensing data (accumulator) on channel X\n"
              "Formula: The amplitude (V) in volt is:\n"
              "(V = DATA*220 µV)\n"
              "Valid DATA range: -16384<= DATA < 16383"),
    };
    // These four sit at consecutive addresses 0x18 to 0x1B, so they are appended as one block
    // after SENSESTATUS rather than interleaved per channel.
    const QList<Register::Meta> senseDataXRegister{
        {0x18, "SENSEDATA0", senseDataXField},
        {0x19, "SENSEDATA1", senseDataXField},
        {0x1A, "SENSEDATA2", senseDataXField},
        {0x1B, "SENSEDATA3", senseDataXField},
    };

    // 0x1C SENSERAW0, 0x1D SENSERAW1, 0x1E SENSERAW2, 0x1F SENSERAW3, both revisions
    const QList<Register::Field> senseRawXField{
        field("RSVD", bits(15, 10), 0, ReadOnly, "Reserved"),
        field("DATA", bits(9, 0),   0, ReadOnly,
              "Raw data from channel X\n"
              "Formula: The amplitude (V) in volt is:\n"
              "(V = DATA*879 µV)\n"
              "Valid DATA range: -512<= DATA < 512"),
    };
    // Consecutive addresses 0x1C to 0x1F, appended as one block right after the SENSEDATA
    // registers.
    const QList<Register::Meta> senseRawXRegister{
        {0x1C, "SENSERAW0", senseRawXField},
        {0x1D, "SENSERAW1", senseRawXField},
        {0x1E, "SENSERAW2", senseRawXField},
        {0x1F, "SENSERAW3", senseRawXField},
    };

    // 0x20 KPA, both revisions
    const Register::Meta kpaRegister{0x20, "KPA", {
        field("RSVD",   bits(15, 12),  0, ReadOnly, "Reserved"),
        field("SB",     bits(11, 10),  3, Writable,
              "Boost converter Blanking time\n"
              "0x0:\t35 ns\n"
              "0x1:\t44 ns\n"
              "0x2:\t53 ns\n"
              "0x3:\t 62 ns\n"
              "Default value should work for all applications"),
        field("FSWMAX", bits(9, 8),    0, Writable,
              "Set boost converter maximum switching frequency\n"
              "0x0:\t1 MHz\n"
              "0x1:\t833 kHz\n"
              "0x2:\t666 kHz\n"
              "0x3:\t500 kHz"),
        field("KPA",    bits(7, 0),   16, Writable,
              "Internal parameter. Proportional gain used in the integrated PI controller.\n"
              " KPc=KP+KPA*Amplitude\n"
              "Where Amplitude is FIFO [11:0] decimal value"),
    }};

    // 0x21 KP_KI, both revisions
    const Register::Meta kpKiRegister{0x21, "KP_KI", {
        field("RSVD",   bit(15),        0, ReadOnly, "Reserved"),
        field("KIBASE", bits(14, 11),   3, Writable, "Internal parameter.Pole location of the integrated PI controller"),
        field("KP",     bits(10, 0),  128, Writable,
              "Internal parameter. Use following equation to find the physical value of the integrated PI controller proportional gain\n"
              "\n"
              "Kp_physical = (KP*2^(-14))/R_sense A/V\n"
              "Recommended value : "),
    }};

    // 0x22 DEADTIME, revision B
    const Register::Meta deadTimeRegisterRevB{0x22, "DEADTIME", {
        field("RSVD", bits(15, 12),  0, ReadOnly, "Reserved"),
        field("DHS",  bits(11, 5),  35, Writable, "Power switch deadtime: Minimum time between low-side (LS) switch turn off and high-side (HS) switch turn on."),
        field("DLS",  bits(4, 0),   10, Writable, "Power switch deadtime: Minimum time between HS switch turn off and LS switch turn on."),
    }};

    // 0x22 DEADTIME, revision C
    const Register::Meta deadTimeRegisterRevC{0x22, "DEADTIME", {
        field("AD_SENSE3", bit(15),       1, Writable,
              "Enable to stitch together segment of the sensed signal. When enabled, all sensed voltage segments are accumulated in time to provide a signal proportional to the force on the actuator\n"
              "0x0: Disable : threshold based trigger won’t work for most cases\n"
              "0x1: Enable"),
        field("RSVD",      bits(14, 12),  0, ReadOnly, "Reserved"),
        field("DHS",       bits(11, 5),  35, Writable,
              "Power switch deadtime: \n"
              "Minimum time between low-side (LS) switch turn off and high-side (HS) switch turn on.\n"
              "t_dead=DHS*1.1 ns\n"
              "\n"
              "Use the following equation to calculate the appropriate value\n"
              "\n"
              "█(DHS=(2π√(L*(C_sw+C_par ) ))/(4*1.1*10^(-9) )  )\n"
              "\n"
              "Typical IC capacitance value on pin SW (Csw) is 210 pF\n"
              "Parasitic capacitance Cpar depends on inductor and PCB layout.\n"
              "The user can optimize the value for its specific application."),
        field("DLS",       bits(4, 0),   10, Writable,
              "Power switch deadtime: \n"
              "Minimum time between HS switch turn off and LS switch turn on.\n"
              "t_dead=DLS*4.4 ns\n"
              "Default value provides a delay of 44 ns minimum and should work for almost all applications. The user can optimize the value for its specific application"),
    }};

    // 0x23 PARCAP, both revisions
    const Register::Meta parcapRegister{0x23, "PARCAP", {
        field("PARCAP",   bits(15, 8), 13, Writable, "Internal parameter"),
        field("IONSCALE", bits(7, 0),  51, Writable, "Minimum current required to turn ON HS."),
    }};

    // 0x24 SUP_RISE, revision B
    const Register::Meta supRiseRegisterRevB{0x24, "SUP_RISE", {
        field("RSVD",    bits(15, 13),  0, ReadOnly, "Reserved"),
        field("CP5",     bit(12),       1, Writable, "Internal 5V charge pump"),
        field("IB",      bit(11),       1, Writable, "Relative current boundary to I_on for boost to buck transition."),
        field("VIN",     bits(10, 6),  23, Writable, "Digital representation of the supply voltage (VIN)"),
        field("TI_RISE", bits(5, 0),   15, Writable, "Proportional gain for the offset"),
    }};

    // 0x24 SUP_RISE, revision C
    const Register::Meta supRiseRegisterRevC{0x24, "SUP_RISE", {
        field("RSVD",    bits(15, 13),  0, ReadOnly, "Reserved"),
        field("CP5",     bit(12),       1, Writable,
              "Internal 5V charge pump\n"
              "0x1 : enable\n"
              "0x0 :disable"),
        field("LP",      bit(11),       1, Writable,
              "Decides if analog runs in low power mode when sensing\n"
              "0x1: enable\n"
              "0x0: disable"),
        field("VIN",     bits(10, 6),  23, Writable, "Digital representation of the supply voltage (VIN)"),
        field("TI_RISE", bits(5, 0),   15, Writable, "Proportional gain for the offset"),
    }};

    // 0x25 TRIM, both revisions
    const Register::Meta trimRegister{0x25, "TRIM", {
        field("TRIMRW",   bits(15, 14), 0, Writable, "On demand trim control"),
        field("RSVD",     bits(13, 10), 0, ReadOnly, "Reserved, unused."),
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
    }};

    // 0x26 CHIP_ID, revision B
    const Register::Meta chipIdRegisterRevB{0x26, "CHIP_ID", {
        field("CHIPID", bits(15, 0), 13, ReadOnly,
              "CHIP ID of the device. On rev.A device, the ID is 0 in this register.\n"
              "Use the I3C chip ID (GETPID) if communicating through I3C."),
    }};

    // 0x26 CHIP_ID, revision C
    const Register::Meta chipIdRegisterRevC{0x26, "CHIP_ID", {
        field("CHIPID", bits(15, 0), 13, ReadOnly,
              "CHIP ID of the device. The ID is normally 0x4114. However, the number 1 if formed from the following bit field: {OPT0, OPT1, OPT2, OPT3}. The number 4 will display 2 if OPT0 is selected.  Current valid ID are:\n"
              "\n"
              "0x4114: with I3C/I2C interface\n"
              "0x4104: with SPI interface\n"
              "\n"
              "Please note that the chip ID given by the I3C interface from an I3C command will be similar however, the bit field for the third digit is {OPT3, OPT2, OPT1, OPT0} The user will read 0x4184 for a chip with I3C interface"),
    }};

    // 0x28 VFEEDBACK, both revisions
    const Register::Meta vFeedbackRegister{0x28, "VFEEDBACK", {
        field("RSVD",      bits(15, 14), 0, ReadOnly, "Reserved"),
        field("CH3",       bit(13),      0, ReadOnly, "State of output channel 3"),
        field("CH2",       bit(12),      0, ReadOnly, "State of output channel 2"),
        field("CH1",       bit(11),      0, ReadOnly, "State of output channel 1"),
        field("CH0",       bit(10),      0, ReadOnly, "State of output channel 0"),
        field("VFEEDBACK", bits(9, 0),   0, ReadOnly, "Voltage feedback on 10 bit"),
    }};

    // 0x29 FIFO_STATE, both revisions
    const Register::Meta fifoStateRegister{0x29, "FIFO_STATE", {
        field("ERROR",      bit(12),    0, ReadOnly, "Error. (Any type of faults)"),
        field("FULL",       bit(11),    0, ReadOnly, "FIFO is full"),
        field("EMPTY",      bit(10),    0, ReadOnly, "FIFO is empty"),
        field("FIFO_SPACE", bits(9, 0), 0, ReadOnly, "Space available in FIFO for new data"),
    }};

    // 0x2A AUTO_STATE, both revisions
    const Register::Meta autoStateRegister{0x2A, "AUTO_STATE", {
        field("PRESS_RELEASE[3]", bit(11),    0, ReadOnly, "State of sense channel 3"),
        field("PRESS_RELEASE[2]", bit(10),    0, ReadOnly, "State of sense channel 2"),
        field("PRESS_RELEASE[1]", bit(9),     0, ReadOnly, "State of sense channel 1"),
        field("PRESS_RELEASE[0]", bit(8),     0, ReadOnly, "State of sense channel 0"),
        field("RQS_PLAY",         bit(7),     0, ReadOnly,
              "0x1: Automatic playing was triggered\n"
              "0x0: No request to play a waveform"),
        field("WAVE",             bits(6, 4), 0, ReadOnly, "Waveform ID of the wave being played"),
        field("PLAY_CHANNELS",    bits(3, 0), 0, ReadOnly, "State of the four channels during automatic play"),
    }};

    // 0x2B RAM_DATA, revision C
    const Register::Meta ramDataRegisterRevC{0x2B, "RAM_DATA", {
        field("RAM DATA", bits(15, 0), 0, ReadOnly,
              "Data from RAM\n"
              "\n"
              "To get access: \n"
              "1. Configure READ to 0x2B\n"
              "2. Send command 0x0015 to RAM while RAM mode is 2`b10 or 2`b11\n"
              "3. Data read starts at RAM address 0.\n"
              "4. For each data read, \n"
              "a.\tWrite 0 in register 0x0\n"
              "b.\tRead data\n"
              "5. Repeat step 4"),
    }};

    // 0x2C SENSE_OFFSET, revision C
    const Register::Meta senseOffsetRegisterRevC{0x2C, "SENSE_OFFSET", {
        field("SENSE_OFFSET", bits(8, 0), 0, ReadOnly, "Signed representation of the sense feedback path offset"),
    }};

    // Captures the local registers by reference. This is valid because both calls happen below,
    // while buildRegisterMaps is still running. Each call yields one complete list in ascending
    // address order, and callers receive the registers in exactly this order.
    const auto inAddressOrder = [&](const RevisionRegisters& revision) {
        // The first seven entries cover addresses 0x00 to 0x06, with the revision's TC at index 4
        // and SENSECONFIG at index 6. List index equals address from here through CHIP_ID: 0x17 is
        // index 23, and 0x26 is index 38. From VFEEDBACK on the two differ by one, because 0x27
        // has no entry: 0x28 is index 39 and 0x2A is index 41.
        QList<Register::Meta> map{referenceRegister, icStatusRegister, readRegister, gpioXRegister,
                                  revision.tc, configRegister, revision.senseConfig};
        // Runs once per channel; the bound comes from senseXRegister's size, which is 4. The same
        // index is used on the P, R and S lists, so all four lists must keep the same length and
        // channel order. Otherwise the loop reads out of range or mixes channels.
        for (int channel = 0; channel < senseXRegister.size(); ++channel) {
            // Interleaving per channel keeps addresses ascending. For example, channel 1 appends
            // SENSE1 0x0B, SENSE1P 0x0C, SENSE1R 0x0D and SENSE1S 0x0E. After the loop the list
            // holds 7 + 16 = 23 registers, ending at 0x16.
            map << senseXRegister[channel] << senseXPRegister[channel] << senseXRRegister[channel]
                << senseXSRegister[channel];
        }
        // Streaming a QList into a QList appends all of its elements, so senseDataXRegister and
        // senseRawXRegister each add four registers. The tail covers 0x17 to 0x2A, 19 registers,
        // and drops the revision's DEADTIME, SUP_RISE and CHIP_ID into their address slots, giving
        // 42 in total.
        map << senseStatusRegister << senseDataXRegister << senseRawXRegister << kpaRegister
            << kpKiRegister << revision.deadTime << parcapRegister << revision.supRise << trimRegister
            << revision.chipId << vFeedbackRegister << fifoStateRegister << autoStateRegister;
        // Returned by value, so each call produces its own list. Appending to revision C
        // afterwards leaves revision B unchanged.
        return map;
    };

    // Filled member by member rather than in one initialiser, because revision C gets extra
    // registers after its shared part is built.
    RegisterMaps maps;
    // Revision B variants in RevisionRegisters member order: TC, SENSECONFIG, DEADTIME, SUP_RISE,
    // CHIP_ID.
    maps.revB = inAddressOrder({tcRegisterRevB, senseConfigRegisterRevB, deadTimeRegisterRevB,
                                supRiseRegisterRevB, chipIdRegisterRevB});
    // Revision C variants, in the same positional order as for revision B.
    maps.revC = inAddressOrder({tcRegisterRevC, senseConfigRegisterRevC, deadTimeRegisterRevC,
                                supRiseRegisterRevC, chipIdRegisterRevC});
    // Appended after the shared tail, which ends at AUTO_STATE 0x2A, so 0x2B and 0x2C keep the
    // list in ascending order. Adding them inside inAddressOrder would put them in revision B as
    // well.
    maps.revC << ramDataRegisterRevC << senseOffsetRegisterRevC;
    // Both lists are complete at this point: 42 registers for revision B and 44 for revision C.
    return maps;
}

// Single access point to the built maps. Both public accessors go through it, so the two lists
// always come from the same build.
const RegisterMaps& registerMaps()
{
    // A function-local static is initialised on the first call from either accessor, and later
    // calls reuse it. Under C++11 rules, concurrent first calls wait for that single
    // initialisation. Both revisions are built even if only one is ever requested.
    static const RegisterMaps maps = buildRegisterMaps();
    // The reference is to a static object, so it stays valid after return, for the rest of the
    // program.
    return maps;
}

} // namespace

// Returns the cached revision B list of 42 registers in address order. The first call of either
// accessor triggers building both lists.
const QList<Register::Meta>& registerMapRevB()
{
    // Selects the revB member of the shared cache, so no copy of the list is made here.
    return registerMaps().revB;
}

// Returns the cached revision C list of 44 registers. Its last two entries, RAM_DATA and
// SENSE_OFFSET, exist only in this revision.
const QList<Register::Meta>& registerMapRevC()
{
    // Selects the revC member of the same cached object that registerMapRevB reads from.
    return registerMaps().revC;
}

} // namespace Qvr4120
