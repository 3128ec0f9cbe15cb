/*
 * Plays the game by itself through scripted input, one step per rendered frame. AfterFrame first
 * reads the state of the scene, checks it and raises the milestone reached; then it carries on the
 * gesture under way or, once a rest is over, asks Decide for the next Move and hands it to Act. A
 * Move is a gesture with a subject, a line for the log and a commit that records it. What belongs
 * to one attempt lives in now_, which FollowAttempt replaces when another LevelManager goes live.
 * A health fault, an unwanted outcome or a part that did not attach fills failure_ and asks the
 * engine to quit with 1; after that, normal play makes no more moves.
 */
#include "autoplay/AutoplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assembly/AttachObject.h"
#include "assembly/CreateMonsterManager.h"
#include "assembly/DragObject.h"
#include "assembly/PartAnimator.h"
#include "assembly/PartsManager.h"
#include "assembly/PlaceObject.h"
#include "assembly/Select3DObject.h"
#include "assembly/VertexData.h"
#include "autoplay/ScreenAim.h"
#include "body/ReferenceBody.h"
#include "common/Tags.h"
#include "evolution/EvolutionLogic.h"
#include "fight/FinalFightManager.h"
#include "fight/Villan.h"
#include "flow/LevelManager.h"
#include "flow/ShowUnlockedPart.h"
#include "flow/UIManager.h"
#include "locomotion/MovementController.h"
#include "platform/core/ResidentMemory.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/vcam/CameraBrain.h"
#include "track/Gate.h"

namespace chimera {

namespace {

// Drags made in one assembly phase before the player stops adding parts. After that it only taps
// Next, provided the phase's minimum is met.
constexpr int kTriesPerPhase = 12;
// The end of a level stays on screen a moment, so that the last pictures show how it ended.
constexpr float kOutcomeSeconds = 2;

// Steering: where the thumb rests (the creature only moves sideways while the finger is down),
// the largest nudge, and how near is lined up, in pixels of a screen 960 high.
constexpr Vector2 kThumb{270, 220};
constexpr float kLargestNudge = 160;
constexpr float kLinedUp = 6;
// The creature counts as through a gate once it is this far beyond it.
constexpr float kPastGate = 0.6f;

/// A gate's header and word as a player reads them, icons spelled out.
std::string GateReading(const Gate& gate) {
  // Each pair is the text tag of an icon and the sign that replaces it.
  static const char* const kIcons[][2] = {
      {"<sprite=0>", "-"}, {"<sprite=1>", "+"}, {"<sprite=2>", "x"}, {"<sprite=3>", "/"}};
  // A gate without one of its labels reads as an empty string there; the space between the two
  // stays.
  std::string text = (gate.headLabel ? gate.headLabel->text() : "") + " " + (gate.label ? gate.label->text() : "");
  for (const auto& [tag, sign] : kIcons) {
    // The search starts again from the front after each replacement, and it ends because no sign
    // contains a tag: "<sprite=1>5<sprite=1>" becomes "+5<sprite=1>", then "+5+".
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag))
      text.replace(at, std::strlen(tag), sign);
  }
  return text;
}

/// The torso candidates on show: the level's copies of the torso template.
std::vector<Select3DObject*> TorsoCandidates(Engine& engine) {
  std::vector<Select3DObject*> found;
  for (GameObject* root : engine.Roots()) {
    for (Select3DObject* candidate : root->GetComponentsInChildren<Select3DObject>()) found.push_back(candidate);
  }
  return found;
}

// The shelf node whose children are the candidates of a phase, or null when the scene names none.
// BODY gives null because the torso is tapped through ChooseTorso and never dragged from the
// shelf.
Transform* Group(PartsManager& shelf, CreateMonsterPhase phase) {
  switch (phase) {
    case CreateMonsterPhase::HEAD:
      return shelf.bodyData.head.Get();
    case CreateMonsterPhase::LEG:
      return shelf.bodyData.legs.Get();
    case CreateMonsterPhase::HAND:
      return shelf.bodyData.hands.Get();
    case CreateMonsterPhase::OTHER_PARTS:
      return shelf.bodyData.otherParts.Get();
    case CreateMonsterPhase::BODY:
      return nullptr;
  }
  return nullptr;
}

// A slot counts as free while its object is active in the hierarchy. The order of the list is
// kept, so the front one is the first free slot of the body's own list.
std::vector<Transform*> FreeSlots(const std::vector<Ref<Transform>>& slots) {
  std::vector<Transform*> free;
  for (const Ref<Transform>& slot : slots) {
    if (slot && slot->gameObject().activeInHierarchy()) free.push_back(slot.Get());
  }
  return free;
}

/// The slots a part of this tag goes to.
std::vector<Transform*> SlotsFor(const GameObject& part, ReferenceBody& body) {
  // The tag alone decides. An empty result makes AttachSomePart pass over the part and look at the
  // next one.
  if (part.CompareTag(Tags::Leg)) return FreeSlots(body.legs);
  if (part.CompareTag(Tags::Arm)) return FreeSlots(body.hands);
  if (part.CompareTag(Tags::Head) && body.head) return {body.head.Get()};
  return {};
}

