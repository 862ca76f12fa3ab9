#pragma once

#include "FlagReplyQuery.h"

namespace QueryCmd {

// Command 200: the test firmware sets up the haptic driver of the board under test.
class InitHapticDriver : public FlagReplyQuery
{
    Q_OBJECT

public:
    explicit InitHapticDriver(Communication::Stack* stack);

    // `callback` may be null (the one given before is kept); it must outlive the handler.
    void request(IListenerCallback* callback);
};

} // namespace QueryCmd
