/*
 * Remembers the Euler angles that gave a rotation, keyed by the raw bits of its four floats, so
 * Recall finds a bit-identical rotation only.
 */
#include "platform/io/EulerMemory.h"

#include <cstring>

namespace chimera::io {

std::array<uint32_t, 4> EulerMemory::Key(const Quaternion& rotation) {
  std::array<uint32_t, 4> key;
  const float parts[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
  // As bits, 0 and -0 are different keys, and even a NaN has a fixed order in the map.
  std::memcpy(key.data(), parts, sizeof parts);
  return key;
}

void EulerMemory::Remember(const Quaternion& rotation, const Vector3& euler) { angles_.emplace(Key(rotation), euler); }

bool EulerMemory::Recall(const Quaternion& rotation, Vector3& euler) const {
  auto it = angles_.find(Key(rotation));
  if (it == angles_.end()) return false;
  euler = it->second;
  return true;
}

}  // namespace chimera::io
