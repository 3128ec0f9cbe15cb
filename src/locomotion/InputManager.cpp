/*
 * Measures how far the held pointer moved since the last frame and passes it to the movement as a
 * steering change, or cancels the steering once the pointer is up.
 */
#include "locomotion/InputManager.h"

#include "locomotion/MovementController.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace chimera {

void InputManager::Awake() { movementController = gameObject().GetComponent<MovementController>(); }

void InputManager::Update() {
  if (!movementController) return;
  const Input& input = engine().Get<Input>();
  if (input.GetPointer()) {
    m_InputPosition = input.pointerScreenPoint();
    // The first held frame measures from itself, so a new press gives a change of 0 instead of a
    // jump.
    if (!m_HasInput) m_PreviousInputPosition = m_InputPosition;
    m_HasInput = true;
    const Screen* screen = engine().FindService<Screen>();
    float width = screen && screen->width > 0 ? static_cast<float>(screen->width) : 1.0f;
    // On a screen 1080 pixels wide, a 108 pixel drag at sensitivity 1.5 gives 0.1 * 1.5 = 0.15 of
    // the track width.
    movementController->SetDeltaPosition((m_InputPosition.x - m_PreviousInputPosition.x) / width * m_InputSensitivity);
  } else {
    m_HasInput = false;
    movementController->CancelMovement();
  }
  m_PreviousInputPosition = input.pointerScreenPoint();
}

}  // namespace chimera
