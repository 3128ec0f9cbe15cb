#pragma once
// Private to the file-format library: writing reflected values as JSON.

#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Event.h"
#include "platform/io/ContentProblems.h"
#include "platform/io/EulerMemory.h"

namespace chimera::io {

/// Names a reference's target in the file being written ("#id", an asset path, or null), for a
/// field that refers to the given type; reports what cannot be named.
using ReferenceNamer =
    std::function<nlohmann::ordered_json(const Object* target, const TypeInfo& referenced, const Place& place)>;

/// Writes values by their reflected kind in the form the reader takes back.
class ValueWriter {
 public:
  /// Rotations are written as the angles eulers recalls for them, if any (eulers may be null).
  ValueWriter(ReferenceNamer namer, ProblemList& problems, const EulerMemory* eulers)
      : namer_(std::move(namer)), problems_(problems), eulers_(eulers) {}

  /// The value (of the given type) as JSON; problems for what the reader would refuse.
  nlohmann::ordered_json Write(const ValueType& type, const void* value, const Place& place) const;
  /// Every field of the type, in declaration order (base fields first).
  nlohmann::ordered_json WriteFields(const TypeInfo& type, const void* instance, const Place& place) const;

 private:
  nlohmann::ordered_json WriteEventList(const EventList& list, bool hasArgument, const Place& place) const;

  ReferenceNamer namer_;
  ProblemList& problems_;
  const EulerMemory* eulers_;
};

/// The Euler angles to write for a rotation: those it was read from, else the fewest digits
/// that give it back exactly, else its angles in full.
Vector3 EulerForWriting(const Quaternion& rotation, const EulerMemory* eulers);

}  // namespace chimera::io
