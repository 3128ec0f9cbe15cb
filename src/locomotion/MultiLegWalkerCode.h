#pragma once
// Walks a body on any number of procedurally animated legs. Each foot is planted on the ground
// found by a downward ray; feet step along low arcs in groups that take turns (the gait); the
// body rides a fixed height above the average of its feet and turns toward the requested
// facing; every leg is posed by a two-bone solution (thigh and shin, the foot held upright).
//
// Leg rig, each node a direct child of the one above it:
//   leg root / HipJoint / Thigh, KneeJoint / Shin, AnkleJoint / Foot
// The bones (Thigh, Shin, Foot) are scaled along their local Z to their length and reach along
// their joint's -Z, so that a stretched leg has the hip joint at pitch 180 and the knee at 0.
//
// Up is always the world's up, never the body's.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"

namespace chimera {

struct RaycastHit;

/// One leg's nodes and the state of its step.
struct LegComponents {
  /// Progress of the current step: 0 as it starts, 1 or more once the foot is planted.
  float stepPercentage = 1;
  /// Where the current step began (world).
  Vector3 origin;
  /// The ground point the current step ends on (world).
  Vector3 destination;
  /// The foot's ground contact now (world); the goal the leg reaches for.
  Vector3 target;
  /// The leg's rest point in the body's space.
  Vector3 Offset;
  /// The leg root.
  Ref<Transform> Root;
  /// The hip joint.
  Ref<Transform> HipPitch;
  /// The thigh bone.
  Ref<Transform> Thigh;
  /// The knee joint.
  Ref<Transform> Knee;
  /// The shin bone.
  Ref<Transform> Shin;
  /// The ankle joint.
  Ref<Transform> Ankle;
  /// The foot bone.
  Ref<Transform> Foot;
  /// World units, the thigh bone's world Z scale when the walker started.
  float ThighLength = 0;
  /// World units, the shin bone's world Z scale when the walker started.
  float ShinLength = 0;
  /// World units, the foot bone's world Z scale when the walker started.
  float FootLength = 0;
  /// False for a leg whose rig lacks a node: it neither steps, nor carries the body, nor is posed.
  bool complete = false;
};

class MultiLegWalkerCode : public Component {
 public:
  /// The layers that count as ground for the foot probes; set in the editor.
  LayerMask layerMask;
  /// The leg roots, in leg-number order; set in the editor or appended by LegAttacher before start.
  std::vector<Ref<Transform>> LegRoots;
  /// The name of the hip joint under each leg root.
  std::string HipJointName = "HipJoint";
  /// The name of the knee joint under each hip joint.
  std::string KneeJointName = "KneeJoint";
  /// The name of the ankle joint under each knee joint.
  std::string AnkleJointName = "AnkleJoint";
  /// The gait: groups of single-digit leg numbers, separated by commas; the groups step in turn.
  std::string walkPattern = "0,1,2,3";
  /// How much consecutive groups' step windows overlap: 0 none, 1 all at once; read every frame.
  float GaitOverlap = 1;
  /// World units of the body above the average foot point; read every frame.
  float stance = 1.65f;
  /// How far ahead of its root a leg's rest point lies (root space, z).
  float gaitSpread = 0.5f;
  /// World units a new step lands ahead of the rest point, along MoveDirection; read every frame.
  float gaitLength = 2;
  /// Roll each leg root to follow the body's yaw (two-legged bodies); read every frame.
  bool isBiped = false;
  /// Walk cycles and steps per second; set by the drivers or the editor.
  float WalkSpeed = 1;
  /// How fast the body turns toward FaceDirection, per second.
  float TurnSpeed = 1;
  /// Where new steps land (normalized when used); written by the drivers every frame.
  Vector3 MoveDirection;
  /// Where the body turns to face; the zero vector keeps the facing; written by the drivers.
  Vector3 FaceDirection;
  /// One record per leg root, in LegRoots order, built at start.
  std::vector<LegComponents> Legs;
  /// Degrees per radian as the leg solver uses it.
  float radianMultiplier = 57.2958f;
  /// Where the walk cycle is, from 0 to WalkCycleLength.
  float WalkCycle = 0;
  /// The end of the last group's step window, worked out at start.
  float WalkCycleLength = 1;
  /// The gait groups parsed from walkPattern.
  std::vector<std::vector<int>> gaitdisposition;
  /// The average initial foot point in the body's space (its z keeps the body over its feet).
  Vector3 hipOffset;

  /// Builds one leg's record from its root, appends it to Legs and returns it.
  LegComponents EvaluateLeg(Transform* HipRoot);
  /// Parses walkPattern into gaitdisposition; a character that is not a digit is skipped.
  void ConstructGait();
  /// The root's yaw minus the body's yaw in degrees, taken the shorter way.
  static float RotateHip(float HipYaw, float HypeAngleYaw);
  /// The ground straight below origin (along -localUp) on the ground layers; false when there is none.
  bool GetFootPositionHit(const Vector3& origin, const Vector3& localUp, RaycastHit& hit) const;
  /// The average foot point of the legs that carry the body; the body's position when none does.
  Vector3 GetAvgLegPosition() const;
  /// Poses one leg toward its target.
  void OperateLeg(LegComponents& leg);

  /// Whether group's step window is open at a point of the walk cycle.
  static bool GaitWindowOpen(int group, float overlap, float cycle);
  /// The walk cycle's length for a number of groups.
  static float CycleLengthFor(int groups, float overlap);
  /// How high a foot is lifted at a point of its step, for a step of the given length.
  static float StepLift(float stepLength, float progress);

  /// Evaluates the legs and builds the gait.
  void Start() override;
  /// Turns, places and steps the body, and poses the legs.
  void Update() override;
  /// Draws the move and face directions.
  void OnDrawGizmos() override;

 private:
  /// How many legs carry the body.
  int CarryingLegs() const;
  void WarnAboutGait();
};

}  // namespace chimera
