/*
 * Widget tests for the audio-mode right panel against a simulated board. init opens a board link
 * and clears its recorded frames, and each test builds the panel from a Board::Meta. The panel's
 * requests arrive at the board as frames, whose commands are compared in order. Replies for the
 * piezo and routing reads are set before the panel is opened, because opening it sends those reads
 * at once. Edits are made directly on the panel's editors and then saved or cancelled through its
 * slots, and cleanup closes the link after every test.
 */
#include "BoardLink.h"
#include "CommunicationStack.h"
#include "SimulatedBoard.h"
#include "rightpanels/audio/AudioChannelLimits.h"
#include "rightpanels/audio/AudioModeRightMenu.h"
#include "rightpanels/audio/AudioPiezo.h"
#include "rightpanels/audio/AudioSlot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

constexpr BoardSupportType qvr7350Kit = BOARD_PCB_187_B1_QVR7350_DEVKIT; // four slots, stereo
constexpr BoardSupportType qvr4120Kit = BOARD_PCB_160_B1_QVR4120_DEVKIT; // one 0x4114 slot, four outputs

// One device per entry of enabled, all with the same chip id and numbered by position (0 for slot
// A, 1 for B); the two trailing fields are left at 0.
Board::Meta boardMeta(BoardSupportType type, QVector<bool> enabled, uint16_t chipId)
{
    Board::Meta meta;
    meta.boardType = type;
    for (int i = 0; i < enabled.size(); ++i)
        meta.devices.append(Device::Meta{enabled[i], chipId, uint8_t(i), 0, 0});
    return meta;
}

using Piezo = AudioModeRightMenu::Slot::Piezo;

// slot indexes the panel's slot editors, which exist only for enabled slots, as the three editors
// for four slots with C disabled show.
Piezo& output(AudioModeRightMenu& panel, size_t slot, size_t index)
{
    return *panel.slotList().at(slot)->piezos.at(index);
}

// The red marking of a bad entry is checked on the edit's parent widget, whose style sheet this
// returns.
QString frameStyleOf(QLineEdit* edit)
{
    return edit->parentWidget()->styleSheet();
}

// Keeps the frames' order, so comparisons also check the order in which requests were sent.
QList<int> commandsOf(const QList<SimulatedFrame>& frames)
{
    QList<int> commands;
    for (const SimulatedFrame& frame : frames)
        commands << frame.command;
    return commands;
}

} // namespace

class TestAudioMode : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatedBoard> board;
    // Both the board and the stack are filled by openBoardLink in init and released by
    // closeBoardLink in cleanup, so each test starts on a new link.
    std::unique_ptr<Communication::Stack> stack;

    // With no parent, the returned pointer owns the panel and deletes it when the test ends; the
    // fixed 1366 x 700 size gives its layout real room.
    std::unique_ptr<AudioModeRightMenu> open(const Board::Meta& meta)
    {
        auto panel = std::make_unique<AudioModeRightMenu>(nullptr, *stack, meta);
        panel->resize(1366, 700);
        return panel;
    }

    // Waits up to 3000 ms for count frames and gives their commands in arrival order.
    QList<int> commandsAfter(int count)
    {
        return commandsOf(board->waitFrames(count, 3000));
    }

    // The simulated board's answer to 33: one record per (slot, output).
    bool answerPiezo(const QByteArray& records, int count)
    {
        // The payload is the record count as two bytes, high byte first, then the records: a count
        // of 2 starts 00 02.
        QByteArray payload;
        payload.append(char(count >> 8)).append(char(count & 0xFF)).append(records);
        return board->setReply(CMD_GET_PIEZO_CONFIG, 0, payload);
    }

