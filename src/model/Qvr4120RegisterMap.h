#pragma once

#include "RegisterMeta.h"

namespace Qvr4120 {

// Built on first use, so they are complete whenever they are read.
const QList<Register::Meta>& registerMapRevB();
const QList<Register::Meta>& registerMapRevC();

} // namespace Qvr4120
