#pragma once

#include "BoardLink.h"
#include "ChipTable.h"
#include "CmdNames.h"
#include "SimulatedBoard.h"
#include "WidgetFinder.h"
#include "basic/BasicTab.h"
#include "playback/PlaybackController.h"
#include "sensing/SensingController.h"
#include "sensing/SensingWidget.h"
#include "slot/SlotConfiguration.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include <memory>

constexpr unsigned short qvr2280 = 0x006A;
constexpr unsigned short qvr7350 = 0x0031;
constexpr unsigned short qvr4120 = 0x4114;

// One chip slot's Basic tab over the real stack on the simulated board, as the device factory
// builds it: its two controllers on the board's stack, the slot's configuration on them, the tab
// on that.
class BasicTabRig
{
public:
    // How the tab is brought up: as the program does, empty until shown, and then shown; or
    // never shown; or with its widgets built in its constructor.
    enum Opening { Shown, NotShown, BuiltAtOnce };

    bool open(unsigned short chipId, unsigned char slot, Opening opening = Shown)
    {
        if (!openBoardLink(board, stack))
            return false;
        QObject::connect(stack.get(), &Communication::Stack::applicationFrameResponse, stack.get(),
                         [this](int command) {
                             if (command == CMD_GET_TRIGGER || command == CMD_GET_SENSING_CONFIG
                                 || command == CMD_GET_WAVEFORM_CONFIG)
                                 ++repliesSeen;
                         });
        playback = std::make_unique<PlaybackController>(*stack, slot);
        sensing = std::make_unique<SensingController>(*stack, slot);
        configuration = std::make_unique<SlotConfiguration>(*playback, *sensing, icMap().value(chipId));
        tab = std::make_unique<Tabs::Basic>(*configuration, opening == BuiltAtOnce
                                                                ? Tabs::Tab::ContentBuild::Now
                                                                : Tabs::Tab::ContentBuild::OnFirstShow);
        if (opening != Shown)
            return true;
        tab->show();
        return QTest::qWaitFor([this] { return tab->hasContent(); }, 5000);
    }

    ~BasicTabRig()
    {
        tab.reset();
        configuration.reset();
        sensing.reset();
        playback.reset();
        closeBoardLink(board, stack);
    }

    // The frames the board received since the last call, as "command payload-hex" lines, once at
    // least `count` are in and a moment has passed for any surplus to show.
    QStringList received(int count)
    {
        board->waitFrames(count);
        QTest::qWait(150);
        QStringList lines;
        for (const SimulatedFrame& frame : board->frames())
            lines.append(QString("%1 %2").arg(frame.command).arg(QString(frame.payload.toHex())));
        board->clearFrames();
        return lines;
    }

    // Waits until the stack has handed out `count` read-back replies since the last call: the tab
    // has then seen them, whatever the machine's load.
    bool awaitReplies(int count)
    {
        const bool arrived = QTest::qWaitFor([&] { return repliesSeen >= count; }, 10000);
        repliesSeen = 0;
        return arrived;
    }

    QPushButton* button(const char* objectName) const { return tab->findChild<QPushButton*>(objectName); }
    QAbstractButton* labelled(const QString& text) const { return buttonOf(tab.get(), text); }
    void enter(const QString& label, const QString& text) const
    {
        if (auto* combo = entryOf<QComboBox>(tab.get(), label))
            combo->setCurrentText(text);
        else
            entryOf<QLineEdit>(tab.get(), label)->setText(text);
    }
    QString shown(const QString& label) const
    {
        if (auto* combo = entryOf<QComboBox>(tab.get(), label))
            return combo->currentText();
        return entryOf<QLineEdit>(tab.get(), label)->text();
    }

    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Communication::Stack> stack;
    std::unique_ptr<PlaybackController> playback;
    std::unique_ptr<SensingController> sensing;
    std::unique_ptr<SlotConfiguration> configuration;
    std::unique_ptr<Tabs::Basic> tab;

private:
    int repliesSeen = 0;
};

// Expected frame lines, in the rig's "command payload-hex" form.
inline QString line(CommandId command, const QByteArray& payload)
{
    return QString("%1 %2").arg(int(command)).arg(QString(payload.toHex()));
}

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

inline QByteArray nameField(const QByteArray& text)
{
    return QByteArray(1, char(text.size() >> 8)) + QByteArray(1, char(text.size() & 0xFF)) + text;
}

inline QByteArray clientOf(unsigned char slot)
{
    return nameField(QByteArray("PlaybackController-") + QByteArray::number(slot));
}

// Set-Waveform of `slot`: mode and stabilization, then the segment's hex, then the mask.
inline QString setWaveform(unsigned char slot, const char* feedback, const char* modeAndStabilization,
                           const char* segment, const char* mask)
{
    return line(CMD_SET_WAVEFORM, clientOf(slot) + nameField(feedback) + hex(modeAndStabilization)
                                      + hex("00000001 00000008 01") + hex(segment) + QByteArray(1, char(slot)) + hex(mask));
}

inline QString slotCommand(CommandId command, unsigned char slot, const char* rest = "")
{
    return line(command, QByteArray(1, char(slot)) + hex(rest));
}
