/*
 * Turns parsed JSON into the memory of reflected fields, choosing the conversion by each value's
 * kind. Read is the centre: lists call it for each element, records go through ReadFields, which
 * calls it for each key, and event entries call it for their arguments. References take two steps:
 * the finder names an object, then ConvertReference picks what the field can hold. Problems go to
 * one shared list with the place they occurred, and reading carries on past a bad element, key or
 * entry, so one pass reports as many as it can. A false result therefore means that something was
 * reported, not that nothing was written.
 */
#include "platform/io/ValueReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/io/ContentFormat.h"

namespace chimera::io {

using Json = nlohmann::ordered_json;

// Lists and objects are only named, so a large value can't swell the message; anything else is
// shown as compact JSON, as in "expected an integer, got 1.5". The replace handler matters because
// dump would otherwise throw on a string that is not valid UTF-8.
std::string ExpectedMessage(const std::string& expected, const Json& json) {
  std::string shown = json.is_array()    ? "a list"
                      : json.is_object() ? "an object"
                                         : json.dump(-1, ' ', false, Json::error_handler_t::replace);
  return "expected " + expected + ", got " + shown;
}

// Object and GameObject are matched by identity and components by IsA, so a field of a base type
// accepts a derived component. The error is written only when the result is null, and it is left
// to the caller to report, since no place is known here.
Object* ConvertReference(Object& found, const TypeInfo& type, std::string& error) {
  if (&type == &TypeOf<Object>()) return &found;
  if (auto* object = dynamic_cast<GameObject*>(&found)) {
    if (&type == &TypeOf<GameObject>()) return object;
    if (type.IsA(TypeOf<Component>())) {
      // The node counts as the object's first component, so a Transform field gets the node.
      // Looked at in place: nearly every reference of a load comes through here.
      if (object->transform().Type().IsA(type)) return &object->transform();
      // The first match in component order wins, so with two components of one type a reference
      // leads to the earlier one.
      for (const auto& component : object->components()) {
        if (component->Type().IsA(type)) return component.get();
      }
      error = object->Path() + " has no " + type.name;
      return nullptr;
    }
    error = "expected a " + type.name + " asset, not the object " + object->Path();
    return nullptr;
  }
  // What is left is not a game object, so it must itself be of the wanted type; there is nothing
  // inside it to search.
  if (found.Type().IsA(type)) return &found;
  auto* asset = dynamic_cast<Asset*>(&found);
  error = (asset ? asset->path : found.DisplayName()) + " is a " + found.Type().name + ", not a " + type.name;
  return nullptr;
}

bool ValueReader::Fail(const FieldPlace& place, const std::string& what) {
  problems_.Add(place, what);
  return false;
}

bool ValueReader::Expected(const FieldPlace& place, const std::string& expected, const Json& json) {
  return Fail(place, ExpectedMessage(expected, json));
}

// The size check comes first because it also bounds the writes to out, which must have room for
// most floats. On failure out may be partly filled, so callers read into a local array and copy it
// only on success.
bool ValueReader::ReadNumbers(const Json& json, float* out, size_t least, size_t most, const FieldPlace& place,
                              const char* expected) {
  if (!json.is_array() || json.size() < least || json.size() > most) return Expected(place, expected, json);
  // A separate pass, so that a wrong kind anywhere is reported once for the whole list before any
  // number is converted. The range problem below is instead reported at the element's own index.
  for (size_t i = 0; i < json.size(); ++i) {
    if (!json[i].is_number()) return Expected(place, expected, json);
  }
  for (size_t i = 0; i < json.size(); ++i) {
    out[i] = json[i].get<float>();
    // A number past a float's range is one, just not one a float holds.
    if (!std::isfinite(out[i])) return Fail(FieldPlace(place, i), "the number " + json[i].dump() + " is out of range");
  }
  return true;
}

// The value must point to storage of exactly the type described, as each case casts it without a
// check. Single values are assigned only after they have passed their checks, so a refused one
// keeps what the field held before; lists, records and event lists may be left partly read.
bool ValueReader::Read(const ValueType& type, void* value, const Json& json, const FieldPlace& place) {
  switch (type.kind) {
    case ValueKind::Bool:
      if (!json.is_boolean()) return Expected(place, "true or false", json);
      *static_cast<bool*>(value) = json.get<bool>();
      return true;
    case ValueKind::Int: {
      if (!json.is_number_integer()) return Expected(place, "an integer", json);
      // The parser keeps non-negative integers as unsigned, and these need their own comparison:
      // 18446744073709551615 taken as int64_t would become -1 and seem to fit. A number such as
      // 3.0 never gets here, because it is stored as a float.
      bool fits = json.is_number_unsigned()
                      ? json.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                      : json.get<int64_t>() >= std::numeric_limits<int>::min() &&
                            json.get<int64_t>() <= std::numeric_limits<int>::max();
      if (!fits) return Fail(place, "the integer " + json.dump() + " is out of range");
      *static_cast<int*>(value) = json.get<int>();
      return true;
    }
    case ValueKind::Float: {
      // Integers are accepted too, so 2 and 2.0 both read as a float.
      if (!json.is_number()) return Expected(place, "a number", json);
      float number = json.get<float>();
      if (!std::isfinite(number)) return Fail(place, "the number " + json.dump() + " is out of range");
      *static_cast<float*>(value) = number;
      return true;
    }
    case ValueKind::String:
      if (!json.is_string()) return Expected(place, "a string", json);
      *static_cast<std::string*>(value) = json.get_ref<const std::string&>();
      return true;
    case ValueKind::Vector2: {
      float v[2];
      if (!ReadNumbers(json, v, 2, 2, place, "[x, y]")) return false;
      *static_cast<Vector2*>(value) = {v[0], v[1]};
      return true;
    }
    case ValueKind::Vector3: {
      float v[3];
      if (!ReadNumbers(json, v, 3, 3, place, "[x, y, z]")) return false;
      *static_cast<Vector3*>(value) = {v[0], v[1], v[2]};
      return true;
    }
    case ValueKind::Color: {
      // Alpha starts at 1, so a list of three numbers gives an opaque colour: [1, 0, 0] becomes 1,
      // 0, 0, 1.
      float v[4] = {0, 0, 0, 1};
      Color hex;
      // A string that is not a hex colour falls through to ReadNumbers, which refuses it for not
      // being a list and names all the accepted forms.
      if (json.is_string() && Color::FromHex(json.get_ref<const std::string&>(), hex)) {
        *static_cast<Color*>(value) = hex;
        return true;
      }
      if (!ReadNumbers(json, v, 3, 4, place, "[r, g, b] or [r, g, b, a] or \"#rrggbb\" or \"#rrggbbaa\"")) return false;
      *static_cast<Color*>(value) = {v[0], v[1], v[2], v[3]};
      return true;
    }
    case ValueKind::Quaternion: {
      float v[3];
      if (!ReadNumbers(json, v, 3, 3, place, "Euler angles in degrees [x, y, z]")) return false;
      Quaternion rotation = Quaternion::Euler(v[0], v[1], v[2]);
      // The same rotation can come from different angles, so the angles read are noted beside the
      // quaternion they gave; the writer can then return them instead of deriving others.
      eulers_.Remember(rotation, {v[0], v[1], v[2]});
      *static_cast<Quaternion*>(value) = rotation;
      return true;
    }
    case ValueKind::Enum: {
      const EnumInfo& info = *type.enumeration();
      int number = 0;
      if (!json.is_string()) return Expected(place, "the name of a " + info.name + " value", json);
      if (!info.ValueOf(json.get_ref<const std::string&>(), number)) {
        // The names are gathered only for the message, so that whoever edits the file sees every
        // valid choice.
        std::string names;
        for (auto& [name, v] : info.values) names += (names.empty() ? "" : ", ") + name;
        return Fail(place, "\"" + json.get_ref<const std::string&>() + "\" is not a value of " + info.name + " (" +
                               names + ")");
      }
      std::memcpy(value, &number, sizeof number);  // reflected enumerations are int-sized
      return true;
    }
    case ValueKind::LayerMask: {
      // Bits are collected in a local mask, so a bad layer leaves the field untouched. The list
      // [0, 3] sets bits 0 and 3, the value 1 + 8 = 9, and naming a layer twice changes nothing.
      LayerMask mask;
      if (!json.is_array()) return Expected(place, "a list of layer numbers", json);
      for (const Json& layer : json) {
        if (!layer.is_number_integer() || layer.get<int64_t>() < 0 || layer.get<int64_t>() > 31) {
          return Expected(place, "layer numbers from 0 to 31", layer);
        }
        // The shift is on an unsigned 1 because layer 31 uses the top bit.
        mask.value |= 1u << layer.get<int>();
      }
      *static_cast<LayerMask*>(value) = mask;
      return true;
    }
    case ValueKind::List: {
      if (!json.is_array()) return Expected(place, "a list", json);
      const ValueType& element = *type.element();
      // Resizing comes first because the elements are read in place, at addresses inside the list.
      // The list takes the length of the JSON even if some elements then fail.
      type.resize(value, json.size());
      bool ok = true;
      for (size_t i = 0; i < json.size(); ++i) {
        // Read stands before ok on purpose: the other way round, && would skip all elements after
        // the first bad one and their problems would go unreported.
        ok = Read(element, type.at(value, i), json[i], FieldPlace(place, i)) && ok;
      }
      return ok;
    }
    case ValueKind::Record: {
      const TypeInfo& record = *type.record();
      if (!ReadFields(record, value, json, place)) return false;
      // The record's own check runs only once all given fields have read well, so it doesn't judge
      // half-read values. It returns an empty text when the record is sound.
      if (!record.check) return true;
      const std::string problem = record.check(value);
      return problem.empty() || Fail(place, problem);
    }
    case ValueKind::Reference:
      return ReadReference(*type.referenced(), *static_cast<RefBase*>(value), json, place);
    case ValueKind::EventList:
      return ReadEventList(type.eventHasArgument, *static_cast<EventList*>(value), json, place);
  }
  // Reached only by a kind that has no case above, so a new ValueKind needs a case here before
  // files can use it.
  return Fail(place, "a value of this kind cannot be read");
}

// The loop follows the keys of the JSON, not the fields of the type, so a field the file leaves
// out keeps the value it already has. An unknown key is a problem but doesn't stop the others from
// being read.
bool ValueReader::ReadFields(const TypeInfo& type, void* instance, const Json& object, const FieldPlace& place,
                             const std::vector<std::string_view>& reserved) {
  if (!object.is_object()) return Expected(place, "an object with the fields of " + type.name, object);
  bool ok = true;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    // Reserved keys are passed over before the lookup, so they are neither read nor reported as
    // unknown; the caller deals with them.
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    const FieldInfo* field = type.FindField(key);
    if (!field) {
      ok = Fail(FieldPlace(place, key), type.name + " has no field \"" + key + "\"");
      continue;
    }
    ok = Read(*field->type(), field->address(instance), it.value(), FieldPlace(place, key)) && ok;
  }
  return ok;
}

