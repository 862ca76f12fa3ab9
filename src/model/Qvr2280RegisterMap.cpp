// Register map of the QVR2280, one line per bit field, from the most significant down:
// name, bits (msb, lsb), reset value, access, help text as shown to the user.

#include "Qvr2280RegisterMap.h"

#include "RegisterMapNotation.h"

namespace Qvr2280 {

// Built on the first call and kept in a function-local static, so every caller gets a reference to
// the same list. Registers are in ascending address order (0x00 to 0x08, then 0x0C to 0x0E), as
// Device::Attributes expects, so a new register must be placed by its address. In each register
// the fields together cover bits 11 down to 0 with no gap or overlap, and each reset value fits
// its field's width.
const QList<Register::Meta>& registerMap()
{
    using namespace Register::Notation;

    // Only IC_STATUS and SENSE are read-only. Field names are unique only within a register: STATE
    // occurs in both IC_STATUS and SENSE, and KP and PARCAP each name both a register and one of
    // its fields. Read as one word, DEADTIME's resets, DHS 35 at bits 11 to 5 and DLS 10 at bits 4
    // to 0, give 35 × 32 + 10 = 1130.
    static const QList<Register::Meta> map{
        {0x00, "REFERENCE", {
            field("FIFO", bits(11, 0), 0, Writable,
                  "Input of the FIFO.\n"
                  "Desired amplitude of the output in 12-bit two’s complement format.\n"
                  "Driver will work with lower resolution waveform: shift data left to align MSBs.\n"
                  "\n"
                  "The amplitude in volt is:\n"
                  "V = (Amplitude / ((2^11) - 1)) * Vref * FBratio\n"
                  "\n"
                  "Where,\n"
                  "Amplitude is FIFO[11:0] decimal value,\n"
                  "Vref = 3.6V is the ADC input range and\n"
                  "FBratio = 31 is the feedback ratio of QVR2280\n"
                  "\n"
                  "V should always be smaller or equal to 95V\n"
                  "User should not use an Amplitude value larger than 1743.\n"
                  "Moreover, the difference between two (2) successive Amplitude values should not be larger than 2048"),
        }},
        {0x01, "ION_BL", {
            field("FSWMAX",   bits(11, 10),   0, Writable,
                  "Set boost converter maximum switching frequency\n"
                  "\n"
                  "0x0: 1MHz\n"
                  "0x1: 833kHz\n"
                  "0x2: 666kHz\n"
                  "0x3: 500kHz"),
            field("SB",       bits(9, 8),     3, Writable,
                  "Boost converter blanking time\n"
                  "\n"
                  "0x0: 35ns\n"
                  "0x0: 44ns\n"
                  "0x0: 53ns\n"
                  "0x0: 62ns\n"
                  "\n"
                  "Default value should work for all applications"),
            field("IONSCALE", bits(7, 0),   160, Writable,
                  "Internal parameter\n"
                  "Minimum current required to turn ON HS.\n"
                  "\n"
                  "Use fallowing equation:\n"
                  "IONSCALE = round((Latency/(L * (2^-1)) * Rsense * FBratio))\n"
                  "\n"
                  "Where,\n"
                  "Latency = 50ns\n"
                  "FBratio = 31"),
        }},
        {0x02, "DEADTIME", {
            field("DHS", bits(11, 5), 35, Writable,
                  "Power switch deadtime:\n"
                  "Minimum time between low-side (LS) switch turn off and high-side (HS) switch turn on.\n"
                  "tdead = DHS * 1.1ns\n"
                  "\n"
                  "Use the following equation to calculate the appropriate value\n"
                  "DHS = (2π*sqrt(L*(Csw + Cpar)))/(4*(1.1*10^-9))\n"
                  "\n"
                  "Where,\n"
                  "Csw = Typical IC capacitance value on SW = 144pF\n"
                  "Cpar = Parasitic capacitance depends on inductor and PCB layout.\n"
                  "\n"
                  "The user can optimize the value for its specific application"),
            field("DLS", bits(4, 0),  10, Writable,
                  "Power switch deadtime:\n"
                  "Minimum time between HS switch turn off and LS switch turn on.\n"
                  "tdead = DLS * 4.4ns\n"
                  "\n"
                  "Default value provides a delay of 46ns minimum and should work for almost all applications.\n"
                  "The user can optimize the value for its specific application"),
        }},
        {0x03, "KP", {
            field("SQ", bit(11),       0, Writable,
                  "Square wave playback:\n"
                  "In this mode, the user can send safely discontinuous waveforms with arbitrary sample rate.\n"
                  "As soon as a sample is received, the output of the driver will start to move toward the new value.\n"
                  "\n"
                  "0x1: Square waves\n"
                  "0x0: Continuous waveforms"),
            field("KP", bits(10, 0), 128, Writable,
                  "Internal parameter.\n"
                  "Use following equation to find the physical value of the integrated PI controller proportional gain:\n"
                  "KPphysical = (KP * (2^-14))/Rsense"),
        }},
        {0x04, "KPA_KI", {
            field("KIBASE", bits(11, 8),  2, Writable,
                  "Internal parameter.\n"
                  "Use the following equation to select the pole location of the integrated PI contoller:\n"
                  "fpole = 1024/(2^KIBASE) kHz"),
            field("KPA",    bits(7, 0),  16, Writable,
                  "Internal parameter.\n"
                  "Use following equation to determine the value of the proportional gain used in the integrated PI controller:\n"
                  "KPc = KPA * Amplitude * 2\n"
                  "\n"
                  "Where,\n"
                  "Amplitude is FIFO[11:0] decimal value."),
        }},
        {0x05, "CONFIG", {
            field("BC",   bits(11, 7), 2, Writable,
                  "Address of internal register whose content is shifted out on SPI port (SDO pin).\n"
                  "\n"
                  "0x02: DEADTIME (chip ID)\n"
                  "0x10: SDO is off\n"
                  "\n"
                  " see datasheet for more details"),
            field("LOCK", bit(6),      0, Writable,
                  "Register lock.\n"
                  "\n"
                  "0x01: All registers are write protected except CONFIG & FIFO when OE = 1\n"
                  "0x0: Disable"),
            field("RST",  bit(5),      0, Writable,
                  "Software reset.\n"
                  "The controller resets internal registers to default values and goes to idle.\n"
                  "\n"
                  "0x1: RESET\n"
                  "0x0: Normal operation"),
            field("OE",   bit(4),      0, Writable,
                  "Enable waveform playback.\n"
                  "\n"
                  "0x1: Enable\n"
                  "0x0: Disable"),
            field("DS",   bit(3),      0, Writable,
                  "Power mode when not playing waveforms (OE = low).\n"
                  "\n"
                  "0x1: deep sleep\n"
                  "0x0 Idle"),
            field("PLAY", bits(2, 0),  0, Writable,
                  "Waveform play back speed.\n"
                  "Determines at what speed the FIFO is read to create the waveform.\n"
                  "\n"
                  "0x0: 1024 ksps\n"
                  "0x1: 512 ksps\n"
                  "0x2: 256 ksps\n"
                  "0x3: 128 ksps\n"
                  "0x4: 64 ksps\n"
                  "0x5: 32 ksps\n"
                  "0x6: 16 ksps\n"
                  "0x7: 8 ksps"),
        }},
        {0x06, "PARCAP", {
            field("UPI",    bit(11),     0, Writable,
                  "Unidirectional Power Input.\n"
                  "\n"
                  "0x1: Enable\n"
                  "0x0: Disable"),
            field("LMI",    bit(10),     1, Writable,
                  "High Side (HS) switch current limit.\n"
                  "Set LMI to high when selected Rsense is smaller than 0.32 Ω\n"
                  "\n"
                  "0x1: override HS switch current limit (typical value: 815 mA)\n"
                  "0x0: current limit set by Rsense"),
            field("CP5",    bit(9),      1, Writable,
                  "Internal 5V charge pump.\n"
                  "\n"
                  "0x1: ON\n"
                  "0x0: OFF\n"
                  "\n"
                  "User should only turn-OFF if operating from a 5V supply"),
            field("CAL",    bit(8),      1, Writable,
                  "Internal calibration at start-up (SLEEP mode only).\n"
                  "\n"
                  "0x1: Enable\n"
                  "0x0: Disable\n"
                  "\n"
                  "Calibration results DAC_HS and DAC_LS are written in register 0x8.\n"
                  "Calibration might be disable only if user writes proper calibration values in register 0x8."),
            field("PARCAP", bits(7, 0), 58, Writable,
                  "Internal parameter.\n"
                  "Use following equation.\n"
                  "PARCAP = (sqrt((Csw + Cpar)/L)/(2^-11)) * Rsense * FBratio\n"
                  "\n"
                  "Where,\n"
                  "Csw = Typical IC capacitance value on SW = 144pF\n"
                  "Cpar = Parasitic capacitance depends on inductor and PCB layout.\n"
                  "\n"),
        }},
        {0x07, "SUP_RISE", {
            field("SENSE",   bit(11),      0, Writable,
                  "Mute the output to only read the actuator voltage without driving it.\n"
                  "Use when sensing a piezo.\n"
                  "\n"
                  "0x1: Enable\n"
                  "0x0: Disable"),
            field("VDD",     bits(10, 6),  5, Writable,
                  "Digital representation of the supply voltage (VDD).\n"
                  "\n"
                  "VDD = ((VDD/0.026) - 128) / 2\n"
                  "\n"
                  "For VDD > 31, write 0x1F.\n"
                  "For VDD < 0, write 0x00."),
            field("TI_RISE", bits(5, 0),  39, Writable,
                  "Internal parameter.\n"
                  "Proportional gain for the offset.\n"
                  "\n"
                  "Use following equation\n"
                  "TI_RISE = ((TCLK * 31.25) / L) * (FBratio / Rsense)\n"
                  "\n"
                  "Where,\n"
                  "TCLK = 70ns"),
        }},
        {0x08, "DAC", {
            field("DAC_HS", bits(11, 6), 2, Writable, "Internal calibration value."),
            field("DAC_LS", bits(5, 0),  2, Writable, "Internal calibration value."),
        }},
        {0x0C, "IC_STATUS", {
            field("STATE",        bits(11, 10), 0, ReadOnly,
                  "STATE of the controller.\n"
                  "\n"
                  "0x0: IDLE\n"
                  "0x1: CALIBRATION\n"
                  "0x2: RUN.\n"
                  "0x3: ERROR"),
            field("IC_ERROR_OVV", bit(9),       0, ReadOnly,
                  "Over voltage bit.\n"
                  "\n"
                  "0x1: Output voltage exceeded the maximum voltage allowed\n"
                  "0x0: Output voltage is OK"),
            field("IC_ERROR_OVT", bit(8),       0, ReadOnly,
                  "Overtemperature status bit.\n"
                  "\n"
                  "0x1: Overtemperature detected on the IC\n"
                  "0x0: IC temperature is OK"),
            field("FULL",         bit(7),       0, ReadOnly,
                  "FIFO is full.\n"
                  "\n"
                  "0x1: Full\n"
                  "0x0: Not Full"),
            field("EMPTY",        bit(6),       1, ReadOnly,
                  "FIFO is empty.\n"
                  "\n"
                  "0x1: Empty\n"
                  "0x0: Not Empty"),
            field("FIFO_SPACE",   bits(5, 0),   0, ReadOnly, "Space available in FIFO for new data."),
        }},
        {0x0D, "SENSE", {
            field("STATE",     bits(11, 10), 0, ReadOnly,
                  "State of the controller.\n"
                  "\n"
                  "0x0: IDLE\n"
                  "0x1: CALIBRATION\n"
                  "0x2: RUN.\n"
                  "0x3: ERROR"),
            field("VFEEDBACK", bits(9, 0),   0, ReadOnly,
                  "Voltage feedback on 10 bit.\n"
                  "\n"
                  "VFEEDBACK = (VHVOUT * ((2^10) - 1)) / (Vref * FBratio)\n"
                  "\n"
                  "Where,\n"
                  "Vref = 3.6V is the ADC input range\n"
                  "FBratio = 31 is the feedback ratio"),
        }},
        {0x0E, "TRIM", {
            field("TRIMRW",   bits(11, 10), 0, Writable,
                  "On demand trim control.\n"
                  "(TRIMRW is automatically cleared after operation)\n"
                  "\n"
                  "0x0: Nothing. By default, latch hardware fuses to trim block at power up.\n"
                  "0x1: Latch hardware fuses to trim block. Data are available in TRIM register.\n"
                  "0x2: Read trim value from trim block. Data are available in TRIM register.\n"
                  "0x3: Write soft trim value: trim block uses value from TRIM register."),
            field("SDOBP",    bit(9),       0, Writable,
                  "Assign internal clock signal to SDO pin\n"
                  "\n"
                  "0x1: Internal clock to SDO pin\n"
                  "0x0: Keep SDO to same SDO functionality"),
            field("TRIM_OSC", bits(8, 3),   0, Writable,
                  "Oscillator trimming bits in two’s complement.\n"
                  "Step size: ~150 KHz\n"
                  "Maximum frequency at 0x1F\n"
                  "Minimum frequency at 0x20"),
            field("TRIM_REG", bits(2, 0),   0, Writable,
                  "Regulator trimming bits in two’s complement.\n"
                  "Step size: ~22 mV\n"
                  "Maximum voltage at 0x3\n"
                  "Minimum voltage at 0x4"),
        }},
    };
    // Returns the static list itself, so the reference stays valid until the program exits.
    return map;
}

} // namespace Qvr2280
