#pragma once

// Receives one kind of board event. Listeners are never deleted through this interface.
template <typename T>
class IEventListener
{
public:
    virtual void onEvent(T value) = 0;

protected:
    ~IEventListener() = default;
};
