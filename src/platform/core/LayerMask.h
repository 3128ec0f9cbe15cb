/*
 * Packs a set of layers into 32 bits and describes that type to the reflection system, with shared
 * helpers for copying and comparing.
 */
#pragma once

#include <cstdint>

#include "platform/core/Reflection.h"

namespace chimera {

/// One bit per layer (0 to 31).
struct LayerMask {
  uint32_t value = 0;

  static LayerMask Everything() { return {0xFFFFFFFFu}; }
  static LayerMask Of(int layer) { return {1u << layer}; }
  // The range test comes first because shifting by a negative amount or by 32 and more is
  // undefined.
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0; }
  bool operator==(const LayerMask&) const = default;
};

template <>
struct ValueTraits<LayerMask> {
  static ValueType Make() {
    return {ValueKind::LayerMask, [] { return std::string("layer mask"); }, reflection_detail::CopyValue<LayerMask>,
            reflection_detail::EqualValue<LayerMask>};
  }
};

}  // namespace chimera
