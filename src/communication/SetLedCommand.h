#pragma once

#include "FlagReplyQuery.h"

#include <vector>

namespace QueryCmd {

// Command 206: the test firmware drives the given LEDs and reports whether that worked.
class SetLed : public FlagReplyQuery
{
    Q_OBJECT

public:
    explicit SetLed(Communication::Stack* stack);

    // Sends `count` and then the bytes of `leds` as they stand. `callback` may be null (the one
    // given before is kept); it must outlive the handler.
    void request(unsigned char count, std::vector<unsigned char> leds, IListenerCallback* callback);
};

} // namespace QueryCmd
