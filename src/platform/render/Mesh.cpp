/*
 * Hands out mesh identities from one process-wide counter, starting at 1.
 */
#include "platform/render/Mesh.h"

namespace chimera {

uint64_t MeshIdentity::Next() {
  static uint64_t next = 0;
  return ++next;
}

}  // namespace chimera
