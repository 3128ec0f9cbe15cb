/*
 * Gives the reflection the editable fields of the virtual cameras, the brain and the free-fly
 * controller, plus the methods that scenes and event lists call by name; a static flag makes every
 * call after the first return at once.
 */
#include "platform/vcam/VcamTypes.h"

#include "platform/core/Reflection.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/FreeFlyCamera.h"
#include "platform/vcam/MixingCamera.h"

namespace chimera {

void RegisterVcamTypes() {
  static bool done = false;
  if (done) return;
  // Set before the descriptions run, so a call made during them returns too.
  done = true;
  Reflect<VirtualCamera>("VirtualCamera")
      .Base<Component>()
      .Field<&VirtualCamera::priority>("priority")
      .Field<&VirtualCamera::follow>("follow")
      .Field<&VirtualCamera::lookAt>("lookAt")
      .Field<&VirtualCamera::followOffset>("followOffset")
      .Field<&VirtualCamera::lookAtOffset>("lookAtOffset")
      .Field<&VirtualCamera::damping>("damping")
      .Field<&VirtualCamera::fieldOfView>("fieldOfView")
      .Field<&VirtualCamera::shakeGain>("shakeGain")
      .Method<&VirtualCamera::Hold>("Hold");
  // Lists just its own field; priority, fieldOfView and the others are described on its base
  // above.
  Reflect<MixingCamera>("MixingCamera").Base<VirtualCamera>().Field<&MixingCamera::weights>("weights");
  // Blend, shake and push progress is run-time state and stays undescribed.
  Reflect<CameraBrain>("CameraBrain")
      .Base<Component>()
      .Field<&CameraBrain::defaultBlend>("defaultBlend")
      .Field<&CameraBrain::shakeTime>("shakeTime")
      .Field<&CameraBrain::pushTime>("pushTime")
      .Method<&CameraBrain::Shake>("Shake")
      .Method<&CameraBrain::Push>("Push");
  Reflect<FreeFlyCamera>("FreeFlyCamera")
      .Base<Component>()
      .Field<&FreeFlyCamera::isOn>("isOn")
      .Field<&FreeFlyCamera::moveSpeed>("moveSpeed")
      .Field<&FreeFlyCamera::lookSpeed>("lookSpeed");
}

}  // namespace chimera
