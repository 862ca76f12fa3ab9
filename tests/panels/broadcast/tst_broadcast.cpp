/*
 * Tests the broadcast panel and its controller. The controller test opens a simulated board link,
 * sends one configuration and three polling states, and compares the command and payload of each
 * frame the board receives. The widget tests build a BroadcastWidget over a three-register map and
 * drive it through BroadcastPanel, which finds controls by their on-screen captions and types into
 * line edits key by key. They then check the shown text, the border style sheets, the validity
 * flag and the getters. The last test saves images of a valid panel and of a marked one.
 */
#include "BoardLink.h"
#include "ChipTable.h"
#include "CmdNames.h"
#include "WidgetFinder.h"
#include "WidgetShot.h"
#include "broadcast/BroadcastController.h"
#include "broadcast/BroadcastWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Expected style sheets of a marked row and an unmarked row. They are compared as whole strings,
// so any change to the widget's text must be copied here.
const QString redBorder = "#entryFrame { border: 1px solid red; border-radius: 10%}";
const QString noBorder = "#entryFrame { border: none;}";

// Only 0x05, 0x1A and 0x2C name registers here, so addresses such as 0x33, 0x6 or 0x77 count as
// unknown.
const QList<Register::Meta> smallMap = {{0x05, "GAIN", {}}, {0x1A, "STATUS", {}}, {0x2C, "CHIP_ID", {}}};

// The panel as a user reaches it: by the captions and texts on screen.
struct BroadcastPanel {
    BroadcastWidget& widget;

    // The tests expect this frame to be named entryFrame and to carry the row's border style
    // sheet.
    QFrame* row(const QString& caption) const { return frameOf(&widget, caption); }
    QLineEdit* address() const { return entryOf<QLineEdit>(&widget, "Address"); }
    QLineEdit* rate() const { return entryOf<QLineEdit>(&widget, "Broadcast rate"); }
    // The number-base box is found by object name, not by caption.
    QComboBox* base() const { return widget.findChild<QComboBox*>("RegisterBaseComboBox"); }
    QCheckBox* enable() const { return buttonOf<QCheckBox>(&widget, "Enable BC"); }
    QCheckBox* polling() const { return buttonOf<QCheckBox>(&widget, "IC Status Polling"); }
    // The register name shown beside the address.
    QString registerName() const
    {
        // The Address row is expected to hold exactly two labels, the second showing the register
        // name; any other count yields "?" so the comparison fails instead of dereferencing a
        // missing label.
        const QList<QLabel*> labels = row("Address")->findChildren<QLabel*>();
        return labels.size() == 2 ? labels.at(1)->text() : QString("?");
    }
    void type(QLineEdit* edit, const QString& text) const
    {
        // Selecting everything first makes the keystrokes replace the old text, and each key
        // passes through the validator as a user's would. Empty text is sent as Delete because
        // clicking no keys would leave the old text in place.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
};

} // namespace