/// The slot's preview of the pressed part, or its see-through default when there is none: what
/// a player sees on the creature and drops onto.
GameObject* ShownOnSlot(Transform& slot, ReferenceBody& body) {
  // The head has its own preview field and no fallback: without oldHead there is nothing to aim
  // at.
  if (&slot == body.head.Get()) return body.oldHead ? &body.oldHead->gameObject() : nullptr;
  // Leg and arm previews are matched by their parent node, so the position of a preview in its
  // list does not matter.
  for (const auto* previews : {&body.oldLegs, &body.oldHands}) {
    for (const Ref<GameObject>& preview : *previews) {
      if (preview && preview->transform().parent() == &slot) return preview.Get();
    }
  }
  return slot.childCount() > 0 ? &slot.GetChild(0)->gameObject() : nullptr;
}

/// The drawn skins surface parts go onto: the torso's first (its anchor is on the body, above
/// the head's), then the head's once it has one.
std::vector<Renderer*> Surfaces(ReferenceBody& body) {
  std::vector<Renderer*> surfaces;
  for (VertexData* anchor : body.gameObject().GetComponentsInChildren<VertexData>()) {
    if (anchor->skinnedMeshRenderer) surfaces.push_back(anchor->skinnedMeshRenderer.Get());
  }
  return surfaces;
}

// A part can still be dragged while it has its DragObject and an enabled behaviour that can take
// it to the creature. PlaceObject switches itself off and destroys the drag once it has tied its
// part, so a placed part fails both halves of the test.
bool StillOnShelf(const GameObject& part) {
  const DragObject* drag = part.GetComponent<DragObject>();
  const AttachObject* attach = part.GetComponent<AttachObject>();
  const PlaceObject* place = part.GetComponent<PlaceObject>();
  return drag && ((attach && attach->enabled()) || (place && place->enabled()));
}

/// How many limbs of a kind the creature shows: the positions of its active set, none when hidden.
int LimbsShown(const std::vector<Ref<GameObject>>& sets, int index) {
  // The range is tested on the signed index first; a negative one cast to size_t would become a
  // huge position.
  if (index < 0 || index >= static_cast<int>(sets.size()) || !sets[static_cast<size_t>(index)]) return 0;
  return static_cast<int>(sets[static_cast<size_t>(index)]->GetComponentsInChildren<PartAnimator>().size());
}

}  // namespace

// Aim, rhythm and the choice of torso all draw from this one generator, so adding or removing a
// draw shifts the later ones for the same seed.
AutoplayPlayer::AutoplayPlayer(Engine& engine, ScriptedInput& script, AutoplayGoal goal)
    : engine_(engine), script_(script), goal_(goal), random_(goal.seed) {}

// Does at most one thing with the finger per call: a step of the running gesture, or the start of
// a new one. The order matters, since the attempt has to be known before its state is read, and
// the milestones have to be up to date before Decide relies on them.
void AutoplayPlayer::AfterFrame() {
  watch_.Refresh(engine_);
  // Once a walk has begun it takes over for good, even if the walker later disappears; nothing
  // below runs for it.
  if (walk_ || watch_.walker()) {
    if (!walk_) walk_.emplace(engine_, script_);
    if (walk_->AfterFrame(watch_.walker())) {
      if (walk_->passed()) now_.reached = Milestone::Walked;
      engine_.RequestQuit(0);
    }
    return;
  }
  FollowAttempt();
  // A quit is only requested, so frames may still follow; a recorded failure keeps them from
  // playing on.
  if (!failure_.empty()) return;
  if (std::optional<std::string> broken = health_.Check(engine_)) {
    failure_ = *broken + " at frame " + std::to_string(engine_.time().frameCount);
    Say(failure_);
    engine_.RequestQuit(1);
    return;
  }
  UpdateMilestone();
  // UpdateMilestone can itself record a failure, through CheckOutcome.
  if (!failure_.empty()) return;
  const float now = engine_.time().unscaledTime;
  // A negative outcomeSince means that no outcome has been seen in this attempt, so only the first
  // frame of it sets the time.
  if (now_.reached >= Milestone::Outcome && now_.outcomeSince < 0) now_.outcomeSince = now;
  const bool outcomeShownLongEnough = now_.outcomeSince >= 0 && now - now_.outcomeSince >= kOutcomeSeconds;
  if (goalReached()) {
    // A goal short of the outcome ends at once; one that reaches it waits until the result has
    // been on screen for kOutcomeSeconds.
    if (now_.reached < Milestone::Outcome || outcomeShownLongEnough) {
      // Said once, although this branch can be entered again in the frames before the quit takes
      // effect.
      if (!endSaid_) Say("ends with " + Figures());
      endSaid_ = true;
      engine_.RequestQuit(0);
    }
    return;
  }
  if (now_.gesture) {
    // Play returns false when the gesture is over. The rest is counted from that moment, not from
    // the start of the gesture.
    if (!now_.gesture->Play(script_)) {
      now_.gesture.reset();
      now_.restUntil = now + goal_.pace.rest;
    }
    return;
  }
  if (now < now_.restUntil) return;
  // Judged only after the rest that follows a drag, so that the scene has had that time to tie the
  // part to the creature.
  if (!CheckAttached()) {
    Say(failure_);
    engine_.RequestQuit(1);
    return;
  }
  std::optional<Move> move = Decide();
  if (!move) {
    // With nothing to do, the subject last sighted is forgotten, so the next one costs a full
    // reaction even if it is the same.
    now_.sighted.clear();
    now_.restUntil = now + goal_.pace.poll;
    return;
  }
  Act(std::move(*move));
}

