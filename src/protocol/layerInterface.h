#pragma once

#include <cstdint>

// Operations record through which protocol layers reach each other. A layer's
// handle is the address of its record; every operation takes it first.
struct LayerInterface;
using LayerHandle = LayerInterface*;

struct LayerInterface {
    bool (*encode)(LayerHandle self, const uint8_t* data, uint32_t length);  // send downwards
    bool (*decode)(LayerHandle self, const uint8_t* data, uint32_t length);  // accept bytes from below
    int (*connectUpper)(LayerHandle self, LayerHandle upper);                // 0 = success
    bool (*remove)(LayerHandle self);                                        // frees the layer
};
