#include "locomotion/MultiLegWalkerCode.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"

namespace chimera {

namespace {

constexpr Vector3 kUp = Vector3::Up();
// Probes start this far above the rest point, so that a foot finds ground above it too.
constexpr float kProbeHeight = 10;

Transform* ChildNamed(const Transform* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (Transform* child : parent->children()) {
    if (child->gameObject().name == name) return child;
  }
  return nullptr;
}

// At full stretch the arccosine arguments are 1 and -1 but rounding can carry them just past;
// taking those as the bound keeps a stretched leg straight instead of frozen in its old bend.
// A target truly too near stays out of range, and the joints keep their angles.
float Arccos(float cosine) {
  constexpr float kRounding = 1e-5f;
  if (cosine > 1 && cosine <= 1 + kRounding) cosine = 1;
  if (cosine < -1 && cosine >= -1 - kRounding) cosine = -1;
  return std::acos(cosine);
}

bool Live(const LegComponents& leg) {
  return leg.complete && leg.Root && leg.HipPitch && leg.Thigh && leg.Knee && leg.Shin && leg.Ankle && leg.Foot;
}

}  // namespace

bool MultiLegWalkerCode::GaitWindowOpen(int group, float overlap, float cycle) {
  const float i = static_cast<float>(group);
  return i - overlap * i < cycle && cycle <= (i + 1) - overlap * i;
}

float MultiLegWalkerCode::CycleLengthFor(int groups, float overlap) {
  return (1 - overlap) * static_cast<float>(groups - 1) + 1;
}

float MultiLegWalkerCode::StepLift(float stepLength, float progress) {
  // sin(3 p) rather than sin(pi p): the lift peaks a little after mid-step and is not quite 0 at
  // the end, which gives the foot its snap down onto the ground.
  return 0.5f * std::min(std::min(stepLength, 1.0f) * std::sin(3 * progress), 0.75f);
}

float MultiLegWalkerCode::RotateHip(float HipYaw, float HypeAngleYaw) {
  const float a = HypeAngleYaw - HipYaw > 180 ? HypeAngleYaw - 360 : HypeAngleYaw;
  const float b = HipYaw - HypeAngleYaw > 180 ? HipYaw - 360 : HipYaw;
  return a - b;
}

bool MultiLegWalkerCode::GetFootPositionHit(const Vector3& origin, const Vector3& localUp, RaycastHit& hit) const {
  Physics* physics = engine().FindService<Physics>();
  return physics && physics->Raycast(origin, localUp * -10.0f, hit, Physics::Unlimited, layerMask);
}

LegComponents MultiLegWalkerCode::EvaluateLeg(Transform* HipRoot) {
  LegComponents leg;
  leg.Root = HipRoot;
  Transform* hip = ChildNamed(HipRoot, HipJointName);
  Transform* knee = ChildNamed(hip, KneeJointName);
  Transform* ankle = ChildNamed(knee, AnkleJointName);
  leg.HipPitch = hip;
  leg.Thigh = ChildNamed(hip, "Thigh");
  leg.Knee = knee;
  leg.Shin = ChildNamed(knee, "Shin");
  leg.Ankle = ankle;
  leg.Foot = ChildNamed(ankle, "Foot");
  leg.complete = leg.Root && leg.HipPitch && leg.Thigh && leg.Knee && leg.Shin && leg.Ankle && leg.Foot;
  if (!leg.complete) {
    const char* missing = !HipRoot     ? "root"
                          : !hip       ? "hip joint"
                          : !leg.Thigh ? "Thigh"
                          : !knee      ? "knee joint"
                          : !leg.Shin  ? "Shin"
                          : !ankle     ? "ankle joint"
                                       : "Foot";
    engine().log().Warning(gameObject().Path() + ": MultiLegWalkerCode: leg " + std::to_string(Legs.size()) +
                           " has no " + missing + "; it does not walk");
    Legs.push_back(leg);
    return leg;
  }
  leg.ThighLength = leg.Thigh->lossyScale().z;
  leg.ShinLength = leg.Shin->lossyScale().z;
  leg.FootLength = leg.Foot->lossyScale().z;
  const Vector3 rest = HipRoot->TransformPoint({0, 1, gaitSpread});
  leg.origin = leg.target = rest;
  leg.stepPercentage = 1;
  leg.Offset = transform().InverseTransformPoint(rest);
  // The root's own offset goes on top of a rest point that already lies at the root, so feet
  // stand wider than the roots; here along the world axes.
  const Vector3 probe = transform().TransformPoint(leg.Offset) + HipRoot->localPosition() + kUp * kProbeHeight;
  RaycastHit hit;
  // Without ground below, the foot stays at its rest point instead of the world's origin.
  const Vector3 ground = GetFootPositionHit(probe, kUp, hit) ? hit.point : rest;
  leg.origin = leg.destination = leg.target = ground;
  Legs.push_back(leg);
  return leg;
}

void MultiLegWalkerCode::ConstructGait() {
  gaitdisposition.clear();
  size_t begin = 0;
  while (true) {
    const size_t comma = walkPattern.find(',', begin);
    const std::string piece = walkPattern.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    std::vector<int>& group = gaitdisposition.emplace_back();
    for (char c : piece) {
      if (c >= '0' && c <= '9') group.push_back(c - '0');
    }
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
}

void MultiLegWalkerCode::WarnAboutGait() {
  for (char c : walkPattern) {
    if (c != ',' && (c < '0' || c > '9')) {
      engine().log().Warning(gameObject().Path() + ": MultiLegWalkerCode: walkPattern \"" + walkPattern + "\" holds '" +
                             std::string(1, c) + "', which is not a leg number; it is skipped");
      break;
    }
  }
  for (const std::vector<int>& group : gaitdisposition) {
    for (int k : group) {
      if (k >= static_cast<int>(Legs.size())) {
        engine().log().Warning(gameObject().Path() + ": MultiLegWalkerCode: walkPattern names leg " +
                               std::to_string(k) + " but there are " + std::to_string(Legs.size()) +
                               " legs; it is skipped");
        return;
      }
    }
  }
}

int MultiLegWalkerCode::CarryingLegs() const { return static_cast<int>(std::count_if(Legs.begin(), Legs.end(), Live)); }

Vector3 MultiLegWalkerCode::GetAvgLegPosition() const {
  Vector3 sum;
  int count = 0;
  for (const LegComponents& leg : Legs) {
    if (!Live(leg)) continue;
    sum += leg.target;
    ++count;
  }
  return count > 0 ? sum / static_cast<float>(count) : transform().position();
}

void MultiLegWalkerCode::Start() {
  Legs.clear();
  for (const Ref<Transform>& root : LegRoots) EvaluateLeg(root.Get());
  if (CarryingLegs() > 0) hipOffset = transform().InverseTransformPoint(GetAvgLegPosition());
  ConstructGait();
  WarnAboutGait();
  WalkCycleLength = CycleLengthFor(static_cast<int>(gaitdisposition.size()), GaitOverlap);
}

void MultiLegWalkerCode::Update() {
  const float dt = engine().time().deltaTime;
  Transform& body = transform();

  if (FaceDirection.SqrMagnitude() > 0) {
    const Vector3 facing = Vector3::Slerp(body.forward(), FaceDirection, Mathf::Clamp01(dt * TurnSpeed));
    if (facing.IsFinite()) body.SetForward(facing);
  }
  // Without a leg on the ground there is nothing to stand on: the body stays where it is.
  if (CarryingLegs() > 0) {
    const Vector3 placed = GetAvgLegPosition() + kUp * stance - body.forward() * hipOffset.z;
    if (placed.IsFinite()) body.SetPosition(placed);
  }
  const Vector3 d = MoveDirection.IsFinite() ? MoveDirection.Normalized() : Vector3::Zero();

  WalkCycle += dt * WalkSpeed;
  if (WalkCycle > WalkCycleLength) WalkCycle = 0;

  for (LegComponents& leg : Legs) {
    if (!Live(leg) || leg.stepPercentage >= 1) continue;
    leg.stepPercentage += dt * WalkSpeed;
    const float p = leg.stepPercentage;
    const float lift = StepLift(Vector3::Distance(leg.origin, leg.destination), p);
    leg.target = Vector3::Lerp(leg.origin, leg.destination, Mathf::Clamp01(p)) + kUp * lift;
  }

  for (size_t i = 0; i < gaitdisposition.size(); ++i) {
    if (!GaitWindowOpen(static_cast<int>(i), GaitOverlap, WalkCycle)) continue;
    for (int k : gaitdisposition[i]) {
      if (k < 0 || k >= static_cast<int>(Legs.size())) continue;
      LegComponents& leg = Legs[static_cast<size_t>(k)];
      if (!Live(leg) || leg.stepPercentage < 1) continue;
      // Here the root's offset is added along the body's axes.
      const Vector3 rest = body.TransformPoint(leg.Offset + leg.Root->localPosition());
      RaycastHit hit;
      // No ground ahead: the foot stays planted and tries again in a later window.
      if (!GetFootPositionHit(rest + d * gaitLength + kUp * kProbeHeight, kUp, hit)) continue;
      leg.origin = leg.destination;
      leg.destination = hit.point;
      leg.stepPercentage = 0;
    }
  }

  for (LegComponents& leg : Legs) OperateLeg(leg);
}

void MultiLegWalkerCode::OperateLeg(LegComponents& leg) {
  if (!Live(leg)) return;
  const float T = leg.ThighLength, S = leg.ShinLength, F = leg.FootLength;
  const Vector3 a = leg.target + kUp * F;
  Transform& root = *leg.Root;
  const float dist = std::min(Vector3::Distance(root.position(), a), T + S);
  const float hipRad = Arccos((T * T + dist * dist - S * S) / (2 * T * dist));
  const float kneeRad = Arccos((T * T + S * S - dist * dist) / (2 * T * S));
  root.LookAt(a, kUp);
  if (isBiped)
    root.Rotate(Vector3::Forward(), RotateHip(transform().eulerAngles().y, root.eulerAngles().y), Space::Self);
  const float hipDeg = hipRad * radianMultiplier - 180;
  const float kneeDeg = kneeRad * radianMultiplier;
  // Out of reach of a triangle (too near, or rounding at full stretch): the joints keep their angles.
  if (!std::isnan(hipDeg) && !std::isnan(-kneeDeg)) {
    leg.HipPitch->SetLocalEulerAngles({-hipDeg, 0, 0});
    leg.Knee->SetLocalEulerAngles({180 - kneeDeg, 0, 0});
  }
  const Vector3 knee = leg.Knee->eulerAngles();
  leg.Ankle->SetRotation(Quaternion::Euler(-90, knee.y, knee.z));
}

void MultiLegWalkerCode::OnDrawGizmos() {
  DebugDraw* debug = engine().FindService<DebugDraw>();
  if (!debug) return;
  const Vector3 at = transform().position();
  debug->DrawRay(at, MoveDirection * 5.0f, Color(1, 0, 0, 1));
  debug->Sphere(at + MoveDirection * 5.0f, 0.05f, Color(1, 0, 0, 1));
  debug->DrawRay(at, FaceDirection * 5.0f, Color(0, 0, 1, 1));
  debug->WireSphere(at + FaceDirection * 5.0f, 0.07f, Color(0, 0, 1, 1));
}

}  // namespace chimera
