/*
 * Plays the game by itself, one step per frame: AfterFrame follows the attempt, checks health,
 * raises the milestone reached, and then continues the running gesture, rests, or asks Decide for
 * a new one. Decide reads the live scene and picks the next action, from choosing a torso through
 * assembly, steering and the fight to playing again. Progress within an attempt lives in now_,
 * which is cleared when a later LevelManager appears. A new gesture waits until the last one and
 * its rest are over, because that is when CheckAttached judges the previous drag. A text in
 * failure_ ends play.
 */
#include "autoplay/AutoplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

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
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/vcam/CameraBrain.h"
#include "track/Gate.h"

namespace chimera {

namespace {

// Frames a drag glides over and rests before letting go: long enough for a part to follow the
// finger and fly onto its slot.
constexpr int kDragFrames = 30;
constexpr int kHoldFrames = 30;
// Frames to let things settle after a gesture.
constexpr int kRestFrames = 20;
// Limit on the drags in one phase; once it is used up, AssemblePhase turns to the Next button if
// the phase has its minimum.
constexpr int kTriesPerPhase = 12;
// Taps on the villain come in bursts a few frames apart; the punch meter is charged as fast as
// a finger can go.
constexpr int kFightTaps = 10;
constexpr int kFramesBetweenFightTaps = 4;
constexpr int kChargeTaps = 60;
constexpr int kFramesBetweenChargeTaps = 2;
// The end of a level stays on screen a moment, so that the last pictures show how it ended.
constexpr int kOutcomeFrames = 120;

// Steering: where the thumb rests, how long a nudge glides and is held (the creature only moves
// sideways while the finger is down), the largest nudge, and how near is lined up.
constexpr Vector2 kThumb{270, 220};
constexpr int kNudgeFrames = 4;
constexpr int kNudgeHoldFrames = 14;
constexpr float kLargestNudge = 160;
// Dead zone for steering: a sideways error smaller than this gets no nudge, so the creature is not
// pushed back and forth around its aim.
constexpr float kLinedUp = 6;
// The creature counts as through a gate once it is this far beyond it.
constexpr float kPastGate = 0.6f;

/// Gates that stand in a pair, as the track's gates do; a lone trigger gate is no choice.
std::vector<Gate*> PairedGates(Engine& engine);

/// A gate's header and word as a player reads them, icons spelled out.
std::string GateReading(const Gate& gate) {
  static const char* const kIcons[][2] = {
      {"<sprite=0>", "-"}, {"<sprite=1>", "+"}, {"<sprite=2>", "x"}, {"<sprite=3>", "/"}};
  std::string text = (gate.headLabel ? gate.headLabel->text() : "") + " " + (gate.label ? gate.label->text() : "");
  for (const auto& [tag, sign] : kIcons) {
    // Each search starts again at the front of the text. It ends because none of the signs
    // contains a tag, so every replacement leaves one tag fewer.
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag))
      text.replace(at, std::strlen(tag), sign);
  }
  return text;
}

/// What a player reads off a gate: its icon and header colour say whether it helps.
bool Helps(const Gate& gate) { return gate.gateType == GateType::ADD || gate.gateType == GateType::MUL; }

// Gathers the components of type T from the hierarchies of all roots into one list. The cast also
// accepts types derived from T, and a component's own enabled flag is not looked at, so callers
// that care must test it.
template <class T>
std::vector<T*> ActiveComponents(Engine& engine) {
  std::vector<T*> found;
  // Asked every frame, so one list gathers every root's rather than a list made per root.
  static_assert(!std::is_base_of_v<T, Transform>, "the node is not among an object's components()");
  for (GameObject* root : engine.Roots()) {
    root->ForEachInHierarchy(false, [&found](const GameObject& object) {
      for (const auto& component : object.components()) {
        if (auto* wanted = dynamic_cast<T*>(component.get())) found.push_back(wanted);
      }
      return true;
    });
  }
  return found;
}

// BODY has no group here because a torso is tapped in ChooseTorso, not dragged from the shelf.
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

// A slot counts as free while its object is active in the hierarchy; empty references are skipped.
// PartsWanted relies on the size of this list as the number of places still open.
std::vector<Transform*> FreeSlots(const std::vector<Ref<Transform>>& slots) {
  std::vector<Transform*> free;
  for (const Ref<Transform>& slot : slots) {
    if (slot && slot->gameObject().activeInHierarchy()) free.push_back(slot.Get());
  }
  return free;
}

