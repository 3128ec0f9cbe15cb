#pragma once
// Private to the file-format library: reading JSON values into reflected fields.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Event.h"
#include "platform/io/ContentProblems.h"
#include "platform/io/EulerMemory.h"

namespace chimera::io {

/// Finds what a reference text names while a file's values are read.
class ReferenceFinder {
 public:
  virtual ~ReferenceFinder() = default;
  /// The object ("#id", "#id/Child") or asset (a path) the text names, not yet converted for
  /// the field; null with the problem reported.
  virtual Object* Find(const std::string& text, const FieldPlace& place) = 0;
};

/// "expected <what>, got <the value>", the wording of every value of the wrong kind.
std::string ExpectedMessage(const std::string& expected, const nlohmann::ordered_json& json);

/// What a found object gives a field that refers to type: the object or its node, its first
/// component of the type, or the asset itself; null with what is wrong in error.
Object* ConvertReference(Object& found, const TypeInfo& type, std::string& error);

/// Reads values by their reflected kind, reporting every problem it meets.
class ValueReader {
 public:
  /// Rotations read are noted in eulers, so that they can be written back as they were.
  ValueReader(ReferenceFinder& references, ProblemList& problems, EulerMemory& eulers)
      : references_(references), problems_(problems), eulers_(eulers) {}

  /// Reads json into the value (of the given type); false with problems.
  bool Read(const ValueType& type, void* value, const nlohmann::ordered_json& json, const FieldPlace& place);
  /// Reads every key of an object into the field of that name (an alias too), except the
  /// reserved keys; instance is an Object* for object types and the record itself for records.
  bool ReadFields(const TypeInfo& type, void* instance, const nlohmann::ordered_json& object, const FieldPlace& place,
                  const std::vector<std::string_view>& reserved = {});

 private:
  bool Fail(const FieldPlace& place, const std::string& what);
  bool Expected(const FieldPlace& place, const std::string& expected, const nlohmann::ordered_json& json);
  /// A list of least to most finite numbers; false with the problem reported at place.
  bool ReadNumbers(const nlohmann::ordered_json& json, float* out, size_t least, size_t most, const FieldPlace& place,
                   const char* expected);
  bool ReadReference(const TypeInfo& referenced, RefBase& ref, const nlohmann::ordered_json& json,
                     const FieldPlace& place);
  bool ReadEventList(bool hasArgument, EventList& list, const nlohmann::ordered_json& json, const FieldPlace& place);
  bool ReadEventEntry(bool hasArgument, EventEntry& entry, const nlohmann::ordered_json& json, const FieldPlace& place);

  ReferenceFinder& references_;
  ProblemList& problems_;
  EulerMemory& eulers_;
};

}  // namespace chimera::io
