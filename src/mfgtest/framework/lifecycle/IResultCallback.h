#pragma once

#include "lifecycle/TestInformation.h"

// Receives the one record of each test.
class IResultCallback
{
public:
    virtual ~IResultCallback() = default;
    virtual void resultReceived(MfgTest::TestInformation info) = 0;
};
