#include "locomotion/LocomotionTypes.h"

#include "locomotion/InputManager.h"
#include "locomotion/MovementController.h"
#include "platform/core/Reflection.h"

namespace chimera {

void RegisterLocomotionTypes() {
  Reflect<MovementController>("MovementController")
      .Base<Component>()
      .Field<&MovementController::lastPosition>("lastPosition")
      .Field<&MovementController::m_XPos>("m_XPos")
      .Field<&MovementController::m_TargetPosition>("m_TargetPosition")
      .Field<&MovementController::m_MaxXPosition>("m_MaxXPosition")
      .Field<&MovementController::m_Speed>("m_Speed")
      .Field<&MovementController::m_AccelerationSpeed>("m_AccelerationSpeed")
      .Field<&MovementController::m_DecelerationSpeed>("m_DecelerationSpeed")
      .Field<&MovementController::levelWidth>("levelWidth")
      .Field<&MovementController::m_AutoMoveForward>("m_AutoMoveForward")
      .Field<&MovementController::m_ZPos>("m_ZPos")
      .Field<&MovementController::walkSpeed>("walkSpeed")
      .Field<&MovementController::pos>("pos")
      .Field<&MovementController::flag>("flag")
      .Method<&MovementController::SetDeltaPosition>("SetDeltaPosition")
      .Method<&MovementController::CancelMovement>("CancelMovement");
  Reflect<InputManager>("InputManager")
      .Base<Component>()
      .Field<&InputManager::m_InputSensitivity>("m_InputSensitivity")
      .Field<&InputManager::m_HasInput>("m_HasInput")
      .Field<&InputManager::m_InputPosition>("m_InputPosition")
      .Field<&InputManager::m_PreviousInputPosition>("m_PreviousInputPosition")
      .Field<&InputManager::movementController>("movementController");
}

}  // namespace chimera
