#pragma once

#include "lifecycle/IResultCallback.h"

#include <QObject>

// Stands between the tests of a suite and the host's callback. A test reports from deep inside
// its own answer handling (a listener of a query handler that the test owns); a host that moved
// on to the next test from there would delete the code that is still running. The relay hands
// each record over one event-loop turn later, when nothing of the test is on the stack, and lets
// only the first record of each handed-out test through, so a host timer that fires between a
// report and its delivery cannot add a second "Timed Out" record.
class QueuedResultRelay : public IResultCallback
{
public:
    explicit QueuedResultRelay(IResultCallback* host);

    // A new test has been handed out: its first record will pass.
    void openReport() { reportOpen = true; }
    void resultReceived(MfgTest::TestInformation info) override;

private:
    IResultCallback* host;
    bool reportOpen = false;
    // Records still queued die with the relay: a deleted suite delivers nothing more.
    QObject deliveryContext;
};