// Starts a move, or puts it off for the reaction time. A move put off is thrown away and Decide
// builds a new one later, so whatever must happen only once belongs in commit, not in the building
// of the move.
void AutoplayPlayer::Act(Move move) {
  const float now = engine_.time().unscaledTime;
  // A subject passes if it was the last one acted on or has already been sighted. A new gate, for
  // example, is sighted on the first call and steered for on the next, while further nudges for it
  // follow without a wait.
  if (goal_.pace.reaction > 0 && move.subject != now_.lastSubject && move.subject != now_.sighted) {
    // Seen for the first time: the finger answers once the eye has taken it in, and aims at
    // where things are then.
    now_.sighted = move.subject;
    now_.restUntil = now + goal_.pace.reaction;
    return;
  }
  now_.sighted.clear();
  now_.lastSubject = move.subject;
  if (move.commit) move.commit();
  if (!move.saying.empty()) Say(move.saying);
  now_.gesture = std::move(move.gesture);
  // The first step is played in the same frame. A gesture that is over with that step goes
  // straight to its rest.
  if (!now_.gesture->Play(script_)) {
    now_.gesture.reset();
    now_.restUntil = now + goal_.pace.rest;
  }
}

// Whole frames nearest to a time, measured by the length of the latest frame: at 1/60 s, 0.5 s
// gives 30 and 0.02 s gives 1. Times under half a frame give 0, so callers that need at least one
// frame clamp the result themselves.
int AutoplayPlayer::Frames(float seconds) const {
  const float frame = engine_.time().unscaledDeltaTime;
  if (frame <= 0) return 0;
  return static_cast<int>(std::lround(seconds / frame));
}

// Factor from pixels of a 960-high screen to real ones: a height of 1920 gives 2. Without a
// screen, or with one of no height, it is 1.
float AutoplayPlayer::ScreenScale() const {
  const Screen* screen = engine_.FindService<Screen>();
  return screen && screen->height > 0 ? static_cast<float>(screen->height) / 960.0f : 1.0f;
}

// Taps near the point, off by up to aimJitter on each axis in pixels of a 960-high screen. The
// jitter must not be negative, as the distribution needs its lower bound first.
Gesture AutoplayPlayer::TapAt(Vector2 point) {
  std::uniform_real_distribution<float> wander(-goal_.pace.aimJitter, goal_.pace.aimJitter);
  const float scale = ScreenScale();
  // A person's finger is down for a few frames: never released in the frame it went down.
  const int hold = goal_.pace.tapHold > 0 ? std::max(1, Frames(goal_.pace.tapHold)) : 0;
  return Gesture::Tap(point + Vector2{wander(random_), wander(random_)} * scale, hold);
}

// Presses around one point for pace.tapSeries seconds, about interval apart, each with its own
// shift in time and place. The interval must be above zero, or the loop would never reach its end.
// The point is fixed for the whole series; a moving target is aimed at again only by the next one.
Gesture AutoplayPlayer::TapSeries(Vector2 point, float interval) {
  const Pace& pace = goal_.pace;
  std::uniform_real_distribution<float> beat(-pace.tapJitter, pace.tapJitter);
  std::uniform_real_distribution<float> wander(-pace.aimJitter, pace.aimJitter);
  const float scale = ScreenScale();
  const int hold = pace.tapHold > 0 ? std::max(1, Frames(pace.tapHold)) : 0;
  // A person taps at most eight times a second whatever the frame time, and lets go before the
  // next press.
  const int fewest =
      pace.tapHold > 0
          ? std::max(hold + 1, static_cast<int>(std::ceil(0.125f / std::max(engine_.time().unscaledDeltaTime, 1e-4f))))
          : 0;
  // At 1/60 s a frame, 0.125 s is 7.5 frames, so presses are at least 8 apart; with a frame of 0.2
  // s and a hold of 1, the hold decides and they are 2 apart.
  std::vector<Gesture::Press> presses;
  int last = -1;
  for (float t = 0; t < pace.tapSeries; t += interval) {
    // The jitter may move the first press before the start of the series; it is then made in frame
    // 0.
    int frame = std::max(0, Frames(t + beat(random_)));
    // Keeps the frames strictly rising even when the jitter would swap two presses or put them
    // together. With the last press at frame 10 and fewest at 8, one drawn for frame 15 moves to
    // 18.
    if (last >= 0) frame = std::max(frame, last + std::max(fewest, 1));
    presses.push_back({frame, point + Vector2{wander(random_), wander(random_)} * scale});
    last = frame;
  }
  return Gesture::Taps(presses, hold);
}

