#include "platform/render/RenderTypes.h"

#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"

namespace chimera {

void RegisterRenderTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  Reflect<Camera>("Camera")
      .Base<Component>()
      .Field<&Camera::fieldOfView>("fieldOfView")
      .Field<&Camera::nearClipPlane>("nearClipPlane")
      .Field<&Camera::farClipPlane>("farClipPlane")
      .Field<&Camera::backgroundColor>("backgroundColor");
}

}  // namespace chimera
