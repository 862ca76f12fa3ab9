/*
 * Checks the register maps of three chip families, each a QList<Register::Meta> of registers made
 * of bit fields. Helpers find a register by address and a field by bit position, rebuild a
 * register's reset word from field defaults, and compare two field lists member by member. Data
 * slots pass whole maps as row values, which needs the metatype declaration. The tests cover
 * layout invariants, reset words, absent addresses, exact description text, per-channel register
 * groups, and which addresses changed between the two revisions of the 16-bit map.
 */
#include "Qvr2280RegisterMap.h"
#include "Qvr4120RegisterMap.h"
#include "Qvr7350RegisterMap.h"

#include <QtTest>

using RegisterMap = QList<Register::Meta>;
using TopBits = QMap<QString, int>; // register name -> top bit
// Declaring Register::Meta lets Qt derive the metatype for QList<Register::Meta>, which
// addColumn<RegisterMap> needs.
Q_DECLARE_METATYPE(Register::Meta)

namespace {

// A linear scan that returns the first register with the address, or nullptr. The pointer refers
// into the caller's list and is only valid while that list lives unchanged.
const Register::Meta* registerAt(const RegisterMap& map, quint32 address)
{
    for (const Register::Meta& reg : map) {
        if (reg.address == address)
            return &reg;
    }
    return nullptr;
}

// Field names repeat within a register, so a field is found by its position.
const Register::Field* fieldAt(const Register::Meta& reg, int position)
{
    for (const Register::Field& field : reg.fields) {
        if (field.position == position)
            return &field;
    }
    return nullptr;
}

// ORs each default shifted to its position, so a default of 0x2 at position 8 contributes 0x200.
// invariants checks that each default fits its length.
quint32 resetValue(const Register::Meta& reg)
{
    quint32 value = 0;
    for (const Register::Field& field : reg.fields)
        value |= quint32(field.defaultValue) << field.position;
    return value;
}

// Fields are compared pairwise in list order, so the same fields listed in another order count as
// different.
bool sameFields(const QList<Register::Field>& a, const QList<Register::Field>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].defaultValue != b[i].defaultValue || a[i].position != b[i].position
            || a[i].length != b[i].length || a[i].writable != b[i].writable
            || a[i].description != b[i].description)
            return false;
    }
    return true;
}

// Pads to at least two hex digits: 5 prints as "0x05" and 0x2280 as "0x2280". Comparing these
// strings makes a failing reset value read in hex.
QString hex(quint32 value)
{
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

} // namespace

class TestRegisterMaps : public QObject {
    Q_OBJECT

private slots:
    void invariants_data();
    void invariants();
    void resetValues_data();
    void resetValues();
    void missingAddresses_data();
    void missingAddresses();
    void descriptions_data();
    void descriptions();
    void channelRegistersShareTheirFields_data();
    void channelRegistersShareTheirFields();
    void revisionsDifferOnlyWhereExpected();
};

// Width is 16 for both revisions of the 16-bit map and 12 for the others. Registers listed in
// narrowerRegisters start lower, e.g. FIFO_STATE tops out at bit 12.
void TestRegisterMaps::invariants_data()
{
    QTest::addColumn<RegisterMap>("map");
    QTest::addColumn<int>("registers");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("width");
    QTest::addColumn<TopBits>("narrowerRegisters");

    const TopBits qvr4120Narrower{{"FIFO_STATE", 12}, {"AUTO_STATE", 11}, {"SENSE_OFFSET", 8}};
    QTest::newRow("QVR4120 rev B") << Qvr4120::registerMapRevB() << 42 << 195 << 16 << qvr4120Narrower;
    QTest::newRow("QVR4120 rev C") << Qvr4120::registerMapRevC() << 44 << 202 << 16 << qvr4120Narrower;
    QTest::newRow("QVR7350") << Qvr7350::registerMap() << 16 << 64 << 12 << TopBits();
    QTest::newRow("QVR2280") << Qvr2280::registerMap() << 12 << 38 << 12 << TopBits();
}

