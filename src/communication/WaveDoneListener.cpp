/*
 * Records each wave-done event for later reading.
 */
#include "WaveDoneListener.h"

#include "IListenerCallback.h"

WaveDoneListener::WaveDoneListener(IListenerCallback* callback)
    : callback(callback)
{
}

void WaveDoneListener::onEvent(bool value)
{
    // The flag is stored before notifying, so the callback already reads the new value.
    receivedFlag = value;
    if (callback)
        callback->dataReceived();
}
