#pragma once

#include <string>

namespace Communication {
class Port;
}

namespace MfgTest {

// The serial port of the device under test: the first port of the system's list (simulated
// boards included) that the USB listing describes as a "DUT" and that is not the tester's own
// connected port. Empty when there is none.
std::string findDutPortName(const Communication::Port& testerPort);

} // namespace MfgTest