void TestRegisterMaps::invariants()
{
    QFETCH(RegisterMap, map);
    QFETCH(int, registers);
    QFETCH(int, fields);
    QFETCH(int, width);
    QFETCH(TopBits, narrowerRegisters);

    QCOMPARE(map.size(), registers);
    int fieldCount = 0;
    // Starting at -1 in qint64 lets address 0 pass the strictly increasing check without unsigned
    // wraparound.
    qint64 previousAddress = -1;
    for (const Register::Meta& reg : map) {
        const QString where = hex(reg.address) + QLatin1Char(' ') + reg.name;
        QVERIFY2(qint64(reg.address) > previousAddress, qPrintable(where + ": address out of order"));
        previousAddress = reg.address;
        QVERIFY2(!reg.name.isEmpty() && !reg.fields.isEmpty(), qPrintable(where));

        // From the register's top bit down to bit 0, each field starts where the previous one ended.
        int nextBit = narrowerRegisters.value(reg.name, width - 1);
        // Fields must be listed from high bits to low. In a 16-bit register, a first field of
        // length 4 must sit at position 12, after which nextBit becomes 11.
        for (const Register::Field& field : reg.fields) {
            const QString at = where + QLatin1Char('.') + field.name;
            QVERIFY2(field.length >= 1, qPrintable(at + ": empty field"));
            QVERIFY2(field.position + field.length - 1 == nextBit, qPrintable(at + ": gap or overlap"));
            // A default must fit in length bits; for example, length 2 allows defaults 0 to 3.
            QVERIFY2(field.defaultValue < (1u << field.length), qPrintable(at + ": default does not fit"));
            QVERIFY2(!field.name.isEmpty() && !field.description.isEmpty(), qPrintable(at));
            nextBit = field.position - 1;
        }
        // After the last field nextBit must be -1, so the lowest field ends exactly at bit 0.
        QVERIFY2(nextBit == -1, qPrintable(where + ": bit 0 not covered"));
        fieldCount += reg.fields.size();
    }
    QCOMPARE(fieldCount, fields);
}

void TestRegisterMaps::resetValues_data()
{
    QTest::addColumn<RegisterMap>("map");
    QTest::addColumn<quint32>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("reset");

    const RegisterMap revB = Qvr4120::registerMapRevB();
    const RegisterMap revC = Qvr4120::registerMapRevC();
    // Rev B and rev C agree on CONFIG but differ at 0x04 and 0x06. Both addresses are also listed
    // in revisedAddresses.
    QTest::newRow("QVR4120 B CONFIG") << revB << 0x05u << "CONFIG" << 0x2280u;
    QTest::newRow("QVR4120 C CONFIG") << revC << 0x05u << "CONFIG" << 0x2280u;
    QTest::newRow("QVR4120 B TC") << revB << 0x04u << "TC" << 0x0045u;
    QTest::newRow("QVR4120 C TC") << revC << 0x04u << "TC" << 0x0CA5u;
    QTest::newRow("QVR4120 B SENSECONFIG") << revB << 0x06u << "SENSECONFIG" << 0x002Fu;
    QTest::newRow("QVR4120 C SENSECONFIG") << revC << 0x06u << "SENSECONFIG" << 0x01EFu;
    QTest::newRow("QVR4120 SENSE2P") << revB << 0x10u << "SENSE2P" << 0xA1A6u;
    QTest::newRow("QVR4120 SENSE3R") << revC << 0x15u << "SENSE3R" << 0x0000u;
    QTest::newRow("QVR4120 SENSE1S") << revB << 0x0Eu << "SENSE1S" << 0xFB00u;
    // The expected CHIP_ID reset is 13 (0x0D) in both revisions, even though the chip table keys
    // rev C as 0x4114.
    QTest::newRow("QVR4120 B CHIP_ID") << revB << 0x26u << "CHIP_ID" << 13u;
    QTest::newRow("QVR4120 C CHIP_ID") << revC << 0x26u << "CHIP_ID" << 13u;
    QTest::newRow("QVR7350 SPI") << Qvr7350::registerMap() << 0x09u << "SPI" << 0x07A8u;
    QTest::newRow("QVR7350 CHIP_ID") << Qvr7350::registerMap() << 0x0Fu << "CHIP_ID" << 0x31u;
    QTest::newRow("QVR2280 PARCAP") << Qvr2280::registerMap() << 0x06u << "PARCAP" << 0x073Au;
    QTest::newRow("QVR2280 IC_STATUS") << Qvr2280::registerMap() << 0x0Cu << "IC_STATUS" << 0x0040u;
}

