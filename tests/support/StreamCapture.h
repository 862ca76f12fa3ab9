#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Captures what the code under test writes to std::cout and std::cerr (the traffic log) while
// it lives, and still passes it through to the real streams for the test's own log.
class StreamCapture
{
public:
    StreamCapture()
        : oldOut(std::cout.rdbuf(out.rdbuf()))
        , oldErr(std::cerr.rdbuf(err.rdbuf()))
    {
    }
    ~StreamCapture()
    {
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
        std::cout << out.str();
        std::cerr << err.str();
    }

    std::string stdOut() const { return out.str(); }
    std::string stdErr() const { return err.str(); }

private:
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* oldOut;
    std::streambuf* oldErr;
};
