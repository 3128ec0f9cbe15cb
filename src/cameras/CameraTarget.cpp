/*
 * Awake caches the virtual camera of its own object, and Start then sets both targets to the
 * creature's transform; if either is missing, Start writes nothing.
 */
#include "cameras/CameraTarget.h"

#include "body/ReferenceBody.h"
#include "platform/core/GameObject.h"
#include "platform/vcam/VirtualCamera.h"

namespace chimera {

void CameraTarget::Awake() { virtualCamera = gameObject().GetComponent<VirtualCamera>(); }

void CameraTarget::Start() {
  ReferenceBody* body = ReferenceBody::instance.Get();
  VirtualCamera* camera = virtualCamera.Get();
  if (!body || !camera) return;
  camera->follow = &body->transform();
  camera->lookAt = &body->transform();
}

}  // namespace chimera
