/*
 * Turns reflected values into the JSON shapes that the reader accepts. Write switches on the kind,
 * recurses into lists and records with an extended place, and hands object references to the
 * namer_ callback for their text. Colours and rotations take a shorter form only where it gives
 * back exactly the same value. What cannot be expressed is added to problems_ while some JSON is
 * still returned, so a caller has to look at the problems and not at the result to know whether
 * writing worked.
 */
#include "platform/io/ValueWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/core/Event.h"
#include "platform/core/LayerMask.h"
#include "platform/io/ContentFormat.h"

namespace chimera::io {

using Json = nlohmann::ordered_json;

namespace {

// The float the reader gets from the number written with this many significant digits. A
// negative zero becomes zero: an angle of -0 is the same turn.
float Rounded(float value, int digits) {
  char text[32];
  // One byte is held back because to_chars writes no terminator and strtod needs one. Nine digits
  // with sign, point and exponent fit easily.
  auto result = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, digits);
  *result.ptr = '\0';
  // Parsing to a double and then narrowing are the same two steps a number takes when it is read,
  // so the rounding falls the same way.
  return static_cast<float>(std::strtod(text, nullptr)) + 0.0f;
}

// Tries ever more digits, the same count for all three angles, and takes the first triple whose
// rotation is identical to the target. An angle of 44.999996 is tried as 40, then as 45, and 45 is
// kept only if it gives the very same quaternion. Nine digits identify any float, so going further
// would add nothing. On false, out is untouched.
bool SearchEuler(const Quaternion& target, const Vector3& euler, Vector3& out) {
  for (int digits = 1; digits <= 9; ++digits) {
    Vector3 candidate{Rounded(euler.x, digits), Rounded(euler.y, digits), Rounded(euler.z, digits)};
    if (Quaternion::Euler(candidate).Identical(target)) {
      out = candidate;
      return true;
    }
  }
  return false;
}

// Every float fits a double exactly, so narrowing on reading gives the same float back.
Json Numbers(std::initializer_list<float> values) {
  Json array = Json::array();
  for (float v : values) array.push_back(static_cast<double>(v));
  return array;
}

bool Finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// A channel that "#rrggbb" gives exactly, as Color::FromHex computes it.
bool HexChannel(float channel, unsigned& byte) {
  // The byte counts only if dividing it by 255 gives the channel again. A channel of 1 gives 255
  // and passes; 0.5 rounds to 128, which gives about 0.502, and is refused.
  long value = std::lround(channel * 255.0f);
  if (value < 0 || value > 255 || static_cast<float>(value) / 255.0f != channel) return false;
  byte = static_cast<unsigned>(value);
  return true;
}

// Hex is used only if all four channels are exact; a single inexact one turns the whole colour
// into a list of numbers.
Json WriteColor(const Color& color) {
  unsigned bytes[4];
  if (HexChannel(color.r, bytes[0]) && HexChannel(color.g, bytes[1]) && HexChannel(color.b, bytes[2]) &&
      HexChannel(color.a, bytes[3])) {
    // Room for '#' and eight digits. No terminator is needed, as the string is built with its
    // length.
    char text[10];
    // An alpha of exactly 1 is left out: {1, 0, 0, 1} becomes "#ff0000".
    int count = color.a == 1.0f ? 3 : 4;
    text[0] = '#';
    for (int i = 0; i < count; ++i) {
      static const char digits[] = "0123456789abcdef";
      // The high four bits come first: 171 is 10 * 16 + 11 and gives "ab".
      text[1 + i * 2] = digits[bytes[i] >> 4];
      text[2 + i * 2] = digits[bytes[i] & 15];
    }
    return std::string(text, static_cast<size_t>(1 + count * 2));
  }
  if (color.a == 1.0f) return Numbers({color.r, color.g, color.b});
  return Numbers({color.r, color.g, color.b, color.a});
}

}  // namespace

// Remembered angles come first, so a rotation that was read keeps the angles its file had. The
// memory may be null, and then the angles are always computed from the rotation.
Vector3 EulerForWriting(const Quaternion& rotation, const EulerMemory* eulers) {
  Vector3 euler;
  if (eulers && eulers->Recall(rotation, euler)) return euler;
  // A rotation made in code: the fewest digits if some give it back exactly, otherwise every
  // digit. Once read back, the memory keeps the text as it was written.
  euler = rotation.EulerAngles() + Vector3::Zero();
  Vector3 shortest;
  return SearchEuler(rotation, euler, shortest) ? shortest : euler;
}

