/*
 * Formats a GPIO channel result as its lowercase flag and its byte as a decimal number.
 */
#include "gpio/GpioChannelTest.h"

#include "TestTexts.h"

namespace MfgTest {

std::string gpioChannelText(const GpioChannelResult& value)
{
    return "State : " + lowerText(value.state) + "\nChannel : " + std::to_string(value.channel);
}

} // namespace MfgTest
