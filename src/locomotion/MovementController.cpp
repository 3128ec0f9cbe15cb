/*
 * Moves the creature by its own stored coordinates: steering calls set a lateral target between
 * frames, and Update ramps the speed, advances x, eases z, then writes the position and turns the
 * node. Start must run before steering, since until then the half-width is 0 by default and the
 * clamp holds the target at 0.
 */
#include "locomotion/MovementController.h"

#include <algorithm>

#include "body/ReferenceBody.h"
#include "platform/core/Engine.h"
#include "platform/render/DebugDraw.h"

namespace chimera {

void MovementController::SetDeltaPosition(float normalizedDeltaPosition) {
  hasInput_ = true;
  // The doubled half-width is the full track: with a half-width of 3, a change of 0.25 moves the
  // target by 1.5, and the result stays within -3 to 3.
  m_TargetPosition = Mathf::Clamp(m_TargetPosition + normalizedDeltaPosition * (m_MaxXPosition + m_MaxXPosition),
                                  -m_MaxXPosition, m_MaxXPosition);
}

void MovementController::Accelerate(float deltaTime, float targetSpeed) {
  m_Speed = std::min(m_Speed + m_AccelerationSpeed * deltaTime, targetSpeed);
}

void MovementController::Decelerate(float deltaTime, float targetSpeed) {
  m_Speed = std::max(m_Speed - m_DecelerationSpeed * deltaTime, targetSpeed);
}

void MovementController::Start() {
  m_MaxXPosition = levelWidth * 0.5f;
  pos = transform().position();
  m_ZPos = pos.z;
  m_XPos = pos.x;
  flag = false;
}

void MovementController::Update() {
  const float dt = engine().time().deltaTime;
  bool ramp = true;
  if (!m_AutoMoveForward) {
    if (hasInput_ && !flag) {
      flag = true;
      if (ReferenceBody::instance) ReferenceBody::instance->Run();
    }
    if (!hasInput_ && flag) {
      flag = false;
      if (ReferenceBody::instance) ReferenceBody::instance->StopMovement();
    }
    // Without input the speed falls toward 0, and the ramp is skipped because it would pull the
    // speed back toward walkSpeed.
    if (!hasInput_) {
      m_Speed = std::max(m_Speed - m_DecelerationSpeed * dt, 0.0f);
      ramp = false;
    }
  }
  if (ramp) {
    if (walkSpeed < m_Speed)
      Decelerate(dt, walkSpeed);
    else if (walkSpeed > m_Speed)
      Accelerate(dt, walkSpeed);
  }
  const float d = dt * m_Speed;
  m_XPos -= d;
  if (hasInput_) {
    // s serves as both the easing fraction and the largest step. With d = 0.1 and walkSpeed 5, s
    // is 0.5: a target 2 away eases by 1 but is held to 0.5, while one 0.4 away moves 0.2.
    const float s = d * walkSpeed;
    float eased = Mathf::LerpUnclamped(m_ZPos, m_TargetPosition, Mathf::Clamp01(s));
    m_ZPos += Mathf::Clamp(eased - m_ZPos, -s, s);
  }
  pos.x = m_XPos;
  pos.z = m_ZPos;
  Transform& t = transform();
  t.SetPosition(pos);
  Vector3 now = t.position();
  // A step of almost no length has no usable direction, so the facing is kept. Blending by d ties
  // the turn to the distance run rather than to time.
  if (Vector3::SqrDistance(now, lastPosition) >= 1e-5f * 1e-5f) {
    t.SetForward(Vector3::Lerp(t.forward(), (pos - lastPosition).Normalized(), Mathf::Clamp01(d)));
  }
  lastPosition = pos;
}

void MovementController::OnDrawGizmos() {
  if (DebugDraw* debug = engine().FindService<DebugDraw>()) {
    debug->DrawRay(transform().position(), transform().forward() * 5.0f, Color::Red());
  }
}

}  // namespace chimera
