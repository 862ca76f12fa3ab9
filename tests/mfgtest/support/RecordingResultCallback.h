#pragma once

#include "lifecycle/IResultCallback.h"

#include <QList>
#include <QTest>

#include <functional>

// Keeps every record it receives, in order.
class RecordingResultCallback : public IResultCallback
{
public:
    void resultReceived(MfgTest::TestInformation info) override
    {
        records.append(info);
        if (onRecord)
            onRecord(info);
    }

    // Runs the event loop until `count` records are in all (or the time is up).
    bool waitForRecords(int count, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&]() { return records.size() >= count; }, timeoutMs);
    }

    QList<MfgTest::TestInformation> records;
    // Called after each record is kept, to act the way a host would inside the callback.
    std::function<void(const MfgTest::TestInformation&)> onRecord;
};
