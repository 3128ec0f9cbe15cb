/*
 * Registers the two camera components with the reflection, tying each listed name to a member and
 * both types to Component. The mixer's warned_ flag is private run-time state and is not among the
 * registered fields.
 */
#include "cameras/CameraTypes.h"

#include "cameras/CameraMixerSizeBased.h"
#include "cameras/CameraTarget.h"
#include "platform/core/Reflection.h"

namespace chimera {

void RegisterCameraTypes() {
  Reflect<CameraMixerSizeBased>("CameraMixerSizeBased")
      .Base<Component>()
      .Field<&CameraMixerSizeBased::minSize>("minSize")
      .Field<&CameraMixerSizeBased::maxSize>("maxSize")
      .Field<&CameraMixerSizeBased::useObjectReference>("useObjectReference")
      .Field<&CameraMixerSizeBased::m_object>("m_object")
      .Field<&CameraMixerSizeBased::m_size>("m_size")
      .Field<&CameraMixerSizeBased::miximgCamera>("miximgCamera");
  Reflect<CameraTarget>("CameraTarget").Base<Component>().Field<&CameraTarget::virtualCamera>("virtualCamera");
}

}  // namespace chimera
