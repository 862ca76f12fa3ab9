#pragma once

// Brings the fixture into the state one test needs, before it executes.
class ISetUp
{
public:
    virtual ~ISetUp() = default;
    virtual void setUp() = 0;
};
