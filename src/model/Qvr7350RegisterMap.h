#pragma once

#include "RegisterMeta.h"

namespace Qvr7350 {

// Built on first use, so it is complete whenever it is read.
const QList<Register::Meta>& registerMap();

} // namespace Qvr7350
