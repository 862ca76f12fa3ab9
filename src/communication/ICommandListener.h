#pragma once

// Outcome of one request, for callers that are not Qt objects (the manufacturing tests).
template <typename T>
class ICommandListener
{
public:
    virtual ~ICommandListener() = default;
    virtual void onSuccess(T result) = 0;
    virtual void onFailure() = 0;
    virtual void onTimeOut() = 0;
};