// A null clears the reference and is a valid value. In every failing case the reference keeps its
// earlier target.
bool ValueReader::ReadReference(const TypeInfo& referenced, RefBase& ref, const Json& json, const FieldPlace& place) {
  if (json.is_null()) {
    ref.Reset();
    return true;
  }
  if (!json.is_string()) return Expected(place, "null, \"#id\" or an asset path", json);
  Object* found = references_.Find(json.get_ref<const std::string&>(), place);
  // The finder has already reported why it found nothing, so adding a problem here would report it
  // twice.
  if (!found) return false;
  std::string error;
  Object* target = ConvertReference(*found, referenced, error);
  if (!target) return Fail(place, error);
  ref.Set(target);
  return true;
}

// The old entries are dropped first, so the file's list replaces them rather than adding to them.
bool ValueReader::ReadEventList(bool hasArgument, EventList& list, const Json& json, const FieldPlace& place) {
  if (!json.is_array()) return Expected(place, "a list of {\"target\", \"call\", \"arg\"} entries", json);
  list.entries.clear();
  bool ok = true;
  for (size_t i = 0; i < json.size(); ++i) {
    EventEntry entry;
    ok = ReadEventEntry(hasArgument, entry, json[i], FieldPlace(place, i)) && ok;
    // A failed entry is kept as well, so entries stay at the same index as in the file.
    list.entries.push_back(std::move(entry));
  }
  // Entries that failed to read carry a placeholder argument of the right kind, so Check reports
  // only what is still wrong.
  for (const std::string& problem : list.Check()) ok = Fail(place, problem);
  return ok;
}

