#pragma once

#include "AbstractRightMenu.h"
#include "RuntimeFolder.h"
#include "SimulatedBoard.h"
#include "mainwindow.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QtTest>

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
    bool disconnectBoard()
    {
        port().disconnect();
        return waitFor([this] { return port().getState() == Communication::Port::Disconnected; });
    }

    // The one right panel the window shows, or null.
    AbstractRightMenu* rightPanel() const
    {
        const QList<AbstractRightMenu*> panels = window->findChildren<AbstractRightMenu*>();
        return panels.size() == 1 ? panels.first() : nullptr;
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