// Tells a new attempt by a live LevelManager other than the one followed so far. The first one
// seen starts attempt 0 without raising the count.
void AutoplayPlayer::FollowAttempt() {
  LevelManager* levels = LevelManager::instance.Get();
  if (!levels || levels == attemptScene_.Get()) return;
  if (sceneSeen_) {
    ++attempt_;
    // Drops everything known of the old scene at once: milestones, tried parts, the pending check
    // and any gesture under way.
    now_ = {};
  }
  sceneSeen_ = true;
  attemptScene_ = levels;
  const std::string name = levels->currentLevel ? levels->currentLevel->gameObject().name : "no level";
  health_.Measure(engine_);
  Say("attempt " + std::to_string(attempt_ + 1) + " of " + std::to_string(goal_.attempts) + " plays " + name +
      ", entry " + std::to_string(levels->level) + " of the catalogue; " + Figures());
}

std::string AutoplayPlayer::Figures() const {
  // The next attempt's scene, built ahead while the outcome shows, is not yet part of the game.
  std::string figures = std::to_string(Object::LiveCount() - engine_.objectsBuiltAhead()) + " live objects, " +
                        std::to_string(engine_.objectsKeptByLastLoad()) + " kept across the last scene load";
  // Adds one memory figure in units of 1024 * 1024 bytes, so 157286400 bytes read as 150.0 MB. A
  // figure that is not available is left out of the line.
  auto megabytes = [&figures](std::optional<long long> bytes, const char* what) {
    if (!bytes) return;
    char text[48];
    std::snprintf(text, sizeof text, ", %.1f MB %s", static_cast<double>(*bytes) / (1024.0 * 1024.0), what);
    figures += text;
  };
  megabytes(ResidentBytes(), "resident");
  megabytes(PrivateResidentBytes(), "private");
  megabytes(HeapBytesInUse(), "allocated");
  return figures;
}

// Mixed alternates and begins with a win: attempt_ 0 is to be won, 1 lost, 2 won.
bool AutoplayPlayer::WantsWin() const {
  switch (goal_.outcome) {
    case FightOutcome::Win:
      return true;
    case FightOutcome::Lose:
      return false;
    case FightOutcome::Mixed:
      return attempt_ % 2 == 0;
  }
  return true;
}

// Under ByOutcome the gates follow the fight: an attempt to be won takes the helping ones, an
// attempt to be lost the harming ones.
bool AutoplayPlayer::TakesHelpingGates() const {
  switch (goal_.policy) {
    case GatePolicy::Grow:
      return true;
    case GatePolicy::Shrink:
      return false;
    case GatePolicy::ByOutcome:
      return WantsWin();
  }
  return true;
}

void AutoplayPlayer::CheckOutcome(bool won) {
  // The conditional names the counter itself, so the increment lands on wins_ or losses_.
  ++(won ? wins_ : losses_);
  Say("attempt " + std::to_string(attempt_ + 1) + (won ? " won" : " lost"));
  // Winning an attempt that was meant to be lost fails the run just as losing one meant to be won
  // does.
  if (won == WantsWin()) return;
  failure_ = "attempt " + std::to_string(attempt_ + 1) + " was to be " + (WantsWin() ? "won" : "lost") + " but was " +
             (won ? "won" : "lost");
  Say(failure_);
  engine_.RequestQuit(1);
}

// Offers the tap that loads the next attempt, once the outcome has been shown long enough.
// playAgainTapped allows it once per attempt, and the fresh now_ of the next scene clears it.
std::optional<AutoplayPlayer::Move> AutoplayPlayer::PlayAgain() {
  const float shown = now_.outcomeSince < 0 ? 0 : engine_.time().unscaledTime - now_.outcomeSince;
  if (now_.playAgainTapped || shown < kOutcomeSeconds) return std::nullopt;
  auto button = ButtonCalling("ReloadScene");
  if (!button) return std::nullopt;
  // The wanted outcome may stand for the real one in the log line, because CheckOutcome has
  // already stopped the play where the two differ.
  return Move{"again", "taps " + std::string(WantsWin() ? "Next level" : "Try again"), TapAt(*button),
              [this] { now_.playAgainTapped = true; }};
}

