/*
 * Lets one record through per opened report and posts it to the host through the event loop.
 */
#include "lifecycle/QueuedResultRelay.h"

#include <QMetaObject>

QueuedResultRelay::QueuedResultRelay(IResultCallback* host)
    : host(host)
{
}

void QueuedResultRelay::resultReceived(MfgTest::TestInformation info)
{
    if (!reportOpen)
        return;
    reportOpen = false;
    // The lambda copies the host pointer and the record, so delivery never reads the relay's
    // members.
    IResultCallback* receiver = host;
    QMetaObject::invokeMethod(
        &deliveryContext, [receiver, info]() { receiver->resultReceived(info); }, Qt::QueuedConnection);
}