class TestBroadcast : public QObject
{
    Q_OBJECT

private slots:
    // Each expected payload is the slot byte, the enable byte, the address byte, then the rate as
    // four big-endian bytes. For example, 100 becomes 00000064 and 0x01020304 keeps its byte
    // order.
    void controllerPayloads_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("address");
        QTest::addColumn<unsigned int>("rate");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("slot A on") << 0 << 0x05 << 100u << true << QByteArray::fromHex("00010500000064");
        QTest::newRow("slot C off") << 2 << 0x05 << 65535u << false << QByteArray::fromHex("0200050000FFFF");
        QTest::newRow("wide rate") << 3 << 0xFF << 0x01020304u << true << QByteArray::fromHex("0301FF01020304");
    }

    // Three polling states are sent: only Qt::Checked gives 01, and PartiallyChecked is sent as 00
    // like Unchecked. The frames are compared in the order they were sent.
    void controllerPayloads()
    {
        QFETCH(int, slot);
        QFETCH(int, address);
        QFETCH(unsigned int, rate);
        QFETCH(bool, enable);
        QFETCH(QByteArray, payload);
        std::unique_ptr<SimulatedBoard> board;
        std::unique_ptr<Communication::Stack> stack;
        QVERIFY(openBoardLink(board, stack));
        BroadcastController controller(*stack, static_cast<unsigned char>(slot));
        controller.sendConfig(static_cast<unsigned char>(address), rate, enable);
        controller.enableIcStatusPolling(Qt::Checked);
        controller.enableIcStatusPolling(Qt::Unchecked);
        controller.enableIcStatusPolling(Qt::PartiallyChecked);
        const QList<SimulatedFrame> frames = board->waitFrames(4);
        QCOMPARE(frames.size(), 4);
        QCOMPARE(frames[0].command, int(CMD_PLAY_BROADCAST));
        QCOMPARE(frames[0].payload, payload);
        for (int i = 1; i < 4; ++i)
            QCOMPARE(frames[i].command, int(CMD_IC_STATUS_POLLING));
        QCOMPARE(frames[1].payload, QByteArray::fromHex("01"));
        QCOMPARE(frames[2].payload, QByteArray::fromHex("00"));
        QCOMPARE(frames[3].payload, QByteArray::fromHex("00"));
        closeBoardLink(board, stack);
    }

    // Until Enable BC is ticked, the address and rate edits are disabled, the address shows as
    // 0x0, and the widget reports itself invalid with address 0.
    void initialState()
    {
        BroadcastWidget widget(smallMap, nullptr);
        const BroadcastPanel panel{widget};
        QCOMPARE(panel.base()->currentText(), QString("Hexadecimal"));
        QCOMPARE(panel.base()->count(), 3);
        QCOMPARE(panel.address()->text(), QString("0x0"));
        QCOMPARE(panel.rate()->text(), QString("1"));
        QVERIFY(!panel.address()->isEnabled());
        QVERIFY(!panel.rate()->isEnabled());
        QVERIFY(!panel.enable()->isChecked());
        QVERIFY(panel.polling()->isChecked());
        QCOMPARE(panel.registerName(), QString());
        QVERIFY(!widget.isRegValid());
        QVERIFY(!widget.getEnable());
        QCOMPARE(widget.getRegisterAddress(), 0u);
        QCOMPARE(widget.findChild<QGroupBox*>("SynthesizerGroupBox")->title(), QString("Broadcast"));
        QCOMPARE(widget.findChildren<QFrame*>("SynthesizerFrame").size(), 2);
    }

    // The address keeps one value across bases. Typing 1a in hexadecimal shows 0x1A, which reads
    // 26 in decimal and 11010 in binary, and 0x1A again after switching back.
    void numberBases()
    {
        BroadcastWidget widget(smallMap, nullptr);
        const BroadcastPanel panel{widget};
        panel.enable()->setChecked(true);
        panel.type(panel.address(), "1a");
        QCOMPARE(panel.address()->text(), QString("0x1A"));
        panel.base()->setCurrentText("Decimal");
        QCOMPARE(panel.address()->text(), QString("26"));
        panel.base()->setCurrentText("Binary");
        QCOMPARE(panel.address()->text(), QString("11010"));
        panel.base()->setCurrentText("Hexadecimal");
        QCOMPARE(panel.address()->text(), QString("0x1A"));
        QVERIFY(widget.isRegValid());
        QCOMPARE(widget.getRegisterAddress(), 0x1Au);

        // Binary entries are shown as four digits, so 11 appears as 0011. Text the current base
        // cannot read ends as zero in that base's format: 12 gives 0000 in binary and zz gives 0x0
        // in hexadecimal.
        panel.base()->setCurrentText("Binary");
        panel.type(panel.address(), "11");
        QCOMPARE(panel.address()->text(), QString("0011"));
        panel.type(panel.address(), "12");
        QCOMPARE(panel.address()->text(), QString("0000"));
        panel.base()->setCurrentText("Hexadecimal");
        panel.type(panel.address(), "zz");
        QCOMPARE(panel.address()->text(), QString("0x0"));
    }

    void addressMustNameARegister()
    {
        BroadcastWidget widget(smallMap, nullptr);
        const BroadcastPanel panel{widget};
        QSignalSpy edits(&widget, &BroadcastWidget::sendConfig);
        panel.enable()->setChecked(true);
        // Ticking Enable BC already emits sendConfig at least once.
        QVERIFY(edits.count() >= 1);
        // 0x33 is not in smallMap, so the row is marked and getRegisterAddress reports 0 while the
        // entry is invalid.
        panel.type(panel.address(), "33");
        QCOMPARE(panel.address()->text(), QString("0x33"));
        QVERIFY(!widget.isRegValid());
        QCOMPARE(widget.getRegisterAddress(), 0u);
        QCOMPARE(panel.row("Address")->objectName(), QString("entryFrame"));
        QCOMPARE(panel.row("Address")->styleSheet(), redBorder);

        panel.type(panel.address(), "2c");
        QCOMPARE(panel.registerName(), QString("CHIP_ID"));
        QCOMPARE(panel.row("Address")->styleSheet(), noBorder);
        QCOMPARE(panel.row("Broadcast rate")->styleSheet(), noBorder);
        QVERIFY(widget.isRegValid());
        QVERIFY(widget.getEnable());
        QCOMPARE(widget.getRegisterAddress(), 0x2Cu);
        panel.type(panel.rate(), "250");
        QCOMPARE(widget.getBcRate(), 250u);

        // An unknown address keeps the last name but is marked.
        panel.type(panel.address(), "6");
        QCOMPARE(panel.registerName(), QString("CHIP_ID"));
        QCOMPARE(panel.row("Address")->styleSheet(), redBorder);
        QVERIFY(!widget.isRegValid());
    }

    // Unticking makes even an unknown address valid. The address 0x77 is kept for the off command,
    // and the address edit is disabled again.
    void switchingOffNeedsNoRegister()
    {
        BroadcastWidget widget(smallMap, nullptr);
        const BroadcastPanel panel{widget};
        panel.enable()->setChecked(true);
        panel.type(panel.address(), "77");
        QVERIFY(!widget.isRegValid());
        panel.enable()->setChecked(false);
        QVERIFY(widget.isRegValid());
        QVERIFY(!widget.getEnable());
        QCOMPARE(widget.getRegisterAddress(), 0x77u);
        QVERIFY(!panel.address()->isEnabled());
    }

    // The board takes no broadcast period below 1 ms: while broadcasting is ticked an empty rate
    // is marked and not sent.
    void emptyRateIsNotSentWhileTicked()
    {
        BroadcastWidget widget(smallMap, nullptr);
        const BroadcastPanel panel{widget};
        panel.enable()->setChecked(true);
        panel.type(panel.address(), "5");
        QVERIFY(widget.isRegValid());
        // An empty rate reads as 0, so only the rate row is marked and the address row keeps no
        // border.
        panel.type(panel.rate(), "");
        QCOMPARE(panel.rate()->text(), QString());
        QCOMPARE(widget.getBcRate(), 0u);
        QCOMPARE(panel.row("Broadcast rate")->styleSheet(), redBorder);
        QCOMPARE(panel.row("Address")->styleSheet(), noBorder);
        QVERIFY(!widget.isRegValid());
        // The box is already ticked, so this call changes nothing and the state stays as set by
        // the rate.
        panel.enable()->setChecked(true);
        panel.type(panel.rate(), "0");
        QVERIFY(!widget.isRegValid());
        // The validator lets a five-digit number through while it is being typed.
        panel.type(panel.rate(), "70000");
        QCOMPARE(panel.row("Broadcast rate")->styleSheet(), redBorder);
        QVERIFY(!widget.isRegValid());
        // 65535 is accepted and clears the mark, while 70000 above it stays marked.
        panel.type(panel.rate(), "65535");
        QVERIFY(widget.isRegValid());
        QCOMPARE(widget.getBcRate(), 65535u);
        QCOMPARE(panel.row("Broadcast rate")->styleSheet(), noBorder);
    }

    // Whatever the rate row holds, unticking "Enable BC" must reach the board, or a broadcast
    // could not be stopped once the rate had been emptied.
    void switchingOffIgnoresTheRate_data()
    {
        // sentRate is the rate the widget reports once unticked. The text is taken as it stands,
        // so empty gives 0 and 70000 passes unchanged.
        QTest::addColumn<QString>("rate");
        QTest::addColumn<unsigned int>("sentRate");
        QTest::newRow("empty") << "" << 0u;
        QTest::newRow("0") << "0" << 0u;
        QTest::newRow("too long") << "70000" << 70000u;
    }

    void switchingOffIgnoresTheRate()
    {
        QFETCH(QString, rate);
        QFETCH(unsigned int, sentRate);
        BroadcastWidget widget(smallMap, nullptr);
        const BroadcastPanel panel{widget};
        panel.enable()->setChecked(true);
        panel.type(panel.address(), "5");
        panel.type(panel.rate(), rate);
        QVERIFY(!widget.isRegValid());
        panel.enable()->setChecked(false);
        QVERIFY(widget.isRegValid());
        QVERIFY(!widget.getEnable());
        QCOMPARE(widget.getBcRate(), sentRate);
        QCOMPARE(widget.getRegisterAddress(), 0x05u);
    }

    // Polling starts ticked, so the first click reports Unchecked and the second Checked. Neither
    // click emits sendConfig.
    void pollingBoxIsPassedOn()
    {
        BroadcastWidget widget(smallMap, nullptr);
        const BroadcastPanel panel{widget};
        QSignalSpy polling(&widget, &BroadcastWidget::enableIcStatusPolling);
        QSignalSpy edits(&widget, &BroadcastWidget::sendConfig);
        panel.polling()->click();
        panel.polling()->click();
        QCOMPARE(polling.count(), 2);
        QCOMPARE(polling.at(0).at(0).toInt(), int(Qt::Unchecked));
        QCOMPARE(polling.at(1).at(0).toInt(), int(Qt::Checked));
        QCOMPARE(edits.count(), 0);
    }

    // Builds the panel twice over the register map of chip 0x006A, once with address 2 and rate
    // 100 and once with 7f and an empty rate. Each result is saved under its own image name.
    void screenshot()
    {
        useProgramStyleSheetForShots();
        const QList<Register::Meta>& map = icMap().value(0x006A).registerMap;
        QVERIFY(!map.isEmpty());
        for (const bool valid : {true, false}) {
            BroadcastWidget widget(map, nullptr);
            const BroadcastPanel panel{widget};
            widget.show();
            QVERIFY(QTest::qWaitForWindowExposed(&widget));
            panel.enable()->setChecked(true);
            panel.type(panel.address(), valid ? "2" : "7f");
            panel.type(panel.rate(), valid ? "100" : "");
            widget.resize(widget.sizeHint());
            // Lets pending layout and style updates apply before the widget is grabbed.
            QCoreApplication::processEvents();
            saveWidgetShot(widget, valid ? "broadcast-panel" : "broadcast-panel-invalid");
        }
    }
};

// Creates the application object that the widgets need and runs every private slot as a test.
QTEST_MAIN(TestBroadcast)
#include "tst_broadcast.moc"
