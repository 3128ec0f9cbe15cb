#pragma once
// A value inside an object found by its field path, the way the inspector names what it edits:
// "speed", "counts/2" (an entry of a list), "data/legCount" (a field of a record), and any mix.

#include <string>
#include <string_view>
#include <variant>

#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"

namespace chimera {

/// Where a field path leads: the value's address and how to handle it.
struct FieldSlot {
  void* address = nullptr;          ///< the value inside the object
  const ValueType* type = nullptr;  ///< its kind and operations
};

/// Follows path through the object's reflected fields; false with what is wrong.
bool FindFieldSlot(Object& object, std::string_view path, FieldSlot& slot, std::string& error);

/// One value the inspector can write; enumerations go by their integer value.
using EditValue = std::variant<bool, int, float, std::string, Vector2, Vector3, Color, Quaternion, LayerMask>;

/// Writes value into the slot; false with what is wrong when the kinds differ.
bool WriteSlot(const FieldSlot& slot, const EditValue& value, std::string& error);

}  // namespace chimera
