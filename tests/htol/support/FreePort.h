#pragma once

#include <cstdint>

// A TCP port on 127.0.0.1 that nothing listened on a moment ago (the kernel's choice), for the
// servers a test starts; 0 when none could be had.
uint16_t freeLoopbackPort();
