/*
 * Defines the tester and DUT wiring of PCB086, which PCB0121 reaches through namespace aliases.
 * Both kits build their input tables from one template, devkitInputs. The two tables differ only
 * in the DevkitFacts passed to it: firmware image, board type, chip ID and LED picture. Each
 * inputs() builds its table once, on its first call, and returns the same object afterwards.
 */
#include "DevkitBoards.h"

namespace PCB_086 {

namespace Tester {
const MfgTest::Pin EN_I2C{13, 2};
const MfgTest::Pin EN_GPIO{13, 5};
const MfgTest::Pin EN_I2C_DK{13, 1};
const MfgTest::Pin EN_GPIO_DK{13, 3};
const MfgTest::Pin XRES{2, 7};
const MfgTest::Pin MCUIO0{7, 2};
const MfgTest::Pin MCUIO1{7, 4};
const MfgTest::Pin MCUIO2{7, 5};
const MfgTest::Pin MCUIO3{7, 6};
const MfgTest::Pin GPIO0{1, 1};
const MfgTest::Pin GPIO1{1, 0};
const MfgTest::Pin GPIO2{1, 4};
const MfgTest::Pin GPIO3{1, 3};
const std::vector<MfgTest::Pin> mcuIoPins{MCUIO0, MCUIO1, MCUIO2, MCUIO3};
} // namespace Tester

namespace DUT {
const MfgTest::Pin MCUIO0{7, 4};
const MfgTest::Pin MCUIO1{7, 5};
const MfgTest::Pin MCUIO2{7, 6};
const MfgTest::Pin MCUIO3{7, 7};
const MfgTest::Pin GPIO0{11, 5};
const MfgTest::Pin GPIO1{11, 4};
const MfgTest::Pin GPIO2{11, 3};
const MfgTest::Pin GPIO3{11, 2};
const std::vector<MfgTest::Pin> mcuIoPins{MCUIO0, MCUIO1, MCUIO2, MCUIO3};
} // namespace DUT

} // namespace PCB_086

namespace {

namespace Tester = PCB_086::Tester;
namespace DUT = PCB_086::DUT;

// What tells the two kits apart.
struct DevkitFacts {
    // Firmware file for the JTAG programming row.
    std::string image;
    // Goes into both the expected result and the parameter of the internal I2C row.
    BoardSupportType boardType;
    // Expected by both I2C rows.
    std::uint16_t chipId;
    // Picture handed to the LED test as its last parameter.
    QString picture;
};

// For example, ("GPIO_", 2, " Internal Communication") gives "GPIO_2 Internal Communication".
std::string indexed(const char* before, int k, const char* after)
{
    return before + std::to_string(k) + after;
}

DevkitInputs devkitInputs(const DevkitFacts& facts)
{
    // The braces follow the member order of DevkitInputs. The four empty braces stand for the MCU
    // IO, internal GPIO, waveform and external GPIO arrays, which the loop fills. Together, the
    // LED row's three lists hold each number from 0 to 17 exactly once.
    DevkitInputs in{
        {"Power Validation 3.3V", "V", 3.3f, {2.0f, 0}},
        {"Power Validation 2.8V", "V", 2.8f, {2.0f, 2}},
        {"Power Validation 1.8V", "V", 1.8f, {2.0f, 6}},
        // FlashTool programs only through the manufacturing tester's type.
        {"JTAG Programming", "", true, {facts.image, Tester::XRES, false, BOARD_PCB_101_MANUFACTURING_TEST}},
        {"DUT Comm. Port Detection", "", "N/A", {3000}},
        {"I2C Internal Communication", "", {facts.boardType, 1, {facts.chipId}},
         {Tester::EN_I2C, Tester::EN_I2C_DK, facts.boardType}},
        {},
        {},
        {},
        {"I2C External Communication", "", {true, facts.chipId}, {Tester::EN_I2C, Tester::EN_I2C_DK}},
        {},
        {"LED", "", {true, true, true},
         {{0, 3, 7, 8, 12, 17}, {1, 4, 9, 10, 15, 16}, {2, 5, 6, 11, 13, 14}, facts.picture}},
    };
    // Waveform channel k reads this value, so the channels map out of order: CH0 to 4, CH1 to 1,
    // CH2 to 7 and CH3 to 5.
    const std::uint8_t adcChannels[4] = {4, 1, 7, 5};
    for (int k = 0; k < 4; ++k) {
        const std::size_t i = std::size_t(k);
        // One mask per line, 1, 2, 4 or 8, used in both the expected result and the parameter of
        // the GPIO rows and the waveform rows.
        const std::uint8_t bit = std::uint8_t(1 << k);
        in.iMcuIO[i] = {indexed("IO", k, " High"), "", true,
                        {Tester::mcuIoPins, DUT::mcuIoPins, Tester::mcuIoPins[i], DUT::mcuIoPins[i]}};
        in.iGpioInternal[i] = {indexed("GPIO_", k, " Internal Communication"), "", {true, bit},
                               {0, bit, 150.0f, 50.0f, 5, 0.0f, 4}};
        // Each channel expects 60, 50 and 0 and shares the parameter values 60 and 23.0; only the
        // mask and the channel differ.
        in.iWaveformOutput[i] = {indexed("CH", k, " THD"), "", {60.0f, 50.0f, 0.0f},
                                 {0, bit, 50.0f, 60.0f, 5, 0.0f, 4, 23.0f, adcChannels[k], 0}};
        in.iGpioExternal[i] = {indexed("GPIO_", k, " External Communication"), "", {true, bit},
                               {0, bit, Tester::EN_GPIO, Tester::EN_GPIO_DK, Tester::EN_I2C, Tester::EN_I2C_DK,
                                150.0f, 50.0f, 5, 0.0f, 4}};
    }
    return in;
}

} // namespace

namespace PCB_086 {

const DevkitInputs& inputs()
{
    // PCB086 expects the revision B chip ID.
    static const DevkitInputs table = devkitInputs({"manufacturing/PCB086/DUT_PCB086.elf",
                                                    BOARD_PCB_086_QVR4120_DEVKIT, qvr4120RevBChipId,
                                                    QStringLiteral("manufacturing/PCB086/boardLedPositionSchematic.png")});
    return table;
}

} // namespace PCB_086

namespace PCB_0121 {

const DevkitInputs& inputs()
{
    // PCB0121 uses the same template with its own image, board type, production chip ID and
    // picture.
    static const DevkitInputs table = devkitInputs({"manufacturing/PCB0121/DUT_PCB0121.elf",
                                                    BOARD_PCB_121_QVR4120_DEVKIT, qvr4120RevCProductionChipId,
                                                    QStringLiteral("manufacturing/PCB0121/boardLedPositionSchematic.png")});
    return table;
}

} // namespace PCB_0121
