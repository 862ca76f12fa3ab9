// The program on the simulated board as a user meets it: every panel's requests are answered,
// and what a panel writes comes back when it reads the board again, over the real serial line.
#include "CmdNames.h"
#include "StreamCapture.h"
#include "WindowOnBoard.h"
#include "basic/BasicTab.h"
#include "registers/RegisterField.h"
#include "registers/RegisterLine.h"
#include "registers/RegistersView.h"
#include "rightpanels/audio/AudioModeRightMenu.h"
#include "rightpanels/audio/AudioPiezo.h"
#include "rightpanels/audio/AudioSlot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The first button under parent whose text matches exactly, or null if there is none.
QPushButton* buttonIn(const QWidget& parent, const QString& text)
{
    for (QPushButton* shown : parent.findChildren<QPushButton*>())
        if (shown->text() == text)
            return shown;
    return nullptr;
}

// The register line whose address field, read as hexadecimal, equals address: the text "03"
// matches 0x03.
Tabs::RegisterLine* lineAt(const Tabs::RegistersView& view, uint address)
{
    for (Tabs::RegisterLine* line : view.findChildren<Tabs::RegisterLine*>())
        if (line->findChild<QLineEdit*>("RegisterAddr")->text().toUInt(nullptr, 16) == address)
            return line;
    return nullptr;
}

// Types as a user does: selects everything, deletes it with a key press, then sends each character
// as a key event, so the edit sees typed changes rather than text set in code.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The Basic tab's entry labelled `label`.
QLineEdit* entry(const QWidget& tab, const QString& label)
{
    // Matches the label by its exact text, including the trailing ": ", and returns the first line
    // edit under the label's parent.
    for (QLabel* shown : tab.findChildren<QLabel*>())
        if (shown->text() == label && shown->parentWidget())
            if (auto* edit = shown->parentWidget()->findChild<QLineEdit*>())
                return edit;
    return nullptr;
}

// Each matching frame adds the comparison's true, that is 1.
int countOf(const QList<SimulatedFrame>& frames, int command)
{
    int count = 0;
    for (const SimulatedFrame& frame : frames)
        count += frame.command == command;
    return count;
}

// Searches the whole window, so it also finds buttons outside the tabs, such as "Save in memory".
QPushButton* button(const WindowOnBoard& fixture, const QString& text)
{
    return buttonIn(*fixture.window, text);
}

} // namespace

class TestBoardRoundTrip : public QObject
{
    Q_OBJECT

    // Writes the Basic tab's Vmax and sends the configuration to the board.
    static void sendVmax(Tabs::Basic& tab, const QString& volts)
    {
        typeInto(entry(tab, "Vmax: "), volts);
        QPushButton* send = tab.findChild<QPushButton*>("ConfigButton");
        // The send button is polled until enabled, since it becomes usable only after the typed
        // change is taken in.
        QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), 3000);
        send->click();
    }

