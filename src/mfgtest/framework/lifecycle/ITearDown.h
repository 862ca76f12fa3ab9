#pragma once

// Puts the fixture back after one test has reported.
class ITearDown
{
public:
    virtual ~ITearDown() = default;
    virtual void tearDown() = 0;
};
