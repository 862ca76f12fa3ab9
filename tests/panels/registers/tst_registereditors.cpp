/*
 * Checks the register editing widgets. RegisterField is a line edit for one bit range of a
 * register, shown in binary, decimal or hexadecimal. RegisterLine shows an address box, one
 * RegisterField per field and a Send button. field() builds a Register::Field, and ShownLine shows
 * a line and finds its editors, Send button and address box by object name, so tests can type keys
 * as a user would. The tests cover texts in each base, digit limits and the overflow mark, and
 * looks and tooltips. They also cover how typing, setValue and base changes decide what Send emits
 * and when it is enabled.
 */
#include "registers/RegisterField.h"
#include "registers/RegisterLine.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Tabs::RegisterField;
using Tabs::RegisterLine;

// Declared so RegisterField::Base can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(RegisterField::Base)

namespace {

// Fields default to value 0 and writable. The arguments are placed in the aggregate's order: name,
// default, position, length, writable, then the same help text for every field.
Register::Field field(QString name, uint16_t position, uint16_t length, uint16_t defaultValue = 0,
                      bool writable = true)
{
    return Register::Field{std::move(name), defaultValue, position, length, writable, "help"};
}

// Reads the dynamic property "overflow" from the editor; a property that was never set gives an
// invalid QVariant, which reads as false.
bool overflowOf(const QWidget* editor)
{
    return editor->property("overflow").toBool();
}

// A register line shown in a window of its own, with handles on its parts.
struct ShownLine {
    // The line must be shown for key and mouse events to reach its widgets and for isVisible() to
    // hold. Tests index editors in the order the fields are listed in the Meta.
    explicit ShownLine(const Register::Meta& meta)
        : line(meta, nullptr)
    {
        line.show();
        editors = line.findChildren<RegisterField*>();
        send = line.findChild<QPushButton*>("RegisterSendButton");
        address = line.findChild<QLineEdit*>("RegisterAddr");
    }
    // Replaces an editor's text as a user would.
    void type(int editor, const QString& text)
    {
        // Select-all then Delete empties the editor through key events, so the new text then
        // passes the same per-key checks as a user's typing.
        editors.at(editor)->selectAll();
        QTest::keyClick(editors.at(editor), Qt::Key_Delete);
        QTest::keyClicks(editors.at(editor), text);
    }

    RegisterLine line;
    QList<RegisterField*> editors;
    QPushButton* send = nullptr;
    QLineEdit* address = nullptr;
};

} // namespace

class TestRegisterEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Register::Field>();
        qRegisterMetaType<Register::Data>();
    }

    // What a field shows in each base: zero padding in binary only, upper-case hexadecimal.
    void fieldTexts_data()
    {
        // Binary is padded to the field length, so 5 in 6 bits shows 000101, while decimal and
        // hexadecimal carry no padding.
        QTest::addColumn<int>("length");
        QTest::addColumn<uint>("value");
        QTest::addColumn<QString>("binary");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("hexadecimal");
        QTest::newRow("5 bits 0x1A") << 5 << 0x1Au << "11010" << "26" << "1A";
        QTest::newRow("6 bits 42") << 6 << 42u << "101010" << "42" << "2A";
        QTest::newRow("6 bits 5") << 6 << 5u << "000101" << "5" << "5";
        QTest::newRow("16 bits max") << 16 << 0xFFFFu << "1111111111111111" << "65535" << "FFFF";
        QTest::newRow("12 bits 0") << 12 << 0u << "000000000000" << "0" << "0";
        QTest::newRow("1 bit 1") << 1 << 1u << "1" << "1" << "1";
    }
    void fieldTexts()
    {
        QFETCH(int, length);
        QFETCH(uint, value);
        QFETCH(QString, binary);
        QFETCH(QString, decimal);
        QFETCH(QString, hexadecimal);
        RegisterField editor(field("F", 0, uint16_t(length)), RegisterField::Hexadecimal);
        editor.setTextWith(value);
        QCOMPARE(editor.text(), hexadecimal);
        // Switching base reformats the same value, and returning to hexadecimal must give the
        // starting text back.
        editor.setBase(RegisterField::Binary);
        QCOMPARE(editor.text(), binary);
        editor.setBase(RegisterField::Decimal);
        QCOMPARE(editor.text(), decimal);
        editor.setBase(RegisterField::Hexadecimal);
        QCOMPARE(editor.text(), hexadecimal);
        QCOMPARE(editor.getValue(), uint32_t(value));
        // A new editor shows its default in the form of its base.
        RegisterField fresh(field("F", 0, uint16_t(length), uint16_t(value)), RegisterField::Binary);
        QCOMPARE(fresh.text(), binary);
    }

    void fieldTakesItsBitsOfTheRegister()
    {
        // Position 8 and length 4 cover bits 11:8, so 0xABCD keeps B, and getValue returns it in
        // place as 0xB00.
        RegisterField editor(field("F", 8, 4), RegisterField::Hexadecimal);
        editor.setValue(0xABCD);
        QCOMPARE(editor.text(), QString("B"));
        QCOMPARE(editor.getValue(), 0xB00u);
        // An emptied editor counts as 0 and is still valid.
        editor.setText(QString());
        QCOMPARE(editor.getValue(), 0u);
        QVERIFY(editor.validateValue());
    }

    // Digits allowed per base, and which typed values overflow.
    void digitsAndOverflow_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<RegisterField::Base>("base");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("overflow");
        // For 16 bits, decimal allows five digits, so 999999 is cut to 99999, which overflows.
        // Hexadecimal allows four digits and binary sixteen, neither of which can exceed 16 bits.
        QTest::newRow("16 bits dec fits") << 16 << RegisterField::Decimal << "65535" << "65535" << false;
        QTest::newRow("16 bits dec over") << 16 << RegisterField::Decimal << "65536" << "65536" << true;
        QTest::newRow("16 bits dec 99999") << 16 << RegisterField::Decimal << "999999" << "99999" << true;
        QTest::newRow("16 bits hex 4 digits") << 16 << RegisterField::Hexadecimal << "fffff" << "ffff" << false;
        QTest::newRow("16 bits bin 16 digits") << 16 << RegisterField::Binary << "11111111111111111" << "1111111111111111" << false;
        QTest::newRow("1 bit dec 1") << 1 << RegisterField::Decimal << "1" << "1" << false;
        // A 1-bit field still takes one decimal or hex digit, so 9 or F is kept and marked as
        // overflow; in binary the digit 2 is refused outright.
        QTest::newRow("1 bit dec 9") << 1 << RegisterField::Decimal << "95" << "9" << true;
        QTest::newRow("1 bit hex F") << 1 << RegisterField::Hexadecimal << "F" << "F" << true;
        QTest::newRow("1 bit bin 2 refused") << 1 << RegisterField::Binary << "21" << "1" << false;
        QTest::newRow("4 bits dec 16") << 4 << RegisterField::Decimal << "16" << "16" << true;
        QTest::newRow("4 bits dec 15") << 4 << RegisterField::Decimal << "15" << "15" << false;
        // Five bits allow two hex digits: 1F is 31 and fits, while 20 is 32 and overflows.
        QTest::newRow("5 bits hex 1F") << 5 << RegisterField::Hexadecimal << "1F" << "1F" << false;
        QTest::newRow("5 bits hex 20") << 5 << RegisterField::Hexadecimal << "20" << "20" << true;
        // Characters outside the base are dropped as they are typed, so only the valid digits
        // stay.
        QTest::newRow("hex refuses letters beyond F") << 8 << RegisterField::Hexadecimal << "G1xZ2" << "12" << false;
        QTest::newRow("dec refuses letters") << 8 << RegisterField::Decimal << "1a2" << "12" << false;
        QTest::newRow("empty fits") << 8 << RegisterField::Decimal << "" << "" << false;
    }
    void digitsAndOverflow()
    {
        QFETCH(int, length);
        QFETCH(RegisterField::Base, base);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, overflow);
        RegisterField editor(field("F", 0, uint16_t(length)), base);
        // Shown so the key events reach the editor.
        editor.show();
        editor.selectAll();
        QTest::keyClick(&editor, Qt::Key_Delete);
        QTest::keyClicks(&editor, typed);
        QCOMPARE(editor.text(), shown);
        QCOMPARE(editor.validateValue(), !overflow);
        // validateValue and the overflow mark must agree: the editor is valid exactly when it is
        // not marked.
        QCOMPARE(overflowOf(&editor), overflow);
    }

    void fieldLooks()
    {
        // Eleven bits from position 0 give the tooltip range 10:0; a one-bit field shows a single
        // bit number.
        RegisterField writable(field("KP", 0, 11), RegisterField::Hexadecimal);
        RegisterField readOnly(field("SQ", 11, 1, 1, false), RegisterField::Hexadecimal);
        // The object names Activated and Deactivated tell writable and read-only editors apart.
        QCOMPARE(writable.objectName(), QString("Activated"));
        QCOMPARE(readOnly.objectName(), QString("Deactivated"));
        QVERIFY(!writable.isReadOnly());
        QVERIFY(readOnly.isReadOnly());
        QCOMPARE(writable.toolTip(), QString("KP [Bit 10:0]"));
        QCOMPARE(readOnly.toolTip(), QString("SQ [Bit 11]"));
        QCOMPARE(writable.alignment(), Qt::AlignCenter);
    }

    // Read-only fields report the click too, so their help text is reachable.
    void clickReportsTheField()
    {
        RegisterField readOnly(field("SQ", 11, 1, 1, false), RegisterField::Hexadecimal);
        readOnly.show();
        QSignalSpy reported(&readOnly, &RegisterField::updateDescriptionBoxSignal);
        // One click must emit the signal exactly once, carrying the Field the editor was built
        // from.
        QTest::mouseClick(&readOnly, Qt::LeftButton);
        QCOMPARE(reported.count(), 1);
        const auto seen = reported.first().at(0).value<Register::Field>();
        QCOMPARE(seen.name, QString("SQ"));
        QCOMPARE(seen.position, uint16_t(11));
    }

    void lineAddressInEveryBase_data()
    {
        QTest::addColumn<uint>("address");
        QTest::addColumn<QStringList>("texts"); // hexadecimal, binary, decimal, hexadecimal
        // Binary addresses shorter than four digits are padded, as 5 shows 0101, while 0x1A shows
        // all five digits; hexadecimal keeps its 0x prefix.
        QTest::newRow("0x1A") << 0x1Au << QStringList{"0x1A", "11010", "26", "0x1A"};
        QTest::newRow("5") << 5u << QStringList{"0x5", "0101", "5", "0x5"};
        QTest::newRow("0") << 0u << QStringList{"0x0", "0000", "0", "0x0"};
    }
    void lineAddressInEveryBase()
    {
        QFETCH(uint, address);
        QFETCH(QStringList, texts);
        ShownLine shown(Register::Meta{address, "R", {field("F", 0, 16)}});
        QCOMPARE(shown.address->text(), texts.at(0));
        // The address box is read-only, so only the base switch changes its text.
        QVERIFY(shown.address->isReadOnly());
        shown.line.setBase(RegisterField::Binary);
        QCOMPARE(shown.address->text(), texts.at(1));
        shown.line.setBase(RegisterField::Decimal);
        QCOMPARE(shown.address->text(), texts.at(2));
        shown.line.setBase(RegisterField::Hexadecimal);
        QCOMPARE(shown.address->text(), texts.at(3));
    }

    // 0x12 and 0x34 typed in hexadecimal into the halves of a register send 0x1234.
    void sendAssemblesTheFields()
    {
        // HI is listed first, so editor 0 takes the high byte and editor 1 the low byte.
        ShownLine shown(Register::Meta{0x23, "PARCAP", {field("HI", 8, 8), field("LO", 0, 8)}});
        QSignalSpy sent(&shown.line, &RegisterLine::sendRegisterSignal);
        // Send starts disabled, is enabled by the typing, and is disabled again once it has been
        // clicked.
        QVERIFY(!shown.send->isEnabled());
        shown.type(0, "12");
        shown.type(1, "34");
        QVERIFY(shown.send->isEnabled());
        QTest::mouseClick(shown.send, Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        const auto data = sent.first().at(0).value<Register::Data>();
        QCOMPARE(data.address, 0x23u);
        QCOMPARE(data.value, 0x1234u);
        QVERIFY(!shown.send->isEnabled());
    }

    // Read-only fields send what they show; an emptied field sends 0.
    void sendTakesReadOnlyAndEmptyFields()
    {
        ShownLine shown(Register::Meta{0x02, "READ", {field("RSVD", 8, 8, 0, false), field("BC", 4, 4), field("X", 0, 4, 7)}});
        QSignalSpy sent(&shown.line, &RegisterLine::sendRegisterSignal);
        // 0xAB3C puts AB in RSVD, 3 in BC and C in X. Emptying X makes it 0, so 0xAB30 goes out,
        // with the read-only RSVD still sending AB.
        shown.line.setValue(0xAB3C);
        shown.type(2, "");
        QTest::mouseClick(shown.send, Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().at(0).value<Register::Data>().value, 0xAB30u);
    }

    // Every field is checked on each edit: correcting one does not clear another's mark.
    void overflowBlocksSend()
    {
        ShownLine shown(Register::Meta{0x03, "GPIO", {field("A", 4, 4), field("B", 0, 4)}});
        shown.line.setBase(RegisterField::Decimal);
        // In decimal a 4-bit field takes two digits, so 16 can be typed and is marked, since the
        // most it holds is 15.
        shown.type(0, "16");
        QVERIFY(overflowOf(shown.editors.at(0)));
        QVERIFY(!shown.send->isEnabled());
        shown.type(1, "99");
        QVERIFY(overflowOf(shown.editors.at(1)));
        // Correcting A clears only A's mark; B still overflows and keeps Send disabled.
        shown.type(0, "15");
        QVERIFY(!overflowOf(shown.editors.at(0)));
        QVERIFY(overflowOf(shown.editors.at(1)));
        QVERIFY(!shown.send->isEnabled());
        shown.type(1, "9");
        QVERIFY(!overflowOf(shown.editors.at(1)));
        QVERIFY(shown.send->isEnabled());
        // A base change leaves Send as it is.
        shown.line.setBase(RegisterField::Hexadecimal);
        QVERIFY(shown.send->isEnabled());
        // 15 typed in decimal shows as F in hexadecimal.
        QCOMPARE(shown.editors.at(0)->text(), QString("F"));
    }

    // An entry too large for its field keeps every digit and its mark across base changes:
    // cut to the field's width it would become a smaller value that fits and could be sent.
    void overflowingEntrySurvivesBaseChanges()
    {
        ShownLine shown(Register::Meta{0x03, "GPIO", {field("A", 4, 4), field("B", 0, 4)}});
        QSignalSpy sent(&shown.line, &RegisterLine::sendRegisterSignal);
        shown.line.setBase(RegisterField::Decimal);
        // Typed 99 in a 4-bit field: binary 1100011 and hexadecimal 63 are both 99, not the value
        // cut to four bits.
        shown.type(0, "99");
        shown.line.setBase(RegisterField::Binary);
        QCOMPARE(shown.editors.at(0)->text(), QString("1100011"));
        QVERIFY(overflowOf(shown.editors.at(0)));
        shown.type(1, "1");
        QVERIFY(overflowOf(shown.editors.at(0)));
        QVERIFY(!shown.send->isEnabled());
        shown.line.setBase(RegisterField::Hexadecimal);
        QCOMPARE(shown.editors.at(0)->text(), QString("63"));
        shown.line.setBase(RegisterField::Decimal);
        QCOMPARE(shown.editors.at(0)->text(), QString("99"));
        QCOMPARE(sent.count(), 0);
        // Once the chip's value is loaded the field takes one digit again.
        shown.line.setValue(0x00A0);
        QCOMPARE(shown.editors.at(0)->text(), QString("10"));
        QCOMPARE(shown.editors.at(0)->maxLength(), 2);
        shown.type(0, "123");
        QCOMPARE(shown.editors.at(0)->text(), QString("12"));
    }

    // A value read from the chip replaces whatever the user typed, marks nothing and leaves
    // Send disabled.
    void loadedValueWinsOverTypedText()
    {
        ShownLine shown(Register::Meta{0x03, "GPIO", {field("A", 4, 4), field("B", 0, 4)}});
        shown.line.setBase(RegisterField::Decimal);
        shown.type(0, "99");
        QVERIFY(overflowOf(shown.editors.at(0)));
        // 0x00F3 splits into 15 for A and 3 for B.
        shown.line.setValue(0x00F3);
        QCOMPARE(shown.editors.at(0)->text(), QString("15"));
        QCOMPARE(shown.editors.at(1)->text(), QString("3"));
        QVERIFY(!overflowOf(shown.editors.at(0)));
        QVERIFY(!shown.send->isEnabled());
    }

    // Lines whose fields are all read-only (or that have none) show no Send, but keep its room
    // so that the field areas of all lines line up.
    void readOnlyRegisterHasNoSend()
    {
        // CONFIG has one writable field, so it shows Send; IC_STATUS has only read-only fields and
        // EMPTY has none.
        ShownLine writable(Register::Meta{0x05, "CONFIG", {field("A", 8, 8, 0, false), field("B", 0, 8)}});
        ShownLine readOnly(Register::Meta{0x01, "IC_STATUS", {field("A", 8, 8, 0, false), field("B", 0, 8, 1, false)}});
        ShownLine empty(Register::Meta{0x09, "EMPTY", {}});
        QVERIFY(writable.send->isVisible());
        QVERIFY(!readOnly.send->isVisible());
        QVERIFY(!empty.send->isVisible());
        for (ShownLine* shown : {&writable, &readOnly, &empty})
            shown->line.resize(700, 30);
        // The field area starts at the same x whether or not Send is visible, and the width hints
        // of all three lines match.
        QCOMPARE(readOnly.editors.first()->parentWidget()->x(), writable.editors.first()->parentWidget()->x());
        QCOMPARE(readOnly.line.sizeHint().width(), writable.line.sizeHint().width());
        QCOMPARE(empty.line.sizeHint().width(), writable.line.sizeHint().width());
    }

    // Each editor's width follows its share of the register's bits.
    void editorWidthsFollowTheBits()
    {
        // CH0 has 4 bits and REFERENCE has 12, a ratio of 3; the check allows between 2 and 4 to
        // leave room for margins and rounding.
        ShownLine shown(Register::Meta{0x00, "REFERENCE", {field("CH0", 12, 4), field("REFERENCE", 0, 12)}});
        shown.line.resize(shown.line.sizeHint());
        // Lets the layout apply the resize before the widths are read.
        QApplication::processEvents();
        const int narrow = shown.editors.at(0)->width();
        const int wide = shown.editors.at(1)->width();
        QVERIFY2(wide > 2 * narrow && wide < 4 * narrow, qPrintable(QString("%1 vs %2").arg(wide).arg(narrow)));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets built in these tests need.
QTEST_MAIN(TestRegisterEditors)
#include "tst_registereditors.moc"
