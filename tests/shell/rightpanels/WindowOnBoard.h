#pragma once

#include "AbstractRightMenu.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"
#include "mainwindow.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// The main window and a simulated board on one runtime folder: the board is connected through
// the window's own port, by its pty path, as the left menu would connect it.
class WindowOnBoard
{
public:
    // A chip slot as the simulated board describes it.
    struct Slot {
        bool enabled;
        int chipId;
    };

    explicit WindowOnBoard(const QStringList& boardOptions = {})
    {
        Communication::Port::skipFwValidation = true;
        runtime = std::make_unique<RuntimeFolder>();
        if (!runtime->addPortProbe())
            return;
        board = std::make_unique<SimulatedBoard>(boardOptions);
        window = std::make_unique<MainWindow>();
        window->show();
    }
    ~WindowOnBoard()
    {
        window.reset();
        board.reset();
        Communication::Port::skipFwValidation = false;
    }

    bool isReady() const { return window && board->isReady(); }
    Communication::Port& port() { return window->boardPort(); }

    bool configure(const QJsonObject& keys)
    {
        QJsonObject request = keys;
        request.insert("op", "configure");
        return board->ok(request);
    }
    bool setSlots(const QList<Slot>& slotList)
    {
        QJsonArray entries;
        for (const Slot& slot : slotList)
            entries.append(QJsonObject{{"enabled", slot.enabled}, {"chip_id", slot.chipId}});
        return configure({{"slots", entries}});
    }
    bool setMode(int mode) { return configure({{"current_mode", mode}, {"supported_modes", 0x0F}}); }

    // Returns once the port is connected, or has given up.
    bool connectBoard()
    {
        return port().connectTo(board->portName())
               && waitFor([this] { return port().getState() == Communication::Port::Connected; });
    }
    // Returns once the port is disconnected and the board's panel is deleted, or has given up.
    bool disconnectBoard()
    {
        port().disconnect();
        return waitFor([this] {
            return port().getState() == Communication::Port::Disconnected
                   && window->findChildren<AbstractRightMenu*>().isEmpty();
        });
    }

    // The one right panel the window shows, or null. A panel taken off goes hidden, part by part.
    AbstractRightMenu* rightPanel() const
    {
        QList<AbstractRightMenu*> panels = window->findChildren<AbstractRightMenu*>();
        panels.erase(std::remove_if(panels.begin(), panels.end(),
                                    [](const QWidget* panel) {
                                        return panel->isHidden() && panel->testAttribute(Qt::WA_WState_ExplicitShowHide);
                                    }),
                     panels.end());
        return panels.size() == 1 ? panels.first() : nullptr;
    }

    // The slot's tab at `index` of its tab set ("Basic", "Registers"), brought into view first,
    // as a user would, and found once it is there with its content (built when first shown).
    template <typename TabType>
    TabType* showTab(int slot, int index) const
    {
        TabType* tab = nullptr;
        waitFor([&] {
            auto* channels = window->findChild<QTabWidget*>("ChannelTabs");
            if (!channels || slot >= channels->count())
                return false;
            channels->setCurrentIndex(slot);
            auto* tabs = channels->widget(slot)->findChild<QTabWidget*>("FunctionTabs");
            if (!tabs)
                return false;
            tabs->setCurrentIndex(index);
            tab = tabs->findChild<TabType*>();
            return tab != nullptr && tab->hasContent();
        });
        return tab;
    }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!condition() && !deadline.hasExpired())
            QTest::qWait(10);
        return condition();
    }

    std::unique_ptr<RuntimeFolder> runtime;
    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<MainWindow> window;
};
