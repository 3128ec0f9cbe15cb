#pragma once
// Private to the file-format library: writing reflected values as JSON.

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Event.h"
#include "platform/io/ContentProblems.h"

namespace chimera::io {

/// Names a reference's target in the file being written ("#id", an asset path, or null), for a
/// field that refers to the given type; reports what cannot be named.
using ReferenceNamer = std::function<nlohmann::ordered_json(const Object* target, const TypeInfo& referenced, const Place& place)>;

/// Writes values by their reflected kind in the form the reader takes back.
class ValueWriter {
 public:
  ValueWriter(ReferenceNamer namer, ProblemList& problems) : namer_(std::move(namer)), problems_(problems) {}

  nlohmann::ordered_json Write(const ValueType& type, const void* value, const Place& place) const;
  /// Every field of the type, in declaration order (base fields first).
  nlohmann::ordered_json WriteFields(const TypeInfo& type, const void* instance, const Place& place) const;

 private:
  nlohmann::ordered_json WriteEventList(const EventList& list, bool hasArgument, const Place& place) const;

  ReferenceNamer namer_;
  ProblemList& problems_;
};

/// The Euler angles, with as few digits as reproduce the rotation exactly when read back, so
/// that a written rotation is written the same way again.
Vector3 EulerForWriting(const Quaternion& rotation);

}  // namespace chimera::io