// Works out how far the scene has come and raises now_.reached to it. The milestone never falls
// back within an attempt, even when the sign that showed it is gone again.
void AutoplayPlayer::UpdateMilestone() {
  Milestone now = Milestone::None;
  if (CreateMonsterManager* manager = CreateMonsterManager::instance.Get()) {
    int phases = static_cast<int>(manager->monsterData.size());
    if (manager->index >= 1) now = Milestone::Torso;
    // Without the test for two phases, an empty list would count as assembled at once, since index
    // 0 is not below a size of 0.
    if (phases >= 2 && manager->index >= phases) now = Milestone::Assembled;
  }
  if (ReferenceBody* body = ReferenceBody::instance.Get()) {
    // Remembered because the controller may be off again by the time it is looked at.
    // PassedLastGate is also true when no paired gate is active, so on its own it would report a
    // finished run before one began.
    if (body->movementController && body->movementController->enabled()) now_.runStarted = true;
    if (now_.runStarted && PassedLastGate(*body)) {
      // Holds only in the frame the run is first found finished, as the loop below then raises
      // reached; the creature is described once.
      if (now_.reached < Milestone::Run) SayCreature(*body);
      now = std::max(now, Milestone::Run);
    }
    if (body->fightManager && body->fightManager->enabled()) now = std::max(now, Milestone::Fight);
  }
  const float clock = engine_.time().unscaledTime;
  if (now >= Milestone::Fight && now_.fightSince < 0) now_.fightSince = clock;
  if (LevelManager* levels = LevelManager::instance.Get();
      levels && levels->gameover && now_.fightSince >= 0 && !now_.fightEndSaid) {
    now_.fightEndSaid = true;
    char line[120];
    std::snprintf(line, sizeof line, "the fight was decided after %.1f s with %.0f life left",
                  static_cast<double>(clock - now_.fightSince), static_cast<double>(levels->playerLife));
    Say(line);
  }
  bool won = false;
  // The end of the fight is not yet the outcome: one of the two panels has to be on screen for
  // that.
  if (LevelManager* levels = LevelManager::instance.Get(); levels && levels->gameover && UIManager::instance) {
    UIManager& ui = *UIManager::instance;
    won = ui.gameWinPanel && ui.gameWinPanel->activeInHierarchy();
    bool lost = ui.gameLosePanel && ui.gameLosePanel->activeInHierarchy();
    if (won || lost) now = std::max(now, Milestone::Outcome);
  }
  // Taken before the loop changes reached, so that CheckOutcome counts each attempt once.
  const bool outcomeShown = now_.reached < Milestone::Outcome && now >= Milestone::Outcome;
  // Goes up one step at a time, so milestones passed in the same frame each get their line. This
  // relies on the enumerators having consecutive values in the order of play.
  while (now_.reached < now) {
    now_.reached = static_cast<Milestone>(static_cast<int>(now_.reached) + 1);
    Say(std::string("reached ") + MilestoneName(now_.reached) + " at frame " +
        std::to_string(engine_.time().frameCount));
  }
  if (outcomeShown) CheckOutcome(won);
}

// Picks the next move from what the scene shows now; nothing is planned ahead. The first test that
// applies wins, so their order is the priority. An empty result makes AfterFrame ask again after
// pace.poll.
std::optional<AutoplayPlayer::Move> AutoplayPlayer::Decide() {
  if (now_.reached >= Milestone::Outcome) return PlayAgain();
  // Like a player, it waits for the view to settle before it reaches for anything.
  if (Camera* camera = Camera::main(engine_)) {
    if (CameraBrain* brain = camera->gameObject().GetComponent<CameraBrain>(); brain && brain->isBlending())
      return std::nullopt;
  }
  if (auto claim = ClaimRevealedPart()) return claim;
  CreateMonsterManager* manager = CreateMonsterManager::instance.Get();
  if (!manager) return std::nullopt;
  if (manager->index == 0) return ChooseTorso();
  if (manager->index < static_cast<int>(manager->monsterData.size())) return AssemblePhase(*manager);
  ReferenceBody* body = ReferenceBody::instance.Get();
  if (!body || goal_.until <= Milestone::Assembled) return std::nullopt;
  if (body->movementController && body->movementController->enabled()) return Steer(*body);
  // A controller that is off means either that the run has not begun or that it is over; the
  // milestone tells which. Between the run and the fight there is nothing to tap.
  if (now_.reached < Milestone::Run) {
    if (auto run = ButtonCalling("Move")) return Move{"run", "taps Run", TapAt(*run), nullptr};
  }
  if (now_.reached >= Milestone::Fight) return Fight();
  return std::nullopt;
}

std::optional<AutoplayPlayer::Move> AutoplayPlayer::Fight() {
  // A fight to be lost is played by a slow thumb, so that the creature that took the harming
  // gates meets the villain's punches as a tired player's would.
  const float slowness = WantsWin() ? 1.0f : 2.0f;
  // The final punch comes first: while its slider is on screen, the taps go there and not to the
  // villain.
  if (UIManager* ui = UIManager::instance.Get(); ui && ui->finalPunchSlider) {
    Slider& meter = *ui->finalPunchSlider;
    if (meter.gameObject().activeInHierarchy()) {
      RectTransform* rect = meter.gameObject().GetComponent<RectTransform>();
      if (!rect) return std::nullopt;
      return Move{"charge", "charges the final punch",
                  TapSeries(rect->screenRect().center(), goal_.pace.chargeTapInterval * slowness), nullptr};
    }
  }
  LevelManager* levels = LevelManager::instance.Get();
  Villan* villain = Villan::instance.Get();
  if (!levels || levels->gameover || !villain) return std::nullopt;
  // The middle of what the player sees of the villain.
  Camera* camera = Camera::main(engine_);
  std::optional<Vector2> point = camera ? DrawnCentre(*camera, villain->gameObject()) : std::nullopt;
  if (!point) return std::nullopt;
  return Move{"fight", "taps the villain", TapSeries(*point, goal_.pace.fightTapInterval * slowness), nullptr};
}

