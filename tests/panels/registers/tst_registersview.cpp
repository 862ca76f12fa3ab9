/*
 * Drives a RegistersView against a simulated board through a communication stack and a
 * RegisterController, and checks what the view sends and what it shows. Each test builds a view
 * over the Rev C register map and waits in showBuilt until its lines are in. It then reads widgets
 * back by object name: linesOf keys each line by its address text, and fieldTexts and allTexts
 * collect the editors' texts. Board answers are installed with setReply before loadAll presses the
 * view's first QPushButton, which is Load All, and payloadsOf reads back the frames the board
 * recorded. init and cleanup open and close the link around every test, so each test counts frames
 * from the start.
 */
#include "BoardLink.h"
#include "Qvr4120RegisterMap.h"
#include "SimulatedBoard.h"
#include "registers/RegisterController.h"
#include "registers/RegisterField.h"
#include "registers/RegisterLine.h"
#include "registers/RegistersView.h"

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Tabs::RegisterField;
using Tabs::RegisterLine;
using Tabs::RegistersView;

namespace {

// Slot the controller is built with. Every read request's payload is this one byte, and a write's
// payload starts with it.
constexpr unsigned char slot = 1;

// The lines of a view, by address (the view keeps its own map private).
QMap<uint, RegisterLine*> linesOf(const RegistersView& view)
{
    QMap<uint, RegisterLine*> lines;
    for (RegisterLine* line : view.findChildren<RegisterLine*>()) {
        const QString address = line->findChild<QLineEdit*>("RegisterAddr")->text();
        // The address box is parsed as hexadecimal whatever base is shown. Keys are the register
        // addresses only while the base is Hexadecimal; a decimal "3" still lands at 0x03, but
        // "33" lands at 0x33.
        lines.insert(address.toUInt(nullptr, 16), line);
    }
    return lines;
}

QStringList fieldTexts(const RegisterLine* line)
{
    QStringList texts;
    // Editors come in child order, most significant field first: 0xA123 on register 0x00 reads 1,
    // 0, 1, 0, 123.
    for (const RegisterField* editor : line->findChildren<RegisterField*>())
        texts.append(editor->text());
    return texts;
}

// Every text of the list: addresses and fields, line by line.
QStringList allTexts(const RegistersView& view)
{
    QStringList texts;
    for (const RegisterLine* line : view.findChildren<RegisterLine*>())
        texts << line->findChild<QLineEdit*>("RegisterAddr")->text() << fieldTexts(line);
    return texts;
}

// A view shown as the program shows it, once all its lines are in.
void showBuilt(RegistersView& view)
{
    view.show();
    // Lines go in over several event-loop turns after the first show, and hasContent turns true
    // only once the last one is in. This waits up to five seconds for that.
    QVERIFY(QTest::qWaitFor([&view] { return view.hasContent(); }, 5000));
}

void typeInto(RegisterField* editor, const QString& text)
{
    // Selecting all and deleting first clears the old text. keyClicks then sends each character as
    // a key event, so the editor's validation and overflow marking run as they would for a user.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
}

Register::Field field(QString name, uint16_t position, uint16_t length, uint16_t defaultValue = 0,
                      bool writable = true)
{
    const QString description = name + " help";
    // Fills the aggregate in its declared order: name, default value, position, length, writable,
    // description. The description is the name plus " help", which the description test reads
    // back.
    return Register::Field{std::move(name), defaultValue, position, length, writable, description};
}

} // namespace

class TestRegistersView : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;
    std::unique_ptr<RegisterController> controller;

    // Payloads of the frames the board recorded for one command, once `count` frames are there.
    QList<QByteArray> payloadsOf(int command, int count)
    {
        QList<QByteArray> payloads;
        // waitFrames(count) waits for that many frames of any command, so count must include
        // frames of other commands. Only the frames of the matching command are kept.
        for (const SimulatedFrame& frame : board->waitFrames(count))
            if (frame.command == command)
                payloads.append(frame.payload);
        return payloads;
    }

    // Presses "Load All" with `reply` as the board's answer; `taken` tells whether the answer
    // is expected to reach the lines.
    void loadAll(RegistersView& view, const QByteArray& reply, bool taken = true)
    {
        // The reply is installed before the click, so the read the click sends gets this answer.
        QVERIFY(board->setReply(CMD_READ_REGISTER, 0, reply));
        QSignalSpy received(controller.get(), &RegisterController::receivedRegisters);
        // Counting the frames first lets the dropped case wait for exactly the one new request.
        const int framesBefore = board->frames().size();
        QTest::mouseClick(view.findChild<QPushButton*>(), Qt::LeftButton);
        if (taken) {
            QVERIFY(received.wait(3000));
            return;
        }
        // Waits until the request is on the board, so the fixed pause below starts after the
        // answer could arrive.
        QCOMPARE(board->waitFrames(framesBefore + 1).size(), framesBefore + 1);
        QTest::qWait(300); // a dropped answer has no signal to wait for
        QCOMPARE(received.count(), 0);
    }