/// The slots a part of this tag goes to.
std::vector<Transform*> SlotsFor(const GameObject& part, ReferenceBody& body) {
  if (part.CompareTag(Tags::Leg)) return FreeSlots(body.legs);
  if (part.CompareTag(Tags::Arm)) return FreeSlots(body.hands);
  if (part.CompareTag(Tags::Head) && body.head) return {body.head.Get()};
  return {};
}

/// The slot's preview of the pressed part, or its see-through default when there is none: what
/// a player sees on the creature and drops onto.
GameObject* ShownOnSlot(Transform& slot, ReferenceBody& body) {
  // The head slot answers from its own preview alone and does not fall back to a child as the limb
  // slots do.
  if (&slot == body.head.Get()) return body.oldHead ? &body.oldHead->gameObject() : nullptr;
  for (const auto* previews : {&body.oldLegs, &body.oldHands}) {
    for (const Ref<GameObject>& preview : *previews) {
      // The preview lists cover all slots of a kind, so the parent tells which preview belongs to
      // this one.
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
    // An anchor with no mesh is left out, so a position in this list is not the anchor's position
    // in the hierarchy.
    if (anchor->skinnedMeshRenderer) surfaces.push_back(anchor->skinnedMeshRenderer.Get());
  }
  return surfaces;
}

// A part can still be dragged while it has its drag and an enabled attach or place behaviour.
// PlaceObject disables itself when it is let go over the body and then destroys the drag, so a
// placed part drops out of this test.
bool StillOnShelf(const GameObject& part) {
  const DragObject* drag = part.GetComponent<DragObject>();
  const AttachObject* attach = part.GetComponent<AttachObject>();
  const PlaceObject* place = part.GetComponent<PlaceObject>();
  return drag && ((attach && attach->enabled()) || (place && place->enabled()));
}

std::vector<Gate*> PairedGates(Engine& engine) {
  std::vector<Gate*> gates = ActiveComponents<Gate>(engine);
  gates.erase(std::remove_if(gates.begin(), gates.end(), [](Gate* g) { return !g->AdjacentGate; }), gates.end());
  return gates;
}

/// How many limbs of a kind the creature shows: the positions of its active set, none when hidden.
int LimbsShown(const std::vector<Ref<GameObject>>& sets, int index) {
  if (index < 0 || index >= static_cast<int>(sets.size()) || !sets[static_cast<size_t>(index)]) return 0;
  return static_cast<int>(sets[static_cast<size_t>(index)]->GetComponentsInChildren<PartAnimator>().size());
}

}  // namespace

// Seeding the generator from the goal makes the torso picks repeat for the same seed, as long as
// the same candidates are offered in the same order.
AutoplayPlayer::AutoplayPlayer(Engine& engine, ScriptedInput& script, AutoplayGoal goal)
    : engine_(engine), script_(script), goal_(goal), random_(goal.seed) {}

void AutoplayPlayer::AfterFrame() {
  // Once a driven walker has been found, walk_ stays set and takes every later frame, so none of
  // the assembly and fight logic below runs in that session.
  if (walk_ || PlaygroundWalk::FindDrivenWalker(engine_)) {
    if (!walk_) walk_.emplace(engine_, script_);
    if (walk_->AfterFrame()) {
      if (walk_->passed()) now_.reached = Milestone::Walked;
      engine_.RequestQuit(0);
    }
    return;
  }
  // Comes first so that everything below works on the fresh now_ when a new scene has just
  // appeared.
  FollowAttempt();
  // If more frames run after a failure, they neither play on nor report it again.
  if (!failure_.empty()) return;
  if (std::optional<std::string> broken = health_.Check(engine_)) {
    failure_ = *broken + " at frame " + std::to_string(engine_.time().frameCount);
    Say(failure_);
    engine_.RequestQuit(1);
    return;
  }
  UpdateMilestone();
  // UpdateMilestone can set failure_ through CheckOutcome, which has by then logged it and asked
  // to quit.
  if (!failure_.empty()) return;
  if (now_.reached >= Milestone::Outcome) ++now_.framesAtOutcome;
  if (goalReached()) {
    // A goal that lies before the outcome ends the run at once. At the outcome the end waits for
    // 120 counted frames, and endSaid_ keeps the closing line from being logged in each further
    // frame.
    if (now_.reached < Milestone::Outcome || now_.framesAtOutcome >= kOutcomeFrames) {
      if (!endSaid_) Say("ends with " + Figures());
      endSaid_ = true;
      engine_.RequestQuit(0);
    }
    return;
  }
  if (now_.gesture) {
    // Play returns false when the gesture is over. The rest that follows gives the game time to
    // react before the result is judged and the next step chosen.
    if (!now_.gesture->Play(script_)) {
      now_.gesture.reset();
      now_.restFrames = kRestFrames;
    }
    return;
  }
  if (now_.restFrames > 0) {
    --now_.restFrames;
    return;
  }
  // Gesture and rest are both over here, so a dragged part has had its time to reach the creature;
  // judging it earlier could fail a part still on its way.
  if (!CheckAttached()) {
    Say(failure_);
    engine_.RequestQuit(1);
    return;
  }
  now_.gesture = Decide();
  // The first step of a new gesture is played in the frame that decided it. A gesture that is over
  // at once is dropped and treated like no decision.
  if (now_.gesture && !now_.gesture->Play(script_)) now_.gesture.reset();
  // With nothing to do, the next five frames only count down and the sixth decides again, which
  // spares a scan of the whole scene in every frame.
  if (!now_.gesture) now_.restFrames = 5;
}

