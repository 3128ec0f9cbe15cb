#pragma once
// Plays the game by itself, as a player would: it looks at the scene to decide where to put its
// finger, and acts only through the scripted pointer. Used by the headless autoplay and the
// end-to-end tests.

#include <optional>
#include <random>
#include <set>
#include <string>

#include "autoplay/Gesture.h"
#include "autoplay/Milestone.h"
#include "autoplay/PlaygroundWalk.h"
#include "common/CreateMonsterPhase.h"
#include "platform/core/Engine.h"

namespace chimera {

class Button;
class CreateMonsterManager;
class Gate;
class Renderer;
class GameObject;
class ReferenceBody;
struct MonsterCreateData;

/// Which gate of each pair the autoplay runs through.
enum class GatePolicy { Grow, Shrink };

/// What the autoplay is asked to do; set from the command line or by a test.
struct AutoplayGoal {
  /// The milestone at which the autoplay has done its work.
  Milestone until = Milestone::Outcome;
  /// Play the fight to a win; false plays it to a loss.
  bool win = true;
  /// Seeds the autoplay's own choices, so that a run can be repeated.
  uint64_t seed = 1;
  /// Grow takes the gate of each pair that helps, Shrink the one that harms.
  GatePolicy policy = GatePolicy::Grow;
};

/// One per autoplayed run; the caller calls AfterFrame after every frame.
class AutoplayPlayer {
 public:
  /// Plays on engine's scene through script, toward goal.
  AutoplayPlayer(Engine& engine, ScriptedInput& script, AutoplayGoal goal);

  /// Looks at the frame that just ran and queues the next frame's finger movement.
  void AfterFrame();
  /// The furthest milestone reached so far.
  Milestone reached() const { return reached_; }
  /// The goal's milestone has been reached.
  bool goalReached() const { return reached_ >= goal_.until; }
  /// Why the autoplay gave up (a part it let go over its place did not attach), or empty.
  const std::string& failure() const { return failure_; }

 private:
  void UpdateMilestone();
  /// Decides the next gesture; none when there is nothing to do yet.
  std::optional<Gesture> Decide();
  std::optional<Gesture> ClaimRevealedPart();
  std::optional<Gesture> ChooseTorso();
  std::optional<Gesture> AssemblePhase(CreateMonsterManager& manager);
  /// In the fight: taps on the villain, then taps that charge the final punch; nothing when it
  /// is to lose.
  std::optional<Gesture> Fight();
  /// A drag of a part candidate of the phase onto a free slot or the body surface.
  std::optional<Gesture> AttachSomePart(CreateMonsterManager& manager, ReferenceBody& body);
  /// During the run: a sideways drag that lines the creature up with the chosen gate ahead.
  std::optional<Gesture> Steer(ReferenceBody& body);
  /// The gate of the next pair ahead that the policy takes, or null when no pair is left.
  Gate* ChosenGateAhead(const ReferenceBody& body) const;
  /// Whether the running creature is past every gate pair of the track.
  bool PassedLastGate(const ReferenceBody& body) const;
  /// Says how the creature came out of the run: its limbs and its size.
  void SayCreature(const ReferenceBody& body);
  /// After a drag: the part it let go is on the creature (parented or tied); false, with the
  /// failure said, when it is not.
  bool CheckAttached();
  /// The centre of the first active, interactable button whose click calls operation.
  std::optional<Vector2> ButtonCalling(const std::string& operation) const;
  /// How many parts of the phase's kind still lie on the table.
  int PartsLeft(CreateMonsterPhase phase) const;
  /// How many parts the autoplay wants on in this phase before it moves on.
  int PartsWanted(const MonsterCreateData& phase, ReferenceBody& body) const;
  /// Says what the player does, on the log.
  void Say(const std::string& what);

  Engine& engine_;
  ScriptedInput& script_;
  AutoplayGoal goal_;
  std::mt19937_64 random_;
  Milestone reached_ = Milestone::None;
  std::optional<Gesture> gesture_;
  int restFrames_ = 0;
  int framesAtGoal_ = 0;
  bool runStarted_ = false;
  const Gate* steeringFor_ = nullptr;
  int phaseIndex_ = -1;
  int triesInPhase_ = 0;
  std::set<const GameObject*> triedParts_;
  /// The part of the last drag, and what was done with it, until CheckAttached has looked.
  struct Pending {
    Ref<GameObject> part;
    std::string what;
  } pending_;
  int surfacePlaced_ = 0;
  std::string failure_;
  /// In a scene with a walker driven by the keys, the walk check instead of a level.
  std::optional<PlaygroundWalk> walk_;
};

}  // namespace chimera
