#pragma once
// Private to the file-format library: the Euler angles each rotation was read from.
//
// Euler angles and rotations do not map onto each other exactly in floats (least of all near
// a pitch of 90 degrees), so writing a rotation as the angles it was read from is the only way
// to write an unchanged file the same way twice.

#include <array>
#include <cstdint>
#include <map>

#include "platform/core/Math.h"

namespace chimera::io {

/// Rotations by their exact bits, with the angles that gave them.
class EulerMemory {
 public:
  /// Notes that these angles gave this rotation; the first angles noted for a rotation stay.
  void Remember(const Quaternion& rotation, const Vector3& euler);
  /// The angles a rotation was read from; false if no read gave it.
  bool Recall(const Quaternion& rotation, Vector3& euler) const;

 private:
  static std::array<uint32_t, 4> Key(const Quaternion& rotation);

  std::map<std::array<uint32_t, 4>, Vector3> angles_;
};

}  // namespace chimera::io