// A LevelManager other than the remembered one marks a new scene. The first one seen starts
// attempt 0; each later one raises attempt_ and clears now_, so no gesture, milestone or tried
// part of the old scene carries over.
void AutoplayPlayer::FollowAttempt() {
  LevelManager* levels = LevelManager::instance.Get();
  if (!levels || levels == attemptScene_.Get()) return;
  if (sceneSeen_) {
    ++attempt_;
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
  auto megabytes = [&figures](std::optional<long long> bytes, const char* what) {
    // A figure that is not available is left out of the line, so it cannot be mistaken for zero.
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

bool AutoplayPlayer::WantsWin() const {
  switch (goal_.outcome) {
    case FightOutcome::Win:
      return true;
    case FightOutcome::Lose:
      return false;
    case FightOutcome::Mixed:
      // Attempts count from 0, so the first is to be won, the second lost, the third won, and so
      // on.
      return attempt_ % 2 == 0;
  }
  return true;
}

// Counts the result and treats one that differs from WantsWin as a failure of the run. The
// comparison is meaningful because Fight acts on the same answer: it taps when a win is wanted and
// stays idle when a loss is.
void AutoplayPlayer::CheckOutcome(bool won) {
  ++(won ? wins_ : losses_);
  Say("attempt " + std::to_string(attempt_ + 1) + (won ? " won" : " lost"));
  if (won == WantsWin()) return;
  failure_ = "attempt " + std::to_string(attempt_ + 1) + " was to be " + (WantsWin() ? "won" : "lost") + " but was " +
             (won ? "won" : "lost");
  Say(failure_);
  engine_.RequestQuit(1);
}

std::optional<Gesture> AutoplayPlayer::PlayAgain() {
  // The button is tapped at most once per attempt, and only after the outcome has been on screen
  // for its 120 frames. The flag is cleared with the rest of now_ when the next scene appears.
  if (now_.playAgainTapped || now_.framesAtOutcome < kOutcomeFrames) return std::nullopt;
  auto button = ButtonCalling("ReloadScene");
  // The flag is still unset here, so a button that is not yet there is looked for again later.
  if (!button) return std::nullopt;
  now_.playAgainTapped = true;
  Say("taps Play again");
  return Gesture::Tap(*button);
}

// Works out the furthest milestone the scene shows in this frame, then climbs to it. Within an
// attempt now_.reached does not go down here, even when the state that proved a milestone has gone
// again.
void AutoplayPlayer::UpdateMilestone() {
  Milestone now = Milestone::None;
  if (CreateMonsterManager* manager = CreateMonsterManager::instance.Get()) {
    int phases = static_cast<int>(manager->monsterData.size());
    if (manager->index >= 1) now = Milestone::Torso;
    // With five entries, index 1 means the torso is chosen and index 5 that the last phase is
    // done. Asking for at least two entries keeps an empty or single-entry list from counting as
    // assembled as soon as the torso is.
    if (phases >= 2 && manager->index >= phases) now = Milestone::Assembled;
  }
  if (ReferenceBody* body = ReferenceBody::instance.Get()) {
    // Remembered for the whole attempt, so the run still counts in a frame where the controller is
    // off again.
    if (body->movementController && body->movementController->enabled()) now_.runStarted = true;
    // The started run has to be asked first: PassedLastGate is also true when there are no paired
    // gates, which would otherwise report a run before it began.
    if (now_.runStarted && PassedLastGate(*body)) {
      // reached is raised to at least Run at the end of this same call, so the creature is
      // described once per attempt.
      if (now_.reached < Milestone::Run) SayCreature(*body);
      now = std::max(now, Milestone::Run);
    }
    if (body->fightManager && body->fightManager->enabled()) now = std::max(now, Milestone::Fight);
  }
  bool won = false;
  // The gameover flag alone is not enough; a win or lose panel must also be in view, since the
  // panel is what tells the two results apart.
  if (LevelManager* levels = LevelManager::instance.Get(); levels && levels->gameover && UIManager::instance) {
    UIManager& ui = *UIManager::instance;
    won = ui.gameWinPanel && ui.gameWinPanel->activeInHierarchy();
    bool lost = ui.gameLosePanel && ui.gameLosePanel->activeInHierarchy();
    if (won || lost) now = std::max(now, Milestone::Outcome);
  }
  // Taken before the loop below raises reached. Afterwards the test would be false, and the
  // outcome would go unchecked.
  const bool outcomeShown = now_.reached < Milestone::Outcome && now >= Milestone::Outcome;
  // Climbing one value at a time also logs milestones that were skipped because several became
  // true in the same frame.
  while (now_.reached < now) {
    now_.reached = static_cast<Milestone>(static_cast<int>(now_.reached) + 1);
    Say(std::string("reached ") + MilestoneName(now_.reached) + " at frame " +
        std::to_string(engine_.time().frameCount));
  }
  if (outcomeShown) CheckOutcome(won);
}

// The tests form a priority list in which the first that yields a gesture wins. Returning none is
// normal and means wait: AfterFrame asks again after a short rest.
std::optional<Gesture> AutoplayPlayer::Decide() {
  if (now_.reached >= Milestone::Outcome) return PlayAgain();
  // Like a player, it waits for the view to settle before it reaches for anything.
  if (Camera* camera = Camera::main(engine_)) {
    if (CameraBrain* brain = camera->gameObject().GetComponent<CameraBrain>(); brain && brain->isBlending())
      return std::nullopt;
  }
  if (auto claim = ClaimRevealedPart()) return claim;
  CreateMonsterManager* manager = CreateMonsterManager::instance.Get();
  if (!manager) return std::nullopt;
  // Index 0 is the torso choice, the following entries of monsterData are part phases, and an
  // index at or past the end means assembly is finished.
  if (manager->index == 0) return ChooseTorso();
  if (manager->index < static_cast<int>(manager->monsterData.size())) return AssemblePhase(*manager);
  ReferenceBody* body = ReferenceBody::instance.Get();
  if (!body || goal_.until <= Milestone::Assembled) return std::nullopt;
  if (body->movementController && body->movementController->enabled()) return Steer(*body);
  // The Run button matters only before the gates are passed. Once the controller is on, the line
  // above has already turned to steering.
  if (now_.reached < Milestone::Run) {
    if (auto run = ButtonCalling("Move")) {
      Say("taps Run");
      return Gesture::Tap(*run);
    }
  }
  if (now_.reached >= Milestone::Fight) return Fight();
  return std::nullopt;
}

std::optional<Gesture> AutoplayPlayer::Fight() {
  // To lose, it simply leaves the villain and the meter alone.
  if (!WantsWin()) return std::nullopt;
  if (UIManager* ui = UIManager::instance.Get(); ui && ui->finalPunchSlider) {
    Slider& meter = *ui->finalPunchSlider;
    // A visible punch meter takes precedence over the villain, and the taps then go to the middle
    // of the meter.
    if (meter.gameObject().activeInHierarchy()) {
      RectTransform* rect = meter.gameObject().GetComponent<RectTransform>();
      if (!rect) return std::nullopt;
      Say("charges the final punch");
      return Gesture::Taps(rect->screenRect().center(), kChargeTaps, kFramesBetweenChargeTaps);
    }
  }
  LevelManager* levels = LevelManager::instance.Get();
  Villan* villain = Villan::instance.Get();
  if (!levels || levels->gameover || !villain) return std::nullopt;
  // The middle of what the player sees of the villain.
  Camera* camera = Camera::main(engine_);
  std::optional<Vector2> point = camera ? DrawnCentre(*camera, villain->gameObject()) : std::nullopt;
  if (!point) return std::nullopt;
  Say("taps the villain");
  return Gesture::Taps(*point, kFightTaps, kFramesBetweenFightTaps);
}

// Picks the gate to aim for: first the nearest one still ahead, then whichever of its pair suits
// the policy.
Gate* AutoplayPlayer::ChosenGateAhead(const ReferenceBody& body) const {
  const float x = body.transform().position().x;
  Gate* nearest = nullptr;
  for (Gate* gate : PairedGates(engine_)) {
    float gateX = gate->transform().position().x;
    // The creature runs toward smaller x. At x 10 the limit is 9.4, so a gate at 9.5 is skipped as
    // being passed; of gates at 8 and 3 the larger, 8, is the nearer.
    if (gateX >= x - kPastGate) continue;  // behind, or being passed
    if (!nearest || gateX > nearest->transform().position().x) nearest = gate;
  }
  if (!nearest) return nullptr;
  Gate* other = nearest->AdjacentGate.Get();
  bool wantHelp = goal_.policy == GatePolicy::Grow;
  // The nearest gate is kept if it suits the policy or if its partner is no better. With Grow, an
  // unhelpful nearest gate gives way only to a partner that helps.
  if (Helps(*nearest) == wantHelp || !other || Helps(*other) != wantHelp) return nearest;
  return other;
}

bool AutoplayPlayer::PassedLastGate(const ReferenceBody& body) const {
  const float x = body.transform().position().x;
  std::vector<Gate*> gates = PairedGates(engine_);
  // A gate at x 3 is behind once the creature is below 2.4, and each paired gate must be behind.
  return std::all_of(gates.begin(), gates.end(),
                     [x](Gate* gate) { return x < gate->transform().position().x - kPastGate; });
}

// Gives one sideways correction per call. The positions are measured afresh each time, so a nudge
// that falls short or goes too far is made up for by the next one.
std::optional<Gesture> AutoplayPlayer::Steer(ReferenceBody& body) {
  Gate* gate = ChosenGateAhead(body);
  if (!gate) return std::nullopt;
  if (gate != now_.steeringFor) {
    now_.steeringFor = gate;
    Say("steers for the gate showing " + GateReading(*gate));
  }
  // The gate's main panel is the aim while it is in view, otherwise its header is.
  Renderer* panel = gate->ren && gate->ren->gameObject().activeInHierarchy() ? gate->ren.Get() : gate->headerRen.Get();
  Renderer* creature = body.objectHolder ? body.objectHolder->gameObject().GetComponentInChildren<Renderer>() : nullptr;
  Camera* camera = Camera::main(engine_);
  if (!panel || !creature || !camera) return std::nullopt;
  std::optional<Rect> aim = DrawnRect(*camera, *panel);
  std::optional<Rect> self = DrawnRect(*camera, *creature);
  if (!aim || !self) return std::nullopt;
  // Both centres are in screen space, so a positive error means the gate appears to the right of
  // the creature.
  float error = aim->center().x - self->center().x;
  if (std::abs(error) < kLinedUp) return std::nullopt;
  // An error of 400 is cut to 160 and drags the thumb from x 270 to 430; an error of -40 stays
  // whole and drags it to 230.
  float nudge = std::clamp(error, -kLargestNudge, kLargestNudge);
  return Gesture::Drag(kThumb, {kThumb.x + nudge, kThumb.y}, kNudgeFrames, kNudgeHoldFrames);
}

void AutoplayPlayer::SayCreature(const ReferenceBody& body) {
  float size = body.transform().localScale().x;
  const EvolutionLogic* evolution = body.evolutionLogic.Get();
  // The two scales multiply: a body scale of 1.2 with a scaled object at 1.5 is reported as 1.8.
  // Only x is read from each.
  if (evolution && evolution->objectToScale) size *= evolution->objectToScale->localScale().x;
  char line[200];
  std::snprintf(line, sizeof line,
                "the creature has %d legs and %d arms, body size %.3g, evolution level %d, %d points",
                LimbsShown(body.m_Legs, body.legIndex), LimbsShown(body.m_Hands, body.handIndex),
                static_cast<double>(size), evolution ? evolution->level : 0, evolution ? evolution->pointCollected : 0);
  Say(line);
}

// If the panel is open but no claim button can be pressed, this returns none and Decide goes on to
// its other steps.
std::optional<Gesture> AutoplayPlayer::ClaimRevealedPart() {
  LevelManager* levels = LevelManager::instance.Get();
  if (!levels || !levels->showUnlocked) return std::nullopt;
  ShowUnlockedPart& reveal = *levels->showUnlocked;
  if (!reveal.m_panel || !reveal.m_panel->activeInHierarchy()) return std::nullopt;
  if (auto button = ButtonCalling("ClaimItem")) {
    // The name the panel shows is what the player claims.
    Say("claims the revealed part '" + (reveal.m_nameLabel ? reveal.m_nameLabel->text() : std::string()) + "'");
    return Gesture::Tap(*button);
  }
  return std::nullopt;
}

std::optional<Gesture> AutoplayPlayer::ChooseTorso() {
  std::vector<Select3DObject*> candidates = ActiveComponents<Select3DObject>(engine_);
  if (candidates.empty()) return std::nullopt;
  // The upper bound of this distribution is inclusive, hence the minus one; the check for an empty
  // list above keeps it from wrapping around to a huge number.
  std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
  // The draw is used up even if this torso turns out not to be in view, so the next try may pick
  // another.
  Select3DObject& chosen = *candidates[pick(random_)];
  Camera* camera = Camera::main(engine_);
  if (!camera) return std::nullopt;
  if (auto point = DrawnCentre(*camera, chosen.gameObject())) {
    Say("taps a torso");
    return Gesture::Tap(*point);
  }
  return std::nullopt;
}

int AutoplayPlayer::PartsLeft(CreateMonsterPhase phase) const {
  CreateMonsterManager* manager = CreateMonsterManager::instance.Get();
  Transform* group = manager && manager->partsManager ? Group(*manager->partsManager, phase) : nullptr;
  if (!group) return 0;
  // Only direct children of the group are counted, which are the same candidates AttachSomePart
  // goes through.
  return static_cast<int>(std::count_if(group->children().begin(), group->children().end(), [](Transform* child) {
    return child->gameObject().activeInHierarchy() && StillOnShelf(child->gameObject());
  }));
}

// Gives the total that manager.count should reach in this phase, not the number still to add. It
// reads the live manager without a test, so it may only be called while one exists.
int AutoplayPlayer::PartsWanted(const MonsterCreateData& phase, ReferenceBody& body) const {
  const int count = CreateMonsterManager::instance->count;
  int wanted = phase.minimumNumberOfPartsNeeded;
  switch (phase.phase) {
    case CreateMonsterPhase::LEG:
      // With a minimum of 1, one leg attached and three slots free, the total wanted is max(1, 1 +
      // 3) = 4.
      wanted = std::max(wanted, count + static_cast<int>(FreeSlots(body.legs).size()));
      break;
    case CreateMonsterPhase::HAND:
      wanted = std::max(wanted, count + static_cast<int>(FreeSlots(body.hands).size()));
      break;
    case CreateMonsterPhase::HEAD:
      // One head is wanted even when the phase would let the player go on without any.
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

std::optional<Gesture> AutoplayPlayer::AssemblePhase(CreateMonsterManager& manager) {
  // Tries and tried parts belong to one phase, so a change of index starts both afresh.
  if (now_.phaseIndex != manager.index) {
    now_.phaseIndex = manager.index;
    now_.triesInPhase = 0;
    now_.triedParts.clear();
  }
  ReferenceBody* body = ReferenceBody::instance.Get();
  if (!body) return std::nullopt;
  const MonsterCreateData& phase = manager.currentPhase;
  bool enough = manager.count >= phase.minimumNumberOfPartsNeeded;
  // Dragging goes on past the minimum until the wanted total or the limit on tries is reached.
  // When no part can be dragged, control falls through to the Next button below.
  if (manager.count < PartsWanted(phase, *body) && now_.triesInPhase < kTriesPerPhase) {
    if (auto drag = AttachSomePart(manager, *body)) {
      ++now_.triesInPhase;
      return drag;
    }
  }
  // Below the minimum the phase is not left; a later call looks for a part again.
  if (!enough) return std::nullopt;
  if (auto next = ButtonCalling("LoadNextPart")) {
    Say("taps Next");
    return Gesture::Tap(*next);
  }
  return std::nullopt;
}

// Takes the first candidate on the shelf that is untried, in view and has somewhere to go, and
// turns it into a drag. A part with an AttachObject goes to a slot, any other onto a drawn skin.
std::optional<Gesture> AutoplayPlayer::AttachSomePart(CreateMonsterManager& manager, ReferenceBody& body) {
  if (!manager.partsManager) return std::nullopt;
  Camera* camera = Camera::main(engine_);
  Transform* group = Group(*manager.partsManager, manager.currentPhase.phase);
  if (!camera || !group || !group->gameObject().activeInHierarchy()) return std::nullopt;
  for (Transform* candidate : group->children()) {
    GameObject& part = candidate->gameObject();
    if (!part.activeInHierarchy() || !StillOnShelf(part) || now_.triedParts.count(&part)) continue;
    std::optional<Vector2> from = DrawnCentre(*camera, part);
    // A part that is not drawn is passed over without being marked as tried, so it can still be
    // taken once it comes into view.
    if (!from) continue;
    std::function<std::optional<Vector2>()> to;
    std::string onto;
    if (part.GetComponent<AttachObject>()) {
      std::vector<Transform*> slots = SlotsFor(part, body);
      if (slots.empty()) continue;
      // The press shows the part's preview on the slot; the finger lets go over its middle.
      Ref<Transform> slot = slots.front();
      // The target is worked out later, while the gesture plays, so the slot and the body are held
      // as Refs and tested there instead of being assumed alive.
      Ref<ReferenceBody> shownOn = &body;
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
      // Only the part with count 1, the second, goes to the second skin, and only if there is one;
      // all others go to the first.
      const size_t which = surfaces.size() > 1 && now_.surfacePlaced == 1 ? 1 : 0;
      std::optional<Rect> skin = DrawnRect(*camera, *surfaces[which]);
      if (!skin) continue;
      // Turning by 2.4 radians per part spreads the drop points around the centre. Count 0 lands
      // 0.18 of the width to the side; count 1 lands at about -0.13 of the width and 0.12 of the
      // height.
      const float angle = static_cast<float>(now_.surfacePlaced) * 2.4f;
      Vector2 point = skin->center() + Vector2{std::cos(angle) * skin->width, std::sin(angle) * skin->height} * 0.18f;
      to = [point]() -> std::optional<Vector2> { return point; };
      onto = which == 0 ? "the body" : "the head";
      // Counts drags begun, not parts attached, so the next part gets a new point even if this one
      // misses.
      ++now_.surfacePlaced;
    }
    // Marked before the drag is played, so that one part cannot use up all the tries of the phase.
    now_.triedParts.insert(&part);
    // Leaves the part and a ready-made description for CheckAttached, which runs when the drag and
    // its rest are over.
    now_.pending = {&part, "the part '" + part.name + "' tagged " + part.tag + " let go over " + onto};
    Say("drags a part tagged " + part.tag + " onto " + onto);
    return Gesture::Drag(*from, std::move(to), kDragFrames, kHoldFrames);
  }
  return std::nullopt;
}

// With no drag pending there is nothing to judge and the check passes. Otherwise the part must by
// now sit below the creature's node, which is where both slots and body skins are. pending is
// cleared either way, so each drag is judged once.
bool AutoplayPlayer::CheckAttached() {
  if (!now_.pending.part) {
    now_.pending = {};
    return true;
  }
  ReferenceBody* body = ReferenceBody::instance.Get();
  const bool attached = body && now_.pending.part->transform().IsChildOf(body->transform());
  if (!attached) failure_ = now_.pending.what + " did not attach to the creature";
  now_.pending = {};
  return attached;
}

void AutoplayPlayer::Say(const std::string& what) { engine_.log().Info("autoplay: " + what); }

// Finds a button by the operation its click is bound to, so labels and object names do not matter.
// The first active, interactable match that has a screen rectangle wins, and its centre is the
// point to tap.
std::optional<Vector2> AutoplayPlayer::ButtonCalling(const std::string& operation) const {
  for (Button* button : ActiveComponents<Button>(engine_)) {
    if (!button->IsInteractable()) continue;
    bool calls = std::any_of(button->onClick.entries.begin(), button->onClick.entries.end(),
                             [&](const EventEntry& entry) { return entry.operation == operation; });
    if (!calls) continue;
    if (RectTransform* rect = button->gameObject().GetComponent<RectTransform>()) return rect->screenRect().center();
  }
  return std::nullopt;
}

}  // namespace chimera