void TestRegisterMaps::resetValues()
{
    QFETCH(RegisterMap, map);
    QFETCH(quint32, address);
    QFETCH(QString, name);
    QFETCH(quint32, reset);

    const Register::Meta* reg = registerAt(map, address);
    QVERIFY(reg);
    QCOMPARE(reg->name, name);
    QCOMPARE(hex(resetValue(*reg)), hex(reset));
}

void TestRegisterMaps::missingAddresses_data()
{
    QTest::addColumn<RegisterMap>("map");
    QTest::addColumn<quint32>("address");

    QTest::newRow("QVR4120 B 0x27") << Qvr4120::registerMapRevB() << 0x27u;
    QTest::newRow("QVR4120 C 0x27") << Qvr4120::registerMapRevC() << 0x27u;
    // 0x2B and 0x2C are present only in rev C, matching addedInRevC further down.
    QTest::newRow("QVR4120 B RAM_DATA") << Qvr4120::registerMapRevB() << 0x2Bu;
    QTest::newRow("QVR4120 B SENSE_OFFSET") << Qvr4120::registerMapRevB() << 0x2Cu;
    QTest::newRow("QVR7350 0x10") << Qvr7350::registerMap() << 0x10u;
    QTest::newRow("QVR2280 0x09") << Qvr2280::registerMap() << 0x09u;
    QTest::newRow("QVR2280 0x0A") << Qvr2280::registerMap() << 0x0Au;
    QTest::newRow("QVR2280 0x0B") << Qvr2280::registerMap() << 0x0Bu;
}

void TestRegisterMaps::missingAddresses()
{
    QFETCH(RegisterMap, map);
    QFETCH(quint32, address);

    QVERIFY(!registerAt(map, address));
}