// The gate of the next pair that suits the policy. The creature runs toward smaller x, so gates
// ahead have a lower x and the nearest has the highest of them: with the creature at 10 and gates
// at 9.5, 4 and -3, the first is already being passed and 4 is chosen.
Gate* AutoplayPlayer::ChosenGateAhead(const ReferenceBody& body) const {
  const float x = body.transform().position().x;
  Gate* nearest = nullptr;
  for (const Ref<Gate>& gate : watch_.pairedGates()) {
    if (!gate || !gate->gameObject().activeInHierarchy()) continue;
    float gateX = gate->transform().position().x;
    if (gateX >= x - kPastGate) continue;  // behind, or being passed
    if (!nearest || gateX > nearest->transform().position().x) nearest = gate.Get();
  }
  if (!nearest) return nullptr;
  Gate* other = nearest->AdjacentGate.Get();
  const bool wantHelp = TakesHelpingGates();
  // The nearest gate stays the choice if it has the wanted effect, or if its neighbour is missing
  // or no better.
  if (nearest->Helps() == wantHelp || !other || other->Helps() != wantHelp) return nearest;
  return other;
}

// True once the creature is more than kPastGate beyond each active paired gate: one at x -50 is
// passed below -50.6. Inactive gates are ignored.
bool AutoplayPlayer::PassedLastGate(const ReferenceBody& body) const {
  const float x = body.transform().position().x;
  for (const Ref<Gate>& gate : watch_.pairedGates()) {
    if (gate && gate->gameObject().activeInHierarchy() && x >= gate->transform().position().x - kPastGate) return false;
  }
  return true;
}

// Nudges the creature sideways until its picture lines up with that of the chosen gate. It is
// asked again after each nudge, so an error too large for one drag is worked off in several.
std::optional<AutoplayPlayer::Move> AutoplayPlayer::Steer(ReferenceBody& body) {
  Gate* gate = ChosenGateAhead(body);
  if (!gate) return std::nullopt;
  // The header's panel stands in where the main one is missing or hidden.
  Renderer* panel = gate->ren && gate->ren->gameObject().activeInHierarchy() ? gate->ren.Get() : gate->headerRen.Get();
  Renderer* creature = body.objectHolder ? body.objectHolder->gameObject().GetComponentInChildren<Renderer>() : nullptr;
  Camera* camera = Camera::main(engine_);
  if (!panel || !creature || !camera) return std::nullopt;
  std::optional<Rect> aim = DrawnRect(*camera, *panel);
  std::optional<Rect> self = DrawnRect(*camera, *creature);
  if (!aim || !self) return std::nullopt;
  const float scale = ScreenScale();
  float error = aim->center().x - self->center().x;
  if (std::abs(error) < kLinedUp * scale) return std::nullopt;
  // On a screen 1920 high the scale is 2: an error of 500 pixels is cut to 320, and the thumb goes
  // from (540, 440) to (860, 440).
  float nudge = std::clamp(error, -kLargestNudge * scale, kLargestNudge * scale);
  const Vector2 thumb = kThumb * scale;
  // The distance is turned back into pixels of a 960-high screen, the measure the pace uses, and
  // the glide takes at least one frame.
  const int glide = std::max(1, Frames(goal_.pace.GlideSeconds(std::abs(nudge) / scale, goal_.pace.nudgeGlide)));
  // The gate's address makes each gate a subject of its own, so only the first nudge for it waits
  // for the reaction.
  Move move{"steer " + std::to_string(reinterpret_cast<uintptr_t>(gate)), "",
            Gesture::Drag(thumb, {thumb.x + nudge, thumb.y}, glide, Frames(goal_.pace.nudgeHold)), nullptr};
  // The log names a gate with the first nudge made for it; later nudges carry no text.
  if (gate != now_.steeringFor) {
    move.saying = "steers for the gate showing " + GateReading(*gate);
    move.commit = [this, gate] { now_.steeringFor = gate; };
  }
  return move;
}

void AutoplayPlayer::SayCreature(const ReferenceBody& body) {
  float size = body.transform().localScale().x;
  const EvolutionLogic* evolution = body.evolutionLogic.Get();
  // The body's own scale and that of the scaled node multiply: 1.5 and 1.2 are reported as 1.8.
  if (evolution && evolution->objectToScale) size *= evolution->objectToScale->localScale().x;
  char line[200];
  std::snprintf(line, sizeof line,
                "the creature has %d legs and %d arms, body size %.3g, evolution level %d, %d points",
                LimbsShown(body.m_Legs, body.legIndex), LimbsShown(body.m_Hands, body.handIndex),
                static_cast<double>(size), evolution ? evolution->level : 0, evolution ? evolution->pointCollected : 0);
  Say(line);
}

