/*
 * Draws one box around the level being played and the shown renderers, then tests the physics
 * bodies against it. Measure builds the box and stores it in bounds_; Check only reads it, so it
 * has nothing to report until Measure has run, and a newly laid-out scene needs a fresh Measure.
 * Check stops at the first broken body and returns a sentence naming it.
 */
#include "autoplay/PhysicsHealth.h"

#include <algorithm>
#include <cstdio>

#include "flow/LevelManager.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace chimera {

namespace {

// Around the laid-out level. The farthest anything is meant to go is a broken wall's piece:
// blown off at about 10 m/s, let fall through the ground after two seconds and removed after
// four, some 40 m out and down. A body past this margin has left the level for good.
constexpr float kMargin = 60;

// The first finite point makes a box of no size, later ones stretch it: (0, 0, 0) then (5, -2, 1)
// gives min (0, -2, 0) and max (5, 0, 1). Points that are not finite are skipped, as one could
// spoil the limits for good.
void Include(std::optional<WorldBox>& box, const Vector3& point) {
  if (!point.IsFinite()) return;
  if (!box) {
    box = WorldBox{point, point};
    return;
  }
  box->min = {std::min(box->min.x, point.x), std::min(box->min.y, point.y), std::min(box->min.z, point.z)};
  box->max = {std::max(box->max.x, point.x), std::max(box->max.y, point.y), std::max(box->max.z, point.z)};
}

std::string Describe(const Vector3& v) {
  char text[96];
  // %g writes a float in at most 12 characters, so three of them with the punctuation fit easily.
  // It also prints nan and inf, which Check relies on when it describes a broken position.
  std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return text;
}

}  // namespace

// The faces count as inside. A NaN coordinate fails its comparisons, so such a point counts as
// outside.
bool WorldBox::Contains(const Vector3& point) const {
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
         point.z <= max.z;
}

void PhysicsHealth::Measure(Engine& engine) {
  std::optional<WorldBox> box;
  const LevelManager* levels = LevelManager::instance.Get();
  if (levels && levels->currentLevel) {
    const std::vector<Transform*> level = levels->currentLevel->gameObject().GetComponentsInChildren<Transform>(true);
    for (const Transform* node : level) Include(box, node->position());
  }
  for (GameObject* root : engine.Roots()) {
    for (Renderer* shown : root->GetComponentsInChildren<Renderer>()) Include(box, shown->transform().position());
  }
  if (box) {
    // The margin is added once, after the last point, so a level from x 0 to 10 gets bounds from
    // -60 to 70.
    box->min = box->min - Vector3{kMargin, kMargin, kMargin};
    box->max = box->max + Vector3{kMargin, kMargin, kMargin};
  }
  // Assigned even when no point was found, so old bounds never outlive the scene they were taken
  // from.
  bounds_ = box;
}

std::optional<std::string> PhysicsHealth::Check(Engine& engine) const {
  Physics* physics = engine.FindService<Physics>();
  if (!bounds_ || !physics) return std::nullopt;
  for (Rigidbody* body : physics->Bodies()) {
    const Transform& node = body->transform();
    const Vector3 position = node.position();
    const char* broken = !position.IsFinite()                  ? "position"
                         : !node.rotation().IsFinite()         ? "rotation"
                         : !body->velocity().IsFinite()        ? "velocity"
                         : !body->angularVelocity().IsFinite() ? "angular velocity"
                                                               : nullptr;
    // Comes before the bounds test because a NaN position would fail that too and be reported as
    // having left the level.
    if (broken)
      return "the body " + body->gameObject().Path() + " holds a " + broken + " that is not finite at " +
             Describe(position);
    if (!bounds_->Contains(position))
      return "the body " + body->gameObject().Path() + " left the level's bounds " + Describe(bounds_->min) + " to " +
             Describe(bounds_->max) + " at " + Describe(position);
  }
  return std::nullopt;
}

}  // namespace chimera