void TestRegisterMaps::descriptions_data()
{
    QTest::addColumn<RegisterMap>("map");
    QTest::addColumn<quint32>("address");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<int>("codePoint"); // a non-ASCII character the text must hold, 0 for none
    QTest::addColumn<QString>("text");

    const RegisterMap revB = Qvr4120::registerMapRevB();
    const RegisterMap revC = Qvr4120::registerMapRevC();
    // Rows pick descriptions with typographic apostrophes, tabs, trailing blanks, formulas and
    // symbols. fromUtf8 decodes the non-ASCII literals, and codePoint names one character that
    // must survive, here 0x2019 for the apostrophe.
    QTest::newRow("apostrophe") << revB << 0x00u << 0 << "REFERENCE" << true << 0x2019
        << QString::fromUtf8("Input of the FIFO. Desired amplitude of the output in 12-bit two’s complement format. "
                             "Driver will work with lower resolution waveform: shift data left to align MSBs.");
    QTest::newRow("tabs") << revC << 0x20u << 10 << "SB" << true << 0
        << "Boost converter Blanking time\n0x0:\t35 ns\n0x1:\t44 ns\n0x2:\t53 ns\n0x3:\t 62 ns\n"
           "Default value should work for all applications";
    QTest::newRow("trailing blank") << revB << 0x0Bu << 4 << "AUTOTP" << true << 0
        << "Start waveform automatically when threshold SENSEXP met.\n0x1: Enable\n0x0: Disable\n"
           "Will react based on settings of S1 and T1\nIf T1 = 0 & S1 = 0, will start on (S1 & T1) | T2 \n"
           "If T1 = 1 & S1 = 0, will start on T1\nIf T1 = 0 & S1 = 1, will start on S1\n"
           "If T1= 1 &S1 = 1, will start on S1 & T1 met";
    QTest::newRow("formula") << revC << 0x22u << 5 << "DHS" << true << 0x221A
        << QString::fromUtf8("Power switch deadtime: \nMinimum time between low-side (LS) switch turn off and "
                             "high-side (HS) switch turn on.\nt_dead=DHS*1.1 ns\n\nUse the following equation to "
                             "calculate the appropriate value\n\n█(DHS=(2π√(L*(C_sw+C_par ) ))/(4*1.1*10^(-9) )  )\n\n"
                             "Typical IC capacitance value on pin SW (Csw) is 210 pF\nParasitic capacitance Cpar "
                             "depends on inductor and PCB layout.\nThe user can optimize the value for its specific "
                             "application.");
    QTest::newRow("backticks") << revC << 0x2Bu << 0 << "RAM DATA" << false << 0
        << "Data from RAM\n\nTo get access: \n1. Configure READ to 0x2B\n2. Send command 0x0015 to RAM while RAM "
           "mode is 2`b10 or 2`b11\n3. Data read starts at RAM address 0.\n4. For each data read, \na.\tWrite 0 in "
           "register 0x0\nb.\tRead data\n5. Repeat step 4";
    QTest::newRow("ends in a blank") << revB << 0x21u << 0 << "KP" << true << 0
        << "Internal parameter. Use following equation to find the physical value of the integrated PI controller "
           "proportional gain\n\nKp_physical = (KP*2^(-14))/R_sense A/V\nRecommended value : ";
    QTest::newRow("micro") << revC << 0x18u << 0 << "DATA" << false << 0x00B5
        << QString::fromUtf8("Signed representation of the sensing data (accumulator) on channel X\nFormula: The "
                             "amplitude (V) in volt is:\n(V = DATA*220 µV)\nValid DATA range: -16384<= DATA < 16383");
    QTest::newRow("QVR7350 line breaks") << Qvr7350::registerMap() << 0x08u << 7 << "ROMBIST DONE" << false << 0
        << "Test done\n 0x0: Test not done\n 0x1: Test done\n";
    QTest::newRow("QVR2280 ohm") << Qvr2280::registerMap() << 0x06u << 10 << "LMI" << true << 0x03A9
        << QString::fromUtf8("High Side (HS) switch current limit.\nSet LMI to high when selected Rsense is smaller "
                             "than 0.32 Ω\n\n0x1: override HS switch current limit (typical value: 815 mA)\n0x0: "
                             "current limit set by Rsense");
    QTest::newRow("QVR2280 pi") << Qvr2280::registerMap() << 0x02u << 5 << "DHS" << true << 0x03C0
        << QString::fromUtf8("Power switch deadtime:\nMinimum time between low-side (LS) switch turn off and "
                             "high-side (HS) switch turn on.\ntdead = DHS * 1.1ns\n\nUse the following equation to "
                             "calculate the appropriate value\nDHS = (2π*sqrt(L*(Csw + Cpar)))/(4*(1.1*10^-9))\n\n"
                             "Where,\nCsw = Typical IC capacitance value on SW = 144pF\nCpar = Parasitic capacitance "
                             "depends on inductor and PCB layout.\n\nThe user can optimize the value for its "
                             "specific application");
}

void TestRegisterMaps::descriptions()
{
    QFETCH(RegisterMap, map);
    QFETCH(quint32, address);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(bool, writable);
    QFETCH(int, codePoint);
    QFETCH(QString, text);

    const Register::Meta* reg = registerAt(map, address);
    QVERIFY(reg);
    // The field is looked up by position because field names can repeat within a register.
    const Register::Field* field = fieldAt(*reg, position);
    QVERIFY(field);
    QCOMPARE(field->name, name);
    QCOMPARE(field->writable, writable);
    // The whole text is compared exactly, including trailing spaces, tabs and line breaks.
    QCOMPARE(field->description, text);
    // This second check catches a case the equality test cannot: when both the table and the
    // expected string were decoded the same wrong way, they still compare equal, but the named
    // character is gone.
    if (codePoint)
        QVERIFY(field->description.contains(QChar(codePoint)));
}