// Taps the claim button while the reveal panel is on screen. No flag marks it as done; the panel
// going away ends it.
std::optional<AutoplayPlayer::Move> AutoplayPlayer::ClaimRevealedPart() {
  LevelManager* levels = LevelManager::instance.Get();
  if (!levels || !levels->showUnlocked) return std::nullopt;
  ShowUnlockedPart& reveal = *levels->showUnlocked;
  if (!reveal.m_panel || !reveal.m_panel->activeInHierarchy()) return std::nullopt;
  if (auto button = ButtonCalling("ClaimItem")) {
    // The name the panel shows is what the player claims.
    const std::string name = reveal.m_nameLabel ? reveal.m_nameLabel->text() : std::string();
    // The name is part of the subject, so a differently named part revealed next gets its own
    // reaction time.
    return Move{"claim " + name, "claims the revealed part '" + name + "'", TapAt(*button), nullptr};
  }
  return std::nullopt;
}

// Draws a torso anew at each call. The subject is the same for all candidates, so the wait for the
// reaction still counts when the second draw picks another one.
std::optional<AutoplayPlayer::Move> AutoplayPlayer::ChooseTorso() {
  std::vector<Select3DObject*> candidates = TorsoCandidates(engine_);
  // Must come before the distribution, as size() - 1 would wrap round for an empty list.
  if (candidates.empty()) return std::nullopt;
  std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
  Select3DObject& chosen = *candidates[pick(random_)];
  Camera* camera = Camera::main(engine_);
  if (!camera) return std::nullopt;
  if (auto point = DrawnCentre(*camera, chosen.gameObject()))
    return Move{"torso", "taps a torso", TapAt(*point), nullptr};
  return std::nullopt;
}
// Candidates of the phase that are visible and can still be dragged; 0 when there is no manager,
// shelf or group.
int AutoplayPlayer::PartsLeft(CreateMonsterPhase phase) const {
  CreateMonsterManager* manager = CreateMonsterManager::instance.Get();
  Transform* group = manager && manager->partsManager ? Group(*manager->partsManager, phase) : nullptr;
  if (!group) return 0;
  return static_cast<int>(std::count_if(group->children().begin(), group->children().end(), [](Transform* child) {
    return child->gameObject().activeInHierarchy() && StillOnShelf(child->gameObject());
  }));
}

// The total the phase should end with, parts already attached included, to be compared with
// manager.count. With a minimum of 2, one leg attached and three slots free, it is max(2, 1 + 3) =
// 4. Needs a live CreateMonsterManager.
int AutoplayPlayer::PartsWanted(const MonsterCreateData& phase, ReferenceBody& body) const {
  const int count = CreateMonsterManager::instance->count;
  int wanted = phase.minimumNumberOfPartsNeeded;
  switch (phase.phase) {
    case CreateMonsterPhase::LEG:
      wanted = std::max(wanted, count + static_cast<int>(FreeSlots(body.legs).size()));
      break;
    case CreateMonsterPhase::HAND:
      wanted = std::max(wanted, count + static_cast<int>(FreeSlots(body.hands).size()));
      break;
    case CreateMonsterPhase::HEAD:
      wanted = std::max(wanted, 1);
      break;
    case CreateMonsterPhase::OTHER_PARTS:
      // Every extra part on the table, as a player who wants the wildest creature would.
      wanted = std::max(wanted, count + PartsLeft(phase.phase));
      break;
    case CreateMonsterPhase::BODY:
      break;
  }
  return wanted;
}

// Adds parts until PartsWanted is met or the tries are used up, then taps Next. When no further
// part can be dragged, Next is tapped early if the minimum is met; otherwise no move is offered.
std::optional<AutoplayPlayer::Move> AutoplayPlayer::AssemblePhase(CreateMonsterManager& manager) {
  // Tries and tried parts count per phase, so they start afresh when the manager's index changes.
  if (now_.phaseIndex != manager.index) {
    now_.phaseIndex = manager.index;
    now_.triesInPhase = 0;
    now_.triedParts.clear();
  }
  ReferenceBody* body = ReferenceBody::instance.Get();
  if (!body) return std::nullopt;
  const MonsterCreateData& phase = manager.currentPhase;
  bool enough = manager.count >= phase.minimumNumberOfPartsNeeded;
  if (manager.count < PartsWanted(phase, *body) && now_.triesInPhase < kTriesPerPhase) {
    if (std::optional<Move> drag = AttachSomePart(manager, *body)) {
      // Wraps the drag's own commit, so that a try is counted only when the drag is really made
      // and not when it is put off for the reaction.
      drag->commit = [this, remember = std::move(drag->commit)] {
        ++now_.triesInPhase;
        remember();
      };
      return drag;
    }
  }
  if (!enough) return std::nullopt;
  if (auto next = ButtonCalling("LoadNextPart"))
    return Move{"next " + std::to_string(manager.index), "taps Next", TapAt(*next), nullptr};
  return std::nullopt;
}