private slots:
    // The C locale makes numbers show as "60.00", with a point.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The default board (a QVR4120 kit with four rev C chips) answers everything the panels
    // ask when they are built and shown.
    void connectingRaisesNoRequestError()
    {
        // Each test builds its own window, board and runtime folder, all torn down when the
        // fixture leaves scope.
        WindowOnBoard fixture;
        QVERIFY(fixture.isReady());
        // Capture starts before connecting, so every line the program writes while connecting and
        // building the tabs is kept.
        StreamCapture log;
        QVERIFY(fixture.connectBoard());
        // Tab index 1 of each of the four slots is the register view, built on first show, which
        // sends its own requests.
        for (int slot = 0; slot < 4; ++slot)
            QVERIFY(fixture.showTab<Tabs::RegistersView>(slot, 1));
        // Waits first until the board has received at least four sensing-config and four register
        // reads, then until the program has logged four of each, so the replies are handled before
        // stderr is checked.
        QVERIFY(WindowOnBoard::waitFor([&] {
            const QList<SimulatedFrame> frames = fixture.board->frames();
            return countOf(frames, CMD_GET_SENSING_CONFIG) >= 4 && countOf(frames, CMD_READ_REGISTER) >= 4;
        }));
        QVERIFY(WindowOnBoard::waitFor([&] {
            return QString::fromStdString(log.stdOut()).count("<< Get-Sensing-Config") >= 4
                && QString::fromStdString(log.stdOut()).count("<< Read-Register") >= 4;
        }));
        QTest::qWait(300); // any reply still under way
        QVERIFY2(!QString::fromStdString(log.stdErr()).contains("Request error"), log.stdErr().c_str());
    }

    void registerWrittenReadsBackAfterLoadAll()
    {
        WindowOnBoard fixture;
        QVERIFY(fixture.isReady());
        QVERIFY(fixture.connectBoard());
        Tabs::RegistersView* view = fixture.showTab<Tabs::RegistersView>(1, 1);
        QVERIFY(view);
        // Register 0x03 of slot 1; its first field starts at 0.
        Tabs::RegisterLine* gpio = lineAt(*view, 0x03);
        QVERIFY(gpio);
        const QList<Tabs::RegisterField*> fields = gpio->findChildren<Tabs::RegisterField*>();
        QTRY_COMPARE_WITH_TIMEOUT(fields.at(0)->text(), QString("0"), 3000);
        typeInto(fields.at(0), "7");
        gpio->findChild<QPushButton*>("RegisterSendButton")->click();
        // At least one frame reaching the board means the write was sent.
        QVERIFY(fixture.board->waitFrames(1).size() >= 1);
        typeInto(fields.at(0), "3"); // typed, never sent
        buttonIn(*view, "Load All")->click();
        // Load All shows the board's 7, not the typed 3.
        QTRY_COMPARE_WITH_TIMEOUT(fields.at(0)->text(), QString("7"), 5000);
        // The neighbouring slot's chip kept its own register.
        Tabs::RegistersView* other = fixture.showTab<Tabs::RegistersView>(0, 1);
        QVERIFY(other);
        buttonIn(*other, "Load All")->click();
        // A fixed wait, since the expected 0 is already shown and polling would pass at once.
        QTest::qWait(500);
        QCOMPARE(lineAt(*other, 0x03)->findChildren<Tabs::RegisterField*>().at(0)->text(), QString("0"));
    }

    void savedConfigurationComesBackIntoTheBasicTab()
    {
        WindowOnBoard fixture;
        QVERIFY(fixture.isReady());
        QVERIFY(fixture.connectBoard());
        Tabs::Basic* tab = fixture.showTab<Tabs::Basic>(0, 0);
        QVERIFY(tab);
        // The chip's default waveform, as the board stores it from the factory.
        QTRY_COMPARE_WITH_TIMEOUT(entry(*tab, "Vmax: ")->text(), QString("60.00"), 5000);

        // 30 is stored in memory, then 20 is only sent, and loading from memory must bring back
        // 30.
        sendVmax(*tab, "30");
        button(fixture, "Save in memory")->click();
        sendVmax(*tab, "20");
        button(fixture, "Load from memory")->click();
        QTRY_COMPARE_WITH_TIMEOUT(entry(*tab, "Vmax: ")->text(), QString("30.00"), 5000);

        // Factory reset brings back the default 60.00.
        button(fixture, "Factory Reset")->click();
        QTRY_COMPARE_WITH_TIMEOUT(entry(*tab, "Vmax: ")->text(), QString("60.00"), 5000);
    }

    // A QVR4120 audio kit: one slot of four outputs.
    void audioPanelShowsAndSavesTheBoardsPiezoLimits()
    {
        // Options for the simulated board: board type, chip id and current mode.
        WindowOnBoard fixture({"--board-type", QString::number(BOARD_PCB_160_B1_QVR4120_DEVKIT), "--chips", "0x4114",
                               "--current-mode", "2"});
        QVERIFY(fixture.isReady());
        StreamCapture log;
        // Connects, then polls until the one right panel is the audio panel with its slots built
        // and save disabled, meaning the reads are applied; it returns the last panel found.
        const auto openPanel = [&fixture]() -> AudioModeRightMenu* {
            if (!fixture.connectBoard())
                return nullptr;
            AudioModeRightMenu* panel = nullptr;
            WindowOnBoard::waitFor([&] {
                panel = dynamic_cast<AudioModeRightMenu*>(fixture.rightPanel());
                return panel && !panel->slotList().empty() && !panel->saveBtn()->isEnabled();
            });
            return panel;
        };
        AudioModeRightMenu* panel = openPanel();
        QVERIFY(panel);
        AudioModeRightMenu::Slot::Piezo* piezo = panel->slotList().at(0)->piezos.at(0).get();
        // The chip's default piezo, its 10 V bottom below the chip's 0 V shown as 0.
        QVERIFY(piezo->enableBox->isChecked());
        QCOMPARE(piezo->modelCombo->currentText(), QString("TDK 1204H018V060"));
        QCOMPARE(piezo->minEdit->text() + ".." + piezo->maxEdit->text(), QString("0..60"));

        // Typing 45 makes the model Custom; save turning disabled again means the board took the
        // saved limits.
        typeInto(piezo->maxEdit, "45");
        QCOMPARE(piezo->modelCombo->currentText(), QString("Custom"));
        panel->saveBtn()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!panel->saveBtn()->isEnabled(), 5000);

        // Disconnecting deletes the panel, so the old pointers are not used again; the reopened
        // panel reads the limits back from the board.
        QVERIFY(fixture.disconnectBoard());
        panel = openPanel();
        QVERIFY(panel);
        piezo = panel->slotList().at(0)->piezos.at(0).get();
        QCOMPARE(piezo->modelCombo->currentText(), QString("Custom"));
        QCOMPARE(piezo->maxEdit->text(), QString("45"));
        // Only the edited output changed; output 1 keeps its 60.
        QCOMPARE(panel->slotList().at(0)->piezos.at(1)->maxEdit->text(), QString("60"));

        // Never saved in the board's memory: loading it brings the factory limits back.
        button(fixture, "Load from memory")->click();
        QTRY_COMPARE_WITH_TIMEOUT(piezo->maxEdit->text(), QString("60"), 5000);
        // No request raised an error over the whole run.
        QVERIFY2(!QString::fromStdString(log.stdErr()).contains("Request error"), log.stdErr().c_str());
    }
};

QTEST_MAIN(TestBoardRoundTrip)
#include "tst_boardroundtrip.moc"