private slots:
    void initTestCase()
    {
        // The C locale makes voltages use a point, as in "70.5" and "1.001".
        QLocale::setDefault(QLocale::c());
        // ResponseStatus is registered as a Qt meta-type so that queued signals can carry it.
        qRegisterMetaType<ResponseStatus>();
    }
    void init()
    {
        QVERIFY(openBoardLink(board, stack));
        // A board in Haptic mode: 33 and 34 answer "Command not supported in current mode" until
        // a test sets their answer.
        QVERIFY(board->clearFrames());
    }
    void cleanup() { closeBoardLink(board, stack); }

    void openingReadsPiezoThenRouting()
    {
        // Opening alone sends both reads, the piezo configuration first, with no user action.
        auto panel = open(boardMeta(qvr7350Kit, {true, true, false, true}, 0x0031));
        QCOMPARE(commandsAfter(2), (QList<int>{CMD_GET_PIEZO_CONFIG, CMD_GET_AUDIO_MODE_CONFIG}));
        // Slot C is not enabled: three slot editors, one output each.
        QCOMPARE(panel->findChildren<QCheckBox*>("PiezoConfigCheckBox").size(), 3);
    }

    void unsupportedBoardShowsNoticeAndSendsNothing_data()
    {
        QTest::addColumn<int>("boardType");
        QTest::addColumn<bool>("enabled");
        // Two ways a board is refused: a type with no board-support entry, and a supported type
        // whose only slot is disabled.
        QTest::newRow("no board-support entry") << int(BOARD_PCB_086_QVR4120_DEVKIT) << true;
        QTest::newRow("no enabled slot") << int(qvr4120Kit) << false;
    }
    void unsupportedBoardShowsNoticeAndSendsNothing()
    {
        QFETCH(int, boardType);
        QFETCH(bool, enabled);
        auto panel = open(boardMeta(BoardSupportType(boardType), {enabled}, 0x4114));
        QStringList texts;
        for (QLabel* label : panel->findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains("This board is not supported in audio mode."));
        // With the notice shown, the save button is hidden, and after 300 ms the board has still
        // received no frame at all.
        QVERIFY(panel->saveBtn()->isHidden());
        QTest::qWait(300);
        QCOMPARE(board->frames().size(), 0);
    }
    void boardAnswersAreShownAndSaveSendsEveryOutput()
    {
        // Slot A: output 0 model 20 (-20..120 V), shown clamped to the chip's 0 V bottom.
        QVERIFY(answerPiezo(QByteArray::fromHex("0000" "14" "FFFFB1E0" "0001D4C0" "0100FF0000138800009C40"), 2));
        // A on Right, B on Left, output of B enabled.
        QVERIFY(board->setReply(CMD_GET_AUDIO_MODE_CONFIG, 0, QByteArray::fromHex("0002" "0001" "0001" "0000" "0100" "0001" "0001")));
        auto panel = open(boardMeta(qvr7350Kit, {true, true, false, false}, 0x0031));
        // Save turns disabled once the panel's contents match what the board answered; the answers
        // arrive asynchronously, hence the polling.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->saveBtn()->isEnabled(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(output(*panel, 1, 0).enableBox->isChecked(), true, 3000);

        QCOMPARE(output(*panel, 0, 0).modelCombo->currentText(), QString("TDK 1313H018V120"));
        QCOMPARE(output(*panel, 0, 0).minEdit->text(), QString("0"));
        QCOMPARE(output(*panel, 0, 0).maxEdit->text(), QString("120"));
        QCOMPARE(output(*panel, 1, 0).modelCombo->currentText(), QString("Custom"));
        QCOMPARE(output(*panel, 1, 0).minEdit->text(), QString("5"));
        QCOMPARE(output(*panel, 1, 0).maxEdit->text(), QString("40"));
        QCOMPARE(panel->slotList().at(0)->channelCombo->currentText(), QString("Right"));

        // Clears the two opening reads so that only frames caused by the save are examined.
        board->clearFrames();
        // Three decimals are accepted, unlike the four of "0.0001" in the rows below.
        output(*panel, 0, 0).maxEdit->setText("1.001");
        panel->saveBtnClicked();
        const QList<SimulatedFrame> frames = board->waitFrames(2, 3000);
        QCOMPARE(commandsOf(frames), (QList<int>{CMD_SET_PIEZO_CONFIG, CMD_SET_AUDIO_MODE_CONFIG}));
        // Every output, enabled or not; 1.001 V is 1001 mV.
        QCOMPARE(frames[0].payload.toHex(), QByteArray("0002" "000014" "00000000" "000003e9" "0100ff" "00001388" "00009c40"));
        QCOMPARE(frames[1].payload.toHex(), QByteArray("0002" "00010001" "0000" "01000001" "0001"));
    }

    void invalidEntriesAreMarkedAndNothingIsSent_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("minimumRed");
        QTest::addColumn<bool>("maximumRed");
        // Each row gives the entries, the message expected in the error label and which of the two
        // frames turn red; an empty minimum and one with four decimals are both reported as below
        // 0 V.
        QTest::newRow("min above max") << "70" << "60" << "Error: Min > Max." << true << true;
        QTest::newRow("empty minimum") << "" << "60" << "Error: Min < 0 V." << true << false;
        QTest::newRow("maximum above the chip") << "0" << "130" << "Error: Max > 120 V." << false << true;
        QTest::newRow("too many decimals") << "0.0001" << "60" << "Error: Min < 0 V." << true << false;
    }
    void invalidEntriesAreMarkedAndNothingIsSent()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QString, message);
        QFETCH(bool, minimumRed);
        QFETCH(bool, maximumRed);
        auto panel = open(boardMeta(qvr7350Kit, {true, false, false, false}, 0x0031));
        // Waits for the two opening reads and clears them, so that only what the save sends is
        // counted.
        board->waitFrames(2, 3000);
        board->clearFrames();
        Piezo& piezo = output(*panel, 0, 0);
        piezo.minEdit->setText(minimum);
        piezo.maxEdit->setText(maximum);
        panel->saveBtnClicked();
        QCOMPARE(piezo.errorLabel->text(), message);
        QCOMPARE(frameStyleOf(piezo.minEdit).contains("red"), minimumRed);
        QCOMPARE(frameStyleOf(piezo.maxEdit).contains("red"), maximumRed);
        // A fixed wait, since the check is that nothing arrives.
        QTest::qWait(300);
        QCOMPARE(board->frames().size(), 0);

        // Valid entries clear the message and the marking, and the same save now sends both set
        // commands.
        piezo.minEdit->setText("1");
        piezo.maxEdit->setText("60");
        panel->saveBtnClicked();
        QCOMPARE(piezo.errorLabel->text(), QString());
        QVERIFY(!frameStyleOf(piezo.minEdit).contains("red"));
        QCOMPARE(commandsAfter(2), (QList<int>{CMD_SET_PIEZO_CONFIG, CMD_SET_AUDIO_MODE_CONFIG}));
    }

    void typedVoltageSelectsCustomAndKeepsTheText()
    {
        auto panel = open(boardMeta(qvr7350Kit, {true, false, false, false}, 0x0031));
        Piezo& piezo = output(*panel, 0, 0);
        // Index 1 is a listed model whose maximum fills in as 120. Typing over it switches the
        // model to Custom but keeps the typed 45, and the edit enables save.
        piezo.modelCombo->setCurrentIndex(1);
        QCOMPARE(piezo.maxEdit->text(), QString("120"));
        piezo.maxEdit->setFocus();
        piezo.maxEdit->selectAll();
        QTest::keyClicks(piezo.maxEdit, "45");
        QCOMPARE(piezo.maxEdit->text(), QString("45"));
        QCOMPARE(piezo.modelCombo->currentText(), QString("Custom"));
        QVERIFY(panel->saveBtn()->isEnabled());
        // The minimum cannot be typed on this chip: it follows the model.
        QVERIFY(piezo.minEdit->isReadOnly());
    }

    // The Left row shows the overlap of its enabled outputs, the largest minimum and the smallest
    // maximum. With A at 0..60 and C at 5..50 that is 5..50; with only A it is 0..60; with none it
    // falls to 0..0.
    void channelWindowIsTheIntersectionOfEnabledOutputs()
    {
        auto panel = open(boardMeta(qvr7350Kit, {true, true, true, true}, 0x0031));
        // A and C default to Left.
        Piezo& a = output(*panel, 0, 0);
        Piezo& c = output(*panel, 2, 0);
        a.enableBox->setChecked(true);
        c.enableBox->setChecked(true);
        a.minEdit->setText("0");
        a.maxEdit->setText("60");
        c.minEdit->setText("5");
        c.maxEdit->setText("50");
        const auto& left = *panel->channelLimitRows().at(0);
        QCOMPARE(left.minEdit->text() + ".." + left.maxEdit->text(), QString("5..50"));
        c.enableBox->setChecked(false);
        QCOMPARE(left.minEdit->text() + ".." + left.maxEdit->text(), QString("0..60"));
        a.enableBox->setChecked(false);
        QCOMPARE(left.minEdit->text() + ".." + left.maxEdit->text(), QString("0..0"));
    }

    // On the 0x4114 slot only one of the four outputs stays enabled: output 0 starts checked, and
    // checking output 2 unchecks it.
    void singleOutputChipKeepsOneOutputEnabled()
    {
        auto panel = open(boardMeta(qvr4120Kit, {true}, 0x4114));
        const auto& piezos = panel->slotList().at(0)->piezos;
        QCOMPARE(int(piezos.size()), 4);
        QVERIFY(piezos[0]->enableBox->isChecked());
        piezos[2]->enableBox->setChecked(true);
        QList<bool> checked;
        for (const auto& piezo : piezos)
            checked << piezo->enableBox->isChecked();
        QCOMPARE(checked, (QList<bool>{false, false, true, false}));
    }

    void cancelReturnsToWhatTheBoardHolds()
    {
        // Replies are set so that the panel opens with output 0 disabled, its maximum at 80 and
        // slot A on Right, as the checks below confirm.
        QVERIFY(answerPiezo(QByteArray::fromHex("0000" "16" "00000000" "00013880"), 1));
        QVERIFY(board->setReply(CMD_GET_AUDIO_MODE_CONFIG, 0, QByteArray::fromHex("0001" "0001" "0001" "0000")));
        auto panel = open(boardMeta(qvr7350Kit, {true, false, false, false}, 0x0031));
        Piezo& piezo = output(*panel, 0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(piezo.maxEdit->text(), QString("80"), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!piezo.enableBox->isChecked(), 3000);
        auto& slot = *panel->slotList().at(0);

        // Three edits of different kinds (enable box, channel, maximum) are all undone by a single
        // cancel, which also disables both buttons.
        piezo.enableBox->setChecked(true);
        slot.channelCombo->setCurrentIndex(0);
        piezo.maxEdit->setText("33");
        panel->cancelBtnClicked();
        QCOMPARE(piezo.maxEdit->text(), QString("80"));
        QCOMPARE(piezo.modelCombo->currentText(), QString("TDK 1919H021V120"));
        QVERIFY(!piezo.enableBox->isChecked());
        QCOMPARE(slot.channelCombo->currentText(), QString("Right"));
        QVERIFY(!panel->saveBtn()->isEnabled());
        QVERIFY(!panel->cancelBtn()->isEnabled());
    }

    void confirmedSaveBecomesWhatCancelRestores()
    {
        // Both set commands answer with status 0, so the save is confirmed and its values become
        // the state that cancel returns to.
        QVERIFY(board->setReply(CMD_SET_PIEZO_CONFIG, 0));
        QVERIFY(board->setReply(CMD_SET_AUDIO_MODE_CONFIG, 0, QByteArray::fromHex("01")));
        auto panel = open(boardMeta(qvr7350Kit, {true, false, false, false}, 0x0031));
        Piezo& piezo = output(*panel, 0, 0);
        piezo.enableBox->setChecked(true);
        piezo.modelCombo->setCurrentIndex(1);
        piezo.maxEdit->setText("70.5");
        panel->saveBtnClicked();
        // A disabled save marks the confirmed save; later edits are cancelled back to 70.5 and
        // enabled, not to the opening state.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->saveBtn()->isEnabled(), 3000);
        piezo.maxEdit->setText("10");
        piezo.enableBox->setChecked(false);
        panel->cancelBtnClicked();
        QCOMPARE(piezo.maxEdit->text(), QString("70.5"));
        QVERIFY(piezo.enableBox->isChecked());
    }

    void memoryLoadReadsTheConfigurationAgain()
    {
        auto panel = open(boardMeta(qvr7350Kit, {true, false, false, false}, 0x0031));
        board->waitFrames(2, 3000);
        board->clearFrames();
        // The load button is found by its text among the panel's buttons; the last match wins.
        QPushButton* load = nullptr;
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            if (button->text() == "Load from memory")
                load = button;
        QVERIFY(load);
        QVERIFY(!load->isHidden());
        load->click();
        // Loading sends CMD_LOAD_CONFIG and then reads the piezo and routing configuration again,
        // in that order.
        QCOMPARE(commandsAfter(3), (QList<int>{CMD_LOAD_CONFIG, CMD_GET_PIEZO_CONFIG, CMD_GET_AUDIO_MODE_CONFIG}));
    }
};

QTEST_MAIN(TestAudioMode)
#include "tst_audiomode.moc"
