#pragma once

// Told that a result has arrived; the caller then reads it with the command's getter.
class IListenerCallback
{
public:
    virtual ~IListenerCallback() = default;
    virtual void dataReceived() = 0;
};
