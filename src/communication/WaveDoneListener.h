#pragma once

#include "IEventListener.h"

class IListenerCallback;

// Keeps the last wave-done flag and tells its callback that it can be read.
class WaveDoneListener : public IEventListener<bool>
{
public:
    explicit WaveDoneListener(IListenerCallback* callback);
    virtual ~WaveDoneListener() = default;

    void onEvent(bool value) override;
    bool received() const { return receivedFlag; }

private:
    bool receivedFlag = false;
    IListenerCallback* callback;
};