private slots:
    void init()
    {
        QVERIFY(openBoardLink(board, stack));
        // Register reads are set silent here, so a view's construction read gets no answer. Tests
        // that want an answer call setReply first.
        QVERIFY(board->setSilent(CMD_READ_REGISTER));
        controller = std::make_unique<RegisterController>(*stack, slot);
    }
    void cleanup()
    {
        // The controller goes first because it was built on *stack, which closeBoardLink tears
        // down.
        controller.reset();
        closeBoardLink(board, stack);
    }

    void readsOnceWhenBuiltAndOnEveryLoadAll()
    {
        RegistersView view(*controller, Qvr4120::registerMapRevC());
        showBuilt(view);
        QCOMPARE(view.title, QString("Registers"));
        // One read goes out while the view is built, before any click, and its payload is the slot
        // byte alone.
        QCOMPARE(payloadsOf(CMD_READ_REGISTER, 1), QList<QByteArray>{QByteArray(1, char(slot))});
        auto* loadAllButton = view.findChild<QPushButton*>();
        QCOMPARE(loadAllButton->text(), QString("Load All"));
        QTest::mouseClick(loadAllButton, Qt::LeftButton);
        QTest::mouseClick(loadAllButton, Qt::LeftButton);
        // Each click adds one read, which makes three with the construction's read.
        QCOMPARE(payloadsOf(CMD_READ_REGISTER, 3), (QList<QByteArray>{QByteArray(1, char(slot)), QByteArray(1, char(slot)), QByteArray(1, char(slot))}));
        QTest::qWait(200);
        // After the pause the count must still be three: no click or answer triggered an extra
        // read.
        QCOMPARE(board->frames().size(), 3);
    }

    // Only the lines the answer names change; an unknown address and a short answer change
    // nothing.
    void answerLoadsTheNamedLines()
    {
        RegistersView view(*controller, Qvr4120::registerMapRevC());
        showBuilt(view);
        const QMap<uint, RegisterLine*> lines = linesOf(view);
        // The map has 44 lines and 0x27 is not among them. That is why the answers below use 0x27
        // as the unknown address.
        QCOMPARE(lines.size(), 44);
        QMap<uint, QStringList> before;
        for (auto line = lines.cbegin(); line != lines.cend(); ++line)
            before.insert(line.key(), fieldTexts(line.value()));

        // The answer is a count, then an address byte and a 16-bit value for each register. Here
        // there are three entries: 0x00 = 0xA123, 0x05 = 0xFFFF and 0x27 = 0x1234.
        loadAll(view, QByteArray::fromHex("03" "00" "A123" "05" "FFFF" "27" "1234"));
        // 0xA123 is 1010 0001 0010 0011: four one-bit fields reading 1, 0, 1, 0, then a 12-bit
        // field shown in hexadecimal as 123.
        QCOMPARE(fieldTexts(lines.value(0x00)), (QStringList{"1", "0", "1", "0", "123"}));
        // All ones fill each field to its maximum: 1 for one bit, 3 for two bits, 7 for three
        // bits. The widths add up to 16.
        QCOMPARE(fieldTexts(lines.value(0x05)),
                 (QStringList{"1", "1", "3", "1", "3", "1", "1", "1", "1", "1", "1", "7"}));
        for (auto line = lines.cbegin(); line != lines.cend(); ++line)
            if (line.key() != 0x00 && line.key() != 0x05)
                QCOMPARE(fieldTexts(line.value()), before.value(line.key()));

        const QStringList loaded = allTexts(view);
        // The count says two entries, but only one full pair and a lone address follow. The whole
        // answer is dropped and no receivedRegisters signal comes.
        loadAll(view, QByteArray::fromHex("02" "00" "0000" "05"), false);
        QCOMPARE(allTexts(view), loaded);
        // A well-formed answer that names only 0x27 is received but reaches no line.
        loadAll(view, QByteArray::fromHex("01" "27" "FFFF"));
        QCOMPARE(allTexts(view), loaded);
    }

    // A view whose lines wait for its first show still reads at once, and shows then the last
    // value read of each register, from any number of answers.
    void builtOnFirstShowShowsWhatWasReadBefore()
    {
        // The reply is set before the view exists because the constructor sends its read at once.
        QVERIFY(board->setReply(CMD_READ_REGISTER, 0, QByteArray::fromHex("02" "00" "0000" "05" "FFFF")));
        QSignalSpy received(controller.get(), &RegisterController::receivedRegisters);
        RegistersView view(*controller, Qvr4120::registerMapRevC());
        QVERIFY(received.wait(3000));
        // The second answer updates 0x00 and names 0x77, which has no line. 0x05 must keep 0xFFFF
        // from the first answer.
        QVERIFY(board->setReply(CMD_READ_REGISTER, 0, QByteArray::fromHex("02" "00" "A123" "77" "FFFF")));
        controller->getAllRegister();
        QVERIFY(received.wait(3000));
        QCOMPARE(payloadsOf(CMD_READ_REGISTER, 2),
                 (QList<QByteArray>{QByteArray(1, char(slot)), QByteArray(1, char(slot))}));
        // Both answers were received, yet no line exists before the first show.
        QVERIFY(view.findChildren<RegisterLine*>().isEmpty());

        view.show();
        QTRY_COMPARE(linesOf(view).size(), 44);
        const QMap<uint, RegisterLine*> lines = linesOf(view);
        QCOMPARE(fieldTexts(lines.value(0x00)), (QStringList{"1", "0", "1", "0", "123"}));
        QCOMPARE(fieldTexts(lines.value(0x05)),
                 (QStringList{"1", "1", "3", "1", "3", "1", "1", "1", "1", "1", "1", "7"}));
        QVERIFY(lines.value(0x00)->isVisible());
        QVERIFY(view.findChild<QComboBox*>("RegisterBaseComboBox")->isVisible());
        // Values that come from a read leave nothing to send.
        for (const QPushButton* send : view.findChildren<QPushButton*>("RegisterSendButton"))
            QVERIFY(!send->isEnabled());
    }

    // The lines of a view first shown go in over several turns, here one per turn: a base switch
    // and a "Load All" answered while they do reach every line, as on a view built at once, and
    // the view has its content only once the last line is in.
    void switchAndReadWhileBuildingReachEveryLine()
    {
        // A reference view built at once gets the same actions, and the view built in slices must
        // end with identical texts.
        RegistersView atOnce(*controller, Qvr4120::registerMapRevC(), RegistersView::ContentBuild::Now);
        RegistersView view(*controller, Qvr4120::registerMapRevC());
        view.setSliceBudget(0);
        view.show();
        QDeadlineTimer deadline(5000);
        // Spins the event loop until two lines are in, so the base switch and the answer below
        // arrive while the view is still building.
        while (view.findChildren<RegisterLine*>().size() < 2 && !deadline.hasExpired())
            QCoreApplication::processEvents();
        QCOMPARE(view.findChildren<RegisterLine*>().size(), 2);
        QVERIFY(!view.hasContent());

        // Both views switch to decimal before the answer arrives.
        for (RegistersView* each : {&atOnce, &view})
            each->findChild<QComboBox*>("RegisterBaseComboBox")->setCurrentText("Decimal");
        // The board's own answer names no register: what the lines show comes from the answer
        // handed over below, before the next line goes in.
        QVERIFY(board->setReply(CMD_READ_REGISTER, 0, QByteArray::fromHex("00")));
        QTest::mouseClick(view.findChild<QPushButton*>(), Qt::LeftButton);
        // Snapshot of the reference view before the answer, used below to show that the answer
        // changed it.
        const QStringList resetTexts = allTexts(atOnce);
        // Emitting the controller's signal directly hands both views the same two registers, 0x00
        // and PARCAP at 0x23, while the second view still has lines to build.
        emit controller->receivedRegisters({{0x00, 0x0B07}, {0x23, 0x5678}});
        QVERIFY(!view.hasContent());

        QTRY_VERIFY(view.hasContent());
        QCOMPARE(payloadsOf(CMD_READ_REGISTER, 3).size(), 3); // the two views' first reads, "Load All"
        // Addresses are decimal now, so linesOf's keys are not the addresses; only the counts are
        // compared.
        QCOMPARE(linesOf(view).size(), linesOf(atOnce).size());
        QVERIFY(allTexts(atOnce) != resetTexts);
        QCOMPARE(allTexts(view), allTexts(atOnce));
        QVERIFY(allTexts(view).contains("35")); // PARCAP's address, in decimal
        // Every line added during the slices must end up visible, not only the first ones.
        for (const RegisterLine* line : view.findChildren<RegisterLine*>())
            QVERIFY(line->isVisible());
    }

    // Whatever the user typed, a read shows the board's value and leaves no Send enabled.
    void readShowsTheBoardValue()
    {
        RegistersView view(*controller, Qvr4120::registerMapRevC());
        showBuilt(view);
        RegisterLine* gpio = linesOf(view).value(0x03);
        QComboBox* bases = view.findChild<QComboBox*>("RegisterBaseComboBox");
        // In decimal, each 4-bit field of the register at 0x03 holds at most 15. 99 overflows and
        // 7 fits.
        bases->setCurrentText("Decimal");
        const QList<RegisterField*> editors = gpio->findChildren<RegisterField*>();
        typeInto(editors.at(0), "99");
        QVERIFY(editors.at(0)->property("overflow").toBool());
        typeInto(editors.at(0), "7");
        // A valid edit enables that line's Send.
        QVERIFY(gpio->findChild<QPushButton*>("RegisterSendButton")->isEnabled());
        typeInto(editors.at(1), "42");

        // 0xF21A splits into four 4-bit fields: F = 15, 2, 1, A = 10, shown in decimal.
        loadAll(view, QByteArray::fromHex("01" "03" "F21A"));
        QCOMPARE(fieldTexts(gpio), (QStringList{"15", "2", "1", "10"}));
        // The overflowing 42 in the second field is replaced by 2, and its overflow mark is
        // cleared.
        QVERIFY(!editors.at(1)->property("overflow").toBool());
        for (const QPushButton* send : view.findChildren<QPushButton*>("RegisterSendButton"))
            QVERIFY(!send->isEnabled());
    }

    // PARCAP is split into two 8-bit fields: 0x12 and 0x34 in hexadecimal go out as 0x1234.
    void sendWritesTheLineToTheBoard()
    {
        RegistersView view(*controller, Qvr4120::registerMapRevC());
        showBuilt(view);
        // A reply for the write is installed, so the set command is answered.
        QVERIFY(board->setReply(CMD_SET_REGISTER, 0, QByteArray::fromHex("01")));
        RegisterLine* parcap = linesOf(view).value(0x23);
        const QList<RegisterField*> editors = parcap->findChildren<RegisterField*>();
        // The fields are typed in hexadecimal, the default base.
        typeInto(editors.at(0), "12");
        typeInto(editors.at(1), "34");
        QTest::mouseClick(parcap->findChild<QPushButton*>("RegisterSendButton"), Qt::LeftButton);
        // The write's payload is slot 01, address 0x23 and value 0x1234, in that order.
        QCOMPARE(payloadsOf(CMD_SET_REGISTER, 2), QList<QByteArray>{QByteArray::fromHex("01231234")});
        QTest::qWait(200);
        QCOMPARE(board->frames().size(), 2); // the construction's read and the write, no re-read
    }

    // A view whose panel was taken off the window writes nothing, even when a line asks.
    void retiredViewSendsNothing()
    {
        RegistersView view(*controller, Qvr4120::registerMapRevC());
        showBuilt(view);
        view.retire();
        // The line's signal is emitted directly, as its Send button would emit it.
        emit linesOf(view).value(0x23)->sendRegisterSignal(Register::Data{0x23, 0x1234});
        // A read asked after it shows where a write would have gone.
        controller->getAllRegister();
        // The first two frames are the construction's read and this read. A write sent in between
        // would have been one of them.
        const QList<SimulatedFrame> frames = board->waitFrames(2);
        QCOMPARE(frames.size(), 2);
        for (const SimulatedFrame& frame : frames)
            QCOMPARE(frame.command, int(CMD_READ_REGISTER));
    }

    void readOnlyRegistersHaveNoSend()
    {
        RegistersView view(*controller, Qvr4120::registerMapRevC());
        showBuilt(view);
        const QMap<uint, RegisterLine*> lines = linesOf(view);
        view.show();
        // isVisible needs a shown view. The Send buttons of these addresses are hidden.
        for (uint address : {0x01u, 0x17u, 0x18u, 0x1Fu, 0x26u, 0x28u, 0x29u, 0x2Au, 0x2Bu, 0x2Cu})
            QVERIFY2(!lines.value(address)->findChild<QPushButton*>("RegisterSendButton")->isVisible(),
                     qPrintable(QString::number(address, 16)));
        // Writable registers keep a visible Send.
        for (uint address : {0x00u, 0x02u, 0x05u, 0x21u, 0x25u})
            QVERIFY(lines.value(address)->findChild<QPushButton*>("RegisterSendButton")->isVisible());
    }

    // "Binary" rewrites every field and address; "Hexadecimal" again restores what was shown.
    void baseChoiceRewritesEveryLine()
    {
        RegistersView view(*controller, Qvr4120::registerMapRevC());
        showBuilt(view);
        QComboBox* bases = view.findChild<QComboBox*>("RegisterBaseComboBox");
        // Hexadecimal is the starting base, and Binary and Decimal are the first two of the three
        // items.
        QCOMPARE(bases->currentText(), QString("Hexadecimal"));
        QCOMPARE(bases->count(), 3);
        QCOMPARE(bases->itemText(0), QString("Binary"));
        QCOMPARE(bases->itemText(1), QString("Decimal"));
        const QStringList hexadecimal = allTexts(view);
        // No read has been answered, so KpKi at 0x21 shows the value the view starts with.
        RegisterLine* kpKi = linesOf(view).value(0x21);

        bases->setCurrentText("Binary");
        // Binary pads each field to its width of 1, 4 and 11 bits: 0, 0011, 00010000000.
        QCOMPARE(fieldTexts(kpKi), (QStringList{"0", "0011", "00010000000"}));
        // The address is converted too: 0x21 is 33, which is 100001 in binary.
        QCOMPARE(kpKi->findChild<QLineEdit*>("RegisterAddr")->text(), QString("100001"));
        const QStringList binary = allTexts(view);
        // Every text in the list, addresses included, must hold only binary digits.
        for (int i = 0; i < binary.size(); ++i)
            QVERIFY2(binary.at(i).contains(QRegularExpression("^[01]+$")), qPrintable(binary.at(i)));

        bases->setCurrentText("Decimal");
        // Decimal does not pad: 0011 becomes 3 and 00010000000 becomes 128.
        QCOMPARE(fieldTexts(kpKi), (QStringList{"0", "3", "128"}));
        bases->setCurrentText("Hexadecimal");
        // Switching back must give exactly the first texts, so no value is lost in the round trip.
        QCOMPARE(allTexts(view), hexadecimal);
    }

    void descriptionShowsTheFieldClicked()
    {
        // One register at 0x10 named R, with three fields in map order. The editors come back in
        // that order.
        const QList<Register::Meta> map{
            {0x10, "R", {field("WIDE", 4, 12, 128), field("BIT", 3, 1, 0, false), field("REST", 0, 3)}}};
        RegistersView view(*controller, map);
        showBuilt(view);
        view.show();
        QWidget* box = view.findChild<QWidget*>("RegisterDescriptionBox");
        QVERIFY(box);
        auto shown = [box]() {
            QStringList texts;
            for (const QLabel* label : box->findChildren<QLabel*>("RegisterDescriptionText"))
                texts.append(label->text());
            return texts;
        };
        // Six value labels stay empty until a field is clicked.
        QCOMPARE(shown(), (QStringList{"", "", "", "", "", ""}));
        QStringList titles;
        for (const QLabel* label : box->findChildren<QLabel*>("RegisterDescriptionTitle"))
            titles.append(label->text());
        QCOMPARE(titles, (QStringList{"Name: ", "Default Value: ", "Length: ", "Min: ", "Max: ", "Description: "}));

        const QList<RegisterField*> editors = view.findChildren<RegisterField*>();
        QTest::mouseClick(editors.at(0), Qt::LeftButton);
        // For WIDE: default 128 = 0x80, length 12 = 0xc, max 2^12 - 1 = 0xfff. Values are shown in
        // lowercase hexadecimal with a 0x prefix.
        QCOMPARE(shown(), (QStringList{"WIDE", "0x80", "0xc", "0x0", "0xfff", "WIDE help"}));
        QTest::mouseClick(editors.at(1), Qt::LeftButton);
        // A read-only field still shows its description when clicked, and one bit gives a max of
        // 0x1.
        QCOMPARE(shown(), (QStringList{"BIT", "0x0", "0x1", "0x0", "0x1", "BIT help"}));
    }

    void emptyMapShowsOnlyTheCaptions()
    {
        // An empty map still builds the header captions and the Load All button.
        RegistersView view(*controller, {});
        showBuilt(view);
        QVERIFY(view.findChildren<RegisterLine*>().isEmpty());
        QStringList captions;
        for (const QLabel* label : view.findChildren<QLabel*>("RegisterHeaderLabel"))
            captions.append(label->text());
        QCOMPARE(captions, (QStringList{"MSB", "LSB"}));
        // The answer names 0x00, but no line exists for it. The read request still goes out, which
        // makes two with the construction's read.
        loadAll(view, QByteArray::fromHex("01" "00" "1234"));
        QCOMPARE(payloadsOf(CMD_READ_REGISTER, 2).size(), 2);
        QVERIFY(view.findChildren<RegisterField*>().isEmpty());
    }

    // The tab in a small window with the program's style sheet: every line's field area starts
    // at the same x under "MSB", names are not cut, and the list scrolls. DEVKIT_SHOT_DIR, when
    // set, receives pictures of the top and the bottom of the list.
    void looksRightInASmallWindow()
    {
        // The style sheet and fonts come from the source tree named by DEVKIT_SOURCE_DIR. If the
        // file cannot be opened, the test stops here.
        const QString source = qEnvironmentVariable("DEVKIT_SOURCE_DIR");
        QFile css(source + "/runtime/styles/StyleSheet.css");
        QVERIFY(css.open(QIODevice::ReadOnly));
        for (const QString& font : QDir(source + "/runtime/fonts").entryList({"*.otf"}))
            QFontDatabase::addApplicationFont(source + "/runtime/fonts/" + font);
        qApp->setStyleSheet(QString::fromUtf8(css.readAll()));

        QWidget window;
        window.setObjectName("RightMenu");
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new RegistersView(*controller, Qvr4120::registerMapRevC());
        layout->addWidget(view);
        // The window is smaller than the list, so the vertical scroll bar must appear.
        window.resize(1100, 560);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(view->hasContent(), 10000);
        // The steps up to processEvents leave lines loaded, a field selected and a field
        // overflowing before the layout is measured.
        loadAll(*view, QByteArray::fromHex("03" "01" "0401" "05" "FFFF" "29" "1FFF"));
        QTest::mouseClick(linesOf(*view).value(0x21)->findChildren<RegisterField*>().at(2), Qt::LeftButton);
        typeInto(linesOf(*view).value(0x03)->findChildren<RegisterField*>().at(0), "10");
        view->findChild<QComboBox*>("RegisterBaseComboBox")->setCurrentText("Decimal");
        typeInto(linesOf(*view).value(0x03)->findChildren<RegisterField*>().at(0), "99");
        QApplication::processEvents();

        auto* scrollArea = view->findChild<QScrollArea*>("ScrollArea");
        QVERIFY(scrollArea->verticalScrollBar()->isVisible());
        QVERIFY(scrollArea->verticalScrollBar()->maximum() > 0);

        const QLabel* msb = view->findChildren<QLabel*>("RegisterHeaderLabel").at(0);
        // Left edge of the MSB caption in view coordinates. Every line's field container must
        // start at this x.
        const int fieldsLeft = msb->mapTo(view, QPoint(0, 0)).x();
        for (const RegisterLine* line : view->findChildren<RegisterLine*>()) {
            const QWidget* fields = line->findChildren<RegisterField*>().value(0)->parentWidget();
            QCOMPARE(fields->mapTo(view, QPoint(0, 0)).x(), fieldsLeft);
            const QLabel* name = line->findChild<QLabel*>("RegisterName");
            // A name label at least as wide as its size hint shows its whole text.
            QVERIFY2(name->sizeHint().width() <= name->width(), qPrintable(name->text()));
        }

        const QString shots = qEnvironmentVariable("DEVKIT_SHOT_DIR");
        if (!shots.isEmpty()) {
            window.grab().save(shots + "/registers-top.png");
            scrollArea->verticalScrollBar()->setValue(scrollArea->verticalScrollBar()->maximum());
            QApplication::processEvents();
            window.grab().save(shots + "/registers-bottom.png");
            view->findChild<QComboBox*>("RegisterBaseComboBox")->setCurrentText("Binary");
            scrollArea->verticalScrollBar()->setValue(0);
            QApplication::processEvents();
            window.grab().save(shots + "/registers-binary.png");
        }
        // The style sheet is set on the whole application, so it is cleared for the tests that
        // follow.
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TestRegistersView)
#include "tst_registersview.moc"
