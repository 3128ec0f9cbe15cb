/*
 * Follows a slash-separated path from an object down to one value, and writes a new value there.
 * FindFieldSlot moves a slot along step by step: by name through objects and records, by index
 * through lists. WriteSlot then stores through the address where the walk ended, after comparing
 * kinds. A slot is a bare address that owns nothing, so it must be used while the object and the
 * lists on its path are unchanged.
 */
#include "platform/inspector/FieldPath.h"

#include <charconv>

namespace chimera {

namespace {

// The field of a record or object named segment; address is the instance as the field expects it.
bool Enter(const TypeInfo& type, void* instance, std::string_view segment, FieldSlot& slot, std::string& error) {
  const FieldInfo* field = type.FindField(segment);
  if (!field) {
    error = type.name + " has no field \"" + std::string(segment) + "\"";
    return false;
  }
  slot.address = field->address(instance);
  slot.type = field->type();
  return true;
}

bool Index(FieldSlot& slot, std::string_view segment, std::string& error) {
  size_t index = 0;
  auto [end, code] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
  // The number must fill the whole segment: "2x" stops early and "-1" does not parse as an
  // unsigned value, so both are refused.
  if (code != std::errc() || end != segment.data() + segment.size()) {
    error = "\"" + std::string(segment) + "\" is not an index of a list";
    return false;
  }
  const size_t size = slot.type->size(slot.address);
  if (index >= size) {
    error = "index " + std::to_string(index) + " is past the end of a list of " + std::to_string(size);
    return false;
  }
  // The address moves first, because at() belongs to the list's type and the next line replaces
  // that with the element's type.
  slot.address = slot.type->at(slot.address, index);
  slot.type = slot.type->element();
  return true;
}

// T must be the C++ type stored for kind; the cast below cannot check it. Nothing is converted, so
// an int offered to a Float field is refused.
template <class T>
bool Assign(const FieldSlot& slot, const T& value, ValueKind kind, std::string& error) {
  if (slot.type->kind != kind) {
    error = "the field is of kind " + slot.type->describe();
    return false;
  }
  *static_cast<T*>(slot.address) = value;
  return true;
}

}  // namespace

bool FindFieldSlot(Object& object, std::string_view path, FieldSlot& slot, std::string& error) {
  slot = {};
  size_t start = 0;
  bool first = true;
  // The <= lets an ending slash be seen: in "counts/" start becomes 7, the path's length, and the
  // empty segment is reported. An empty path fails the same way.
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view segment =
        path.substr(start, slash == std::string_view::npos ? path.size() - start : slash - start);
    if (segment.empty()) {
      error = "the field path \"" + std::string(path) + "\" has an empty step";
      return false;
    }
    if (first) {
      // Object fields take the object as an Object*; records take themselves.
      if (!Enter(object.Type(), static_cast<void*>(&object), segment, slot, error)) return false;
      first = false;
    } else if (slot.type->kind == ValueKind::List) {
      // For "counts/2" the first round put the slot on the list, and this one moves it to the
      // third entry.
      if (!Index(slot, segment, error)) return false;
    } else if (slot.type->kind == ValueKind::Record) {
      if (!Enter(*slot.type->record(), slot.address, segment, slot, error)) return false;
    } else {
      error = "a value of kind " + slot.type->describe() + " has nothing named \"" + std::string(segment) + "\" inside";
      return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

bool WriteSlot(const FieldSlot& slot, const EditValue& value, std::string& error) {
  if (!slot.address || !slot.type) {
    error = "no field to write";
    return false;
  }
  return std::visit(
      [&](const auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        // Picks the branch at compile time from the variant's type. The last else takes whatever
        // is left, now LayerMask, so a type added to EditValue needs a branch of its own before
        // it.
        if constexpr (std::is_same_v<T, bool>)
          return Assign(slot, v, ValueKind::Bool, error);
        else if constexpr (std::is_same_v<T, int>) {
          // Enumerations arrive as int too, so they are told apart by the slot's kind, and a
          // number without a name is refused.
          if (slot.type->kind == ValueKind::Enum) {
            const EnumInfo* names = slot.type->enumeration();
            if (!names->NameOf(v)) {
              error = std::to_string(v) + " is not a value of " + names->name;
              return false;
            }
            *static_cast<int*>(slot.address) = v;  // reflected enumerations are int-sized
            return true;
          }
          return Assign(slot, v, ValueKind::Int, error);
        } else if constexpr (std::is_same_v<T, float>)
          return Assign(slot, v, ValueKind::Float, error);
        else if constexpr (std::is_same_v<T, std::string>)
          return Assign(slot, v, ValueKind::String, error);
        else if constexpr (std::is_same_v<T, Vector2>)
          return Assign(slot, v, ValueKind::Vector2, error);
        else if constexpr (std::is_same_v<T, Vector3>)
          return Assign(slot, v, ValueKind::Vector3, error);
        else if constexpr (std::is_same_v<T, Color>)
          return Assign(slot, v, ValueKind::Color, error);
        else if constexpr (std::is_same_v<T, Quaternion>)
          return Assign(slot, v, ValueKind::Quaternion, error);
        else
          return Assign(slot, v, ValueKind::LayerMask, error);
      },
      value);
}

}  // namespace chimera