void TestRegisterMaps::channelRegistersShareTheirFields_data()
{
    QTest::addColumn<RegisterMap>("map");
    QTest::addColumn<QString>("namePattern"); // %1 is the channel
    QTest::addColumn<quint32>("firstAddress");
    QTest::addColumn<quint32>("stride");

    struct Group {
        const char* namePattern;
        quint32 firstAddress;
        quint32 stride;
    };
    // Each group is a register family repeated for four channels. SENSE registers step by 4, so
    // SENSE2P sits at 0x08 + 2*4 = 0x10 and SENSE3R at 0x09 + 3*4 = 0x15, while SENSEDATA steps by
    // 1 from 0x18.
    const Group groups[] = {
        {"SENSE%1", 0x07, 4}, {"SENSE%1P", 0x08, 4},    {"SENSE%1R", 0x09, 4},
        {"SENSE%1S", 0x0A, 4}, {"SENSEDATA%1", 0x18, 1}, {"SENSERAW%1", 0x1C, 1},
    };
    const QList<QPair<const char*, RegisterMap>> revisions{{"B", Qvr4120::registerMapRevB()},
                                                            {"C", Qvr4120::registerMapRevC()}};
    for (const auto& revision : revisions) {
        for (const Group& group : groups) {
            // Row names combine the revision and the pattern, e.g. "B SENSE%1P".
            QTest::addRow("%s %s", revision.first, group.namePattern)
                << revision.second << QString(group.namePattern) << group.firstAddress << group.stride;
        }
    }
}

void TestRegisterMaps::channelRegistersShareTheirFields()
{
    QFETCH(RegisterMap, map);
    QFETCH(QString, namePattern);
    QFETCH(quint32, firstAddress);
    QFETCH(quint32, stride);

    const Register::Meta* channel0 = registerAt(map, firstAddress);
    QVERIFY(channel0);
    // Channel 0 is included, so the loop also checks the first register's name. Every channel must
    // have name pattern.arg(channel) and the same fields as channel 0.
    for (quint32 channel = 0; channel < 4; ++channel) {
        const Register::Meta* reg = registerAt(map, firstAddress + channel * stride);
        QVERIFY(reg);
        QCOMPARE(reg->name, namePattern.arg(channel));
        QVERIFY(sameFields(reg->fields, channel0->fields));
    }
}

void TestRegisterMaps::revisionsDifferOnlyWhereExpected()
{
    // Rev C registers at revisedAddresses must have different fields from rev B, and those at all
    // other shared addresses must have identical fields.
    const QSet<quint32> revisedAddresses{0x04, 0x06, 0x22, 0x24, 0x26};
    const QSet<quint32> addedInRevC{0x2B, 0x2C};
    const RegisterMap revB = Qvr4120::registerMapRevB();
    const RegisterMap revC = Qvr4120::registerMapRevC();

    for (const Register::Meta& regC : revC) {
        const Register::Meta* regB = registerAt(revB, regC.address);
        // A rev C register is absent from rev B exactly when its address is in addedInRevC.
        QCOMPARE(regB == nullptr, addedInRevC.contains(regC.address));
        if (!regB)
            continue;
        QCOMPARE(regB->name, regC.name);
        // != between two bools acts as exclusive or, so the check passes only when the fields
        // differ exactly at the listed addresses.
        QVERIFY2(sameFields(regB->fields, regC.fields) != revisedAddresses.contains(regC.address),
                 qPrintable(hex(regC.address)));
    }
}

QTEST_GUILESS_MAIN(TestRegisterMaps)
#include "tst_registermaps.moc"