// Builds a drag for the first shelf part, in child order, that is visible, untried, drawn on
// screen and has somewhere to go. A part without a target is skipped, not marked as tried, so it
// is looked at again next time.
std::optional<AutoplayPlayer::Move> AutoplayPlayer::AttachSomePart(CreateMonsterManager& manager, ReferenceBody& body) {
  if (!manager.partsManager) return std::nullopt;
  Camera* camera = Camera::main(engine_);
  Transform* group = Group(*manager.partsManager, manager.currentPhase.phase);
  if (!camera || !group || !group->gameObject().activeInHierarchy()) return std::nullopt;
  for (Transform* candidate : group->children()) {
    GameObject& part = candidate->gameObject();
    if (!part.activeInHierarchy() || !StillOnShelf(part) || now_.triedParts.count(&part)) continue;
    std::optional<Vector2> from = DrawnCentre(*camera, part);
    if (!from) continue;
    // The goal is a function because the press itself may change what is shown: a slot's preview
    // appears only after the part is pressed.
    std::function<std::optional<Vector2>()> to;
    std::string onto;
    bool onSurface = false;
    if (part.GetComponent<AttachObject>()) {
      std::vector<Transform*> slots = SlotsFor(part, body);
      if (slots.empty()) continue;
      // The press shows the part's preview on the slot; the finger lets go over its middle.
      Ref<Transform> slot = slots.front();
      Ref<ReferenceBody> shownOn = &body;
      // Looks the camera and the preview up again when asked, and gives no point if the slot or
      // the body is gone by then.
      to = [this, slot, shownOn]() -> std::optional<Vector2> {
        Camera* eye = Camera::main(engine_);
        GameObject* shown = slot && shownOn ? ShownOnSlot(*slot, *shownOn) : nullptr;
        return eye && shown ? DrawnCentre(*eye, *shown) : std::nullopt;
      };
      onto = "its slot";
    } else {
      // Surface parts go a little apart from one another onto the drawn torso, the second onto
      // the head when it takes them.
      std::vector<Renderer*> surfaces = Surfaces(body);
      if (surfaces.empty()) continue;
      // Only the second surface part goes to the head, and only if there is a second skin; the
      // others go to the torso.
      const size_t which = surfaces.size() > 1 && now_.surfacePlaced == 1 ? 1 : 0;
      std::optional<Rect> skin = DrawnRect(*camera, *surfaces[which]);
      if (!skin) continue;
      // Turns 2.4 radians further for each part, which spreads them round the middle of the skin.
      // The first lands 0.18 of the width to the side; the second, with cosine -0.74 and sine
      // 0.68, goes 0.13 of the width the other way and 0.12 of the height off centre.
      const float angle = static_cast<float>(now_.surfacePlaced) * 2.4f;
      Vector2 point = skin->center() + Vector2{std::cos(angle) * skin->width, std::sin(angle) * skin->height} * 0.18f;
      to = [point]() -> std::optional<Vector2> { return point; };
      onto = which == 0 ? "the body" : "the head";
      onSurface = true;
    }
    const Pace& pace = goal_.pace;
    const float scale = ScreenScale();
    // The length of the glide is worked out from the distance in pixels, which is not known until
    // the goal is.
    auto glide = [this, scale](float pixels) {
      return Frames(goal_.pace.GlideSeconds(pixels / scale, goal_.pace.dragGlide));
    };
    Ref<GameObject> dragged = &part;
    std::string what = "the part '" + part.name + "' tagged " + part.tag + " let go over " + onto;
    return Move{"drag " + part.Path(), "drags a part tagged " + part.tag + " onto " + onto,
                Gesture::Drag(*from, std::move(to), glide, Frames(pace.dropHold)),
                [this, dragged, what = std::move(what), onSurface] {
                  // Marked when the drag starts, whether or not the part will hold, so no part is
                  // dragged twice in a phase. The pending entry is what CheckAttached judges after
                  // the rest.
                  now_.triedParts.insert(dragged.Get());
                  now_.pending = {dragged, what};
                  if (onSurface) ++now_.surfacePlaced;
                }};
  }
  return std::nullopt;
}

// Judges the last drag once and forgets it, whatever the result. With nothing pending, or with the
// part destroyed meanwhile, there is nothing to fault and it returns true.
bool AutoplayPlayer::CheckAttached() {
  if (!now_.pending.part) {
    now_.pending = {};
    return true;
  }
  ReferenceBody* body = ReferenceBody::instance.Get();
  // Any depth below the body will do, since a surface part becomes a child of the mesh's node and
  // not of the body itself.
  const bool attached = body && now_.pending.part->transform().IsChildOf(body->transform());
  if (!attached) failure_ = now_.pending.what + " did not attach to the creature";
  now_.pending = {};
  return attached;
}

void AutoplayPlayer::Say(const std::string& what) { engine_.log().Info("autoplay: " + what); }

// Finds a button by the operation its click is bound to, not by its name or text, and returns the
// middle of its screen rectangle. Buttons that cannot be pressed now are skipped, so an empty
// result also means "not yet".
std::optional<Vector2> AutoplayPlayer::ButtonCalling(const std::string& operation) const {
  for (const Ref<Button>& button : watch_.buttons()) {
    if (!button || !button->IsInteractable()) continue;
    bool calls = std::any_of(button->onClick.entries.begin(), button->onClick.entries.end(),
                             [&](const EventEntry& entry) { return entry.operation == operation; });
    if (!calls) continue;
    if (RectTransform* rect = button->gameObject().GetComponent<RectTransform>()) return rect->screenRect().center();
  }
  return std::nullopt;
}

}  // namespace chimera
