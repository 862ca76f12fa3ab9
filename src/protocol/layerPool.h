#pragma once

#include "layerInterface.h"

#include <cstddef>

// Each layer keeps its instances in a fixed static pool. An instance record has
// an `initialised` flag (clear = free) and its `LayerInterface` as `iface`, whose
// address is the handle given out. Handles are checked against the pool, so a
// stale or foreign handle is refused like a null one.

template <typename Instance, std::size_t Count>
Instance* layerInstanceFromHandle(Instance (&pool)[Count], LayerHandle handle)
{
    if (!handle)
        return nullptr;
    for (Instance& instance : pool) {
        if (&instance.iface == handle)
            return instance.initialised ? &instance : nullptr;
    }
    return nullptr;
}

template <typename Instance, std::size_t Count>
Instance* freeLayerInstance(Instance (&pool)[Count])
{
    for (Instance& instance : pool) {
        if (!instance.initialised)
            return &instance;
    }
    return nullptr;
}
