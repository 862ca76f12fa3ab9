#pragma once

#include "IListenerCallback.h"

#include <functional>
#include <utility>

// Turns dataReceived() into a call of any function, so one test can tell its answers apart.
class CustomListenerCallback : public IListenerCallback
{
public:
    explicit CustomListenerCallback(std::function<void()> function)
        : function(std::move(function))
    {
    }

    // Throws std::bad_function_call when built with an empty function.
    void dataReceived() override { function(); }

private:
    std::function<void()> function;
};
