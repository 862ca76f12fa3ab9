#pragma once

#include "RegisterMeta.h"

namespace Qvr2280 {

// Built on first use, so it is complete whenever it is read.
const QList<Register::Meta>& registerMap();

} // namespace Qvr2280