Json ValueWriter::Write(const ValueType& type, const void* value, const Place& place) const {
  // Files hold finite numbers only; the reader refuses the others.
  auto check = [&](std::initializer_list<float> values) {
    // Reports once per value, however many of its parts are bad, and does not stop the writing.
    if (!Finite(values)) problems_.Add(place, "is not a finite number");
  };
  switch (type.kind) {
    case ValueKind::Bool:
      return *static_cast<const bool*>(value);
    case ValueKind::Int:
      return *static_cast<const int*>(value);
    case ValueKind::Float: {
      float v = *static_cast<const float*>(value);
      check({v});
      return static_cast<double>(v);
    }
    case ValueKind::String:
      return *static_cast<const std::string*>(value);
    case ValueKind::Vector2: {
      auto& v = *static_cast<const Vector2*>(value);
      check({v.x, v.y});
      return Numbers({v.x, v.y});
    }
    case ValueKind::Vector3: {
      auto& v = *static_cast<const Vector3*>(value);
      check({v.x, v.y, v.z});
      return Numbers({v.x, v.y, v.z});
    }
    case ValueKind::Color: {
      auto& c = *static_cast<const Color*>(value);
      check({c.r, c.g, c.b, c.a});
      return WriteColor(c);
    }
    case ValueKind::Quaternion: {
      auto& q = *static_cast<const Quaternion*>(value);
      check({q.x, q.y, q.z, q.w});
      Vector3 euler = EulerForWriting(q, eulers_);
      return Numbers({euler.x, euler.y, euler.z});
    }
    case ValueKind::Enum: {
      int number = 0;
      std::memcpy(&number, value, sizeof number);
      const EnumInfo& info = *type.enumeration();
      // A number without a name is still returned to fill the place, but the reader takes only
      // names here, hence the problem.
      if (const std::string* name = info.NameOf(number)) return *name;
      problems_.Add(place, std::to_string(number) + " is not a named value of " + info.name);
      return number;
    }
    case ValueKind::LayerMask: {
      Json layers = Json::array();
      uint32_t mask = static_cast<const LayerMask*>(value)->value;
      // Going up through the bits makes the text depend on the mask alone: 9 gives [0, 3] and an
      // empty mask gives an empty list.
      for (int layer = 0; layer < 32; ++layer) {
        if (mask & (1u << layer)) layers.push_back(layer);
      }
      return layers;
    }
    case ValueKind::List: {
      Json list = Json::array();
      const ValueType& element = *type.element();
      // The element accessor takes a mutable pointer; the list is only read through it.
      void* mutableList = const_cast<void*>(value);
      size_t count = type.size(value);
      for (size_t i = 0; i < count; ++i)
        list.push_back(Write(element, type.at(mutableList, i), place.At("[" + std::to_string(i) + "]")));
      return list;
    }
    case ValueKind::Record:
      return WriteFields(*type.record(), value, place);
    case ValueKind::Reference:
      // The declared type goes along because the reader converts whatever the text names to that
      // type.
      return namer_(static_cast<const RefBase*>(value)->GetObject(), *type.referenced(), place);
    case ValueKind::EventList:
      return WriteEventList(*static_cast<const EventList*>(value), type.eventHasArgument, place);
  }
  return nullptr;
}

// Writes each field it visits, without comparing it to a default. The ordered JSON object keeps
// the order of the visits, and a field goes under its main name.
Json ValueWriter::WriteFields(const TypeInfo& type, const void* instance, const Place& place) const {
  Json fields = Json::object();
  type.ForEachField([&](const FieldInfo& field) {
    fields[field.name] = Write(*field.type(), field.address(const_cast<void*>(instance)), place.At(field.name));
  });
  return fields;
}

Json ValueWriter::WriteEventList(const EventList& list, bool hasArgument, const Place& place) const {
  Json entries = Json::array();
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const EventEntry& entry = list.entries[i];
    const Place at = place.At("[" + std::to_string(i) + "]");
    const Object* target = entry.target.Get();
    Json json = Json::object();
    // The empty object keeps the entries after it at their own indexes.
    if (!target) {
      problems_.Add(at.At("target"), "the entry's target is gone");
      entries.push_back(json);
      continue;
    }
    // The call names the target's own type, which finds exactly this component when read.
    const TypeInfo& type = target->Type();
    json["target"] = namer_(target, type, at.At("target"));
    json["call"] = type.name + "." + entry.operation;
    const MethodInfo* method = type.FindMethod(entry.operation);
    // The method is null when the type lacks the operation, and the entry is then treated as
    // taking no object.
    bool takesObject = method && method->parameter == Argument::Kind::Object;
    const EventArgument& argument = entry.argument;
    switch (argument.mode) {
      case EventArgument::Mode::None:
        // Without "arg" an object parameter of an event with argument gets the invoker's.
        if (hasArgument && takesObject) json["arg"] = nullptr;
        break;
      case EventArgument::Mode::Dynamic:
        // A missing "arg" reads back as the invoker's object under exactly this condition, so
        // nothing is written when it holds.
        if (!(hasArgument && takesObject)) json["arg"] = nullptr;
        break;
      case EventArgument::Mode::Bool:
        json["arg"] = argument.boolValue;
        break;
      case EventArgument::Mode::Int:
        json["arg"] = argument.intValue;
        break;
      case EventArgument::Mode::Float:
        json["arg"] = static_cast<double>(argument.floatValue);
        break;
      case EventArgument::Mode::String:
        json["arg"] = argument.stringValue;
        break;
      case EventArgument::Mode::Object: {
        // Without a known method the argument is named as a plain Object, the type that accepts
        // whatever is found.
        json["arg"] =
            namer_(argument.objectValue.Get(), method ? io::ParameterTypeOf(*method) : TypeOf<Object>(), at.At("arg"));
        break;
      }
    }
    entries.push_back(std::move(json));
  }
  return entries;
}

}  // namespace chimera::io