// Resolves an entry in a fixed order: the call gives the type, the type decides which part of the
// target is meant, and that object's method decides how arg is read. A stray key is only noted,
// while a missing target or call ends the reading.
bool ValueReader::ReadEventEntry(bool hasArgument, EventEntry& entry, const Json& json, const FieldPlace& place) {
  if (!json.is_object()) return Expected(place, "{\"target\": ..., \"call\": \"Type.Operation\"}", json);
  bool ok = true;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
      ok = Fail(FieldPlace(place, it.key()), "an event entry has only target, call and arg");
  }
  auto target = json.find("target");
  auto call = json.find("call");
  if (target == json.end() || !target->is_string())
    return Expected(FieldPlace(place, "target"), "\"#id\" or an asset path", target == json.end() ? Json() : *target);
  if (call == json.end() || !call->is_string())
    return Expected(FieldPlace(place, "call"), "\"Type.Operation\"", call == json.end() ? Json() : *call);
  const std::string& text = call->get_ref<const std::string&>();
  size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
    return Expected(FieldPlace(place, "call"), "\"Type.Operation\"", *call);
  const TypeInfo* type = TypeRegistry::Find(std::string_view(text).substr(0, dot));
  if (!type) return Fail(FieldPlace(place, "call"), "unknown type \"" + text.substr(0, dot) + "\"");
  // Stored before the target is looked up, so an entry whose target fails still names its
  // operation when the list is checked.
  entry.operation = text.substr(dot + 1);

  const FieldPlace targetPlace(place, "target");
  Object* found = references_.Find(target->get_ref<const std::string&>(), targetPlace);
  if (!found) return false;
  std::string error;
  // "GameObject.SetActive" calls the object itself; any other type names a component or asset.
  Object* converted = ConvertReference(*found, *type, error);
  if (!converted) return Fail(targetPlace, error);
  entry.target = converted;

  // Looked up on the object's actual type, which may derive from the type the call names.
  const MethodInfo* method = converted->Type().FindMethod(entry.operation);
  auto arg = json.find("arg");
  if (!method) return ok;  // Check names the missing operation
  if (arg == json.end()) {
    // Leaving arg out gives a Dynamic argument only if the event carries one and the method takes
    // an object. That differs from writing null, which gives a fixed null reference.
    bool dynamic = hasArgument && method->parameter == Argument::Kind::Object;
    entry.argument = dynamic ? EventArgument::Dynamic() : EventArgument{};
    return ok;
  }
  const FieldPlace argPlace(place, "arg");
  // Each case sets an argument of the method's kind before reading into it, so the kind is right
  // even when the value is refused. For a method without a parameter the mere presence of arg is a
  // problem, even as null.
  switch (method->parameter) {
    case Argument::Kind::None:
      return Fail(argPlace, entry.operation + " takes no argument");
    case Argument::Kind::Bool:
      entry.argument = EventArgument::Bool(false);
      return Read(ValueTypeOf<bool>(), &entry.argument.boolValue, *arg, argPlace) && ok;
    case Argument::Kind::Int:
      entry.argument = EventArgument::Int(0);
      return Read(ValueTypeOf<int>(), &entry.argument.intValue, *arg, argPlace) && ok;
    case Argument::Kind::Float:
      entry.argument = EventArgument::Float(0);
      return Read(ValueTypeOf<float>(), &entry.argument.floatValue, *arg, argPlace) && ok;
    case Argument::Kind::String:
      entry.argument = EventArgument::String({});
      return Read(ValueTypeOf<std::string>(), &entry.argument.stringValue, *arg, argPlace) && ok;
    case Argument::Kind::Object:
      entry.argument = EventArgument::Of(nullptr);
      return ReadReference(ParameterTypeOf(*method), entry.argument.objectValue, *arg, argPlace) && ok;
  }
  return ok;
}

}  // namespace chimera::io
