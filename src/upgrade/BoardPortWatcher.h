#pragma once

#include "portDiscovery.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <memory>

class QThread;

// Keeps the list of the serial ports of one kind of board up to date without ever making its
// caller wait: the listing (Qt's serial ports and a PortProbe run) goes on a thread of its own
// and its answer comes back as a signal. A refresh is a cheap look at the serial ports present;
// PortProbe runs again only when they have changed or when its last answer has grown old.
class BoardPortWatcher : public QObject
{
    Q_OBJECT

public:
    // An answer older than this is asked for again even when no serial port came or went: a
    // device may re-enumerate under its old name. PortProbe costs some 25 ms of CPU a run.
    static constexpr int answerLifetimeMs = 5000;
    // A PortProbe that takes longer gives no answer (it is killed; the last answer stands).
    static constexpr int listingLimitMs = 3000;

    explicit BoardPortWatcher(DeviceType type, QObject* parent = nullptr);
    ~BoardPortWatcher() override;

    // Starts a listing when the serial ports present differ from those of the last answer, when
    // that answer is old or when there is none; returns at once either way.
    void refresh();
    // Forgets the listing in flight: its answer is not reported.
    void discard();

signals:
    // A complete answer: the serial ports, in Qt's order, that PortProbe reports as boards of
    // the kind. An incomplete listing (PortProbe slow, crashed or not startable) reports nothing.
    void boardPortsListed(QStringList ports);

private:
    struct Listing;

    void start(const QStringList& present);
    void listingFinished();

    const QString description;
    std::shared_ptr<Listing> inFlight;
    QThread* thread = nullptr;
    bool answered = false;
    QStringList answeredPresent;    // the serial ports present when the last answer was asked for
    QStringList answeredSystemPorts; // Qt's list then: it changes only when those ports change
    QElapsedTimer answerAge;
};
