#pragma once
// Plays the game by itself, as a player would: it looks at the scene to decide where to put its
// finger, and acts only through the scripted pointer. Used by the headless autoplay and the
// end-to-end tests.

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "autoplay/Gesture.h"
#include "autoplay/Milestone.h"
#include "autoplay/Pace.h"
#include "autoplay/PhysicsHealth.h"
#include "autoplay/PlaygroundWalk.h"
#include "autoplay/SceneWatch.h"
#include "common/CreateMonsterPhase.h"
#include "platform/core/Engine.h"

namespace chimera {

class Button;
class CreateMonsterManager;
class Gate;
class Renderer;
class GameObject;
class LevelManager;
class ReferenceBody;
struct MonsterCreateData;

/// Which gate of each pair the autoplay runs through: the one that helps, the one that harms, or
/// as the attempt's outcome asks (helping gates for a fight to be won, harming ones for a loss).
enum class GatePolicy { Grow, Shrink, ByOutcome };

/// How the fights of the attempts end: all won, all lost, or won and lost in turn (won first).
enum class FightOutcome { Win, Lose, Mixed };

/// What the autoplay is asked to do; set from the command line or by a test.
struct AutoplayGoal {
  /// The milestone at which the autoplay has done its work.
  Milestone until = Milestone::Outcome;
  /// How each attempt's fight should end.
  FightOutcome outcome = FightOutcome::Win;
  /// How many attempts are played in a row, each next one through the panel's "Play again".
  int attempts = 1;
  /// Seeds the autoplay's own choices, so that a run can be repeated.
  uint64_t seed = 1;
  /// Grow takes the gate of each pair that helps, Shrink the one that harms.
  GatePolicy policy = GatePolicy::ByOutcome;
  /// How fast the finger goes.
  Pace pace = Pace::Person();
};

/// One per autoplayed run; the caller calls AfterFrame after every frame.
class AutoplayPlayer {
 public:
  /// Plays on engine's scene through script, toward goal.
  AutoplayPlayer(Engine& engine, ScriptedInput& script, AutoplayGoal goal);

  /// Looks at the frame that just ran and queues the next frame's finger movement.
  void AfterFrame();
  /// The furthest milestone the attempt being played has reached.
  Milestone reached() const { return now_.reached; }
  /// The last attempt has reached the goal's milestone.
  bool goalReached() const { return attempt_ + 1 >= goal_.attempts && now_.reached >= goal_.until; }
  /// How many attempts ended in a win, and in a loss.
  int wins() const { return wins_; }
  int losses() const { return losses_; }
  /// Why the autoplay gave up (a part it let go over its place did not attach), or empty.
  const std::string& failure() const { return failure_; }

 private:
  /// One thing the autoplay decides to do. A subject it has not just acted on waits the pace's
  /// reaction time, and the decision is taken again then, as a player looks before reaching.
  struct Move {
    /// What the move answers (a panel's button, a part, the next gate, the fight).
    std::string subject;
    /// What the autoplay says it does, on the log, when it does it; empty says nothing.
    std::string saying;
    Gesture gesture;
    /// What it remembers once it does it.
    std::function<void()> commit;
  };

  /// A freshly loaded game scene starts the next attempt with a clean slate.
  void FollowAttempt();
  void UpdateMilestone();
  /// Whether the fight of the attempt being played is to be won.
  bool WantsWin() const;
  /// Whether the attempt being played takes the gate of each pair that helps.
  bool TakesHelpingGates() const;
  /// Once an attempt's outcome shows: counts it, and fails when it is not the one asked for.
  void CheckOutcome(bool won);
  /// Plays the decided move now, or once the reaction time has passed for a new subject.
  void Act(Move move);
  /// After an outcome with attempts still to play: the tap on "Play again".
  std::optional<Move> PlayAgain();
  /// Decides the next move; none when there is nothing to do yet.
  std::optional<Move> Decide();
  std::optional<Move> ClaimRevealedPart();
  std::optional<Move> ChooseTorso();
  std::optional<Move> AssemblePhase(CreateMonsterManager& manager);
  /// In the fight: taps on the villain, then taps that charge the final punch; an attempt to be
  /// lost taps at half the pace.
  std::optional<Move> Fight();
  /// A drag of a part candidate of the phase onto a free slot or the body surface.
  std::optional<Move> AttachSomePart(CreateMonsterManager& manager, ReferenceBody& body);
  /// During the run: a sideways drag that lines the creature up with the chosen gate ahead.
  std::optional<Move> Steer(ReferenceBody& body);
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
  /// A tap on point at the pace, its place wandering a little.
  Gesture TapAt(Vector2 point);
  /// Taps on point for the pace's series time, interval seconds apart give or take the jitter.
  Gesture TapSeries(Vector2 point, float interval);
  /// The frames that seconds take at the frame time being played.
  int Frames(float seconds) const;
  /// Pixels on this screen for pixels on a screen 960 high.
  float ScreenScale() const;
  /// Says what the player does, on the log.
  void Say(const std::string& what);
  /// The live engine objects and the resident memory, as a long run watches them.
  std::string Figures() const;

  Engine& engine_;
  ScriptedInput& script_;
  AutoplayGoal goal_;
  std::mt19937_64 random_;
  /// What it watches in the running scene.
  SceneWatch watch_;
  /// The part of the last drag, and what was done with it, until CheckAttached has looked.
  struct Pending {
    Ref<GameObject> part;
    std::string what;
  };
  /// What the autoplay knows of the attempt being played; a new attempt starts from scratch.
  struct Attempt {
    Milestone reached = Milestone::None;
    std::optional<Gesture> gesture;
    /// Nothing is done before this time (unscaled seconds).
    float restUntil = 0;
    /// The subject last acted on, and a new one seen and waiting for the reaction time.
    std::string lastSubject;
    std::string sighted;
    float outcomeSince = -1;
    /// When the fight began, and whether its end has been said.
    float fightSince = -1;
    bool fightEndSaid = false;
    bool runStarted = false;
    const Gate* steeringFor = nullptr;
    int phaseIndex = -1;
    int triesInPhase = 0;
    std::set<const GameObject*> triedParts;
    Pending pending;
    int surfacePlaced = 0;
    bool playAgainTapped = false;
  } now_;
  /// The index of the attempt being played, from 0.
  int attempt_ = 0;
  /// The level manager of the game scene the attempt plays in; a new one means a new attempt.
  Ref<LevelManager> attemptScene_;
  bool sceneSeen_ = false;
  int wins_ = 0;
  int losses_ = 0;
  std::string failure_;
  /// In a scene with a walker driven by the keys, the walk check instead of a level.
  std::optional<PlaygroundWalk> walk_;
  /// Every body of the attempt's scene, checked after each frame against the attempt's level.
  PhysicsHealth health_;
  bool endSaid_ = false;
};

}  // namespace chimera
