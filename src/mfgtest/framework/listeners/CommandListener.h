#pragma once

#include "ICommandListener.h"
#include "IListenerCallback.h"

// Keeps the last answer of a typed request and wakes the owning test, which reads `value`.
// Failures and time-outs of the request are ignored: only the host's time-out ends such a test.
template <typename T>
class CommandListener : public ICommandListener<T>
{
public:
    explicit CommandListener(IListenerCallback* callback)
        : callback(callback)
    {
    }

    void onSuccess(T answer) override
    {
        value = answer;
        if (callback)
            callback->dataReceived();
    }
    void onFailure() override {}
    void onTimeOut() override {}

    T value{};

private:
    IListenerCallback* callback;
};
