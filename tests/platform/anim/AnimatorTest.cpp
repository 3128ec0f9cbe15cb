/*
 * Steps an Animator through whole engine frames of a quarter second and checks the poses, state
 * changes, delivered events and log messages that result. The fixture builds a small hierarchy in
 * its own Engine, with the animator and a listener on the root. The tests fill clips, states,
 * parameters and transitions first, then hand the controller to the animator, run some frames and
 * read back transforms, the current state name or the listener's calls. Animation events reach the
 * listener by name, so its methods must be registered through reflection before a clip can call
 * them.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "testing/TestRegistration.h"

namespace chimera {

/// Receives animation events and notes the frame and argument of each.
class EventListener : public Component {
 public:
  // The frame is the engine's frame count at delivery, which is 1 during the first frame. Value
  // holds a float or a converted int argument, and stays 0 for handlers without a number.
  struct Call {
    std::string operation;
    int frame;
    float value;
    std::string text;
  };
  std::vector<Call> calls;

  void Punch() { Note("Punch", 0, {}); }
  void Step(float strength) { Note("Step", strength, {}); }
  void Count(int n) { Note("Count", static_cast<float>(n), {}); }
  void Say(std::string text) { Note("Say", 0, std::move(text)); }
  // Keeps delivery order and repeats, so an event delivered twice in one frame lists that frame
  // twice and fails an exact comparison.
  std::vector<int> FramesOf(const std::string& operation) const {
    std::vector<int> frames;
    for (const Call& c : calls) {
      if (c.operation == operation) frames.push_back(c.frame);
    }
    return frames;
  }

 private:
  void Note(const char* operation, float value, std::string text) {
    calls.push_back({operation, engine().time().frameCount, value, std::move(text)});
  }
};

namespace testing {
// The strings given here are what AnimationEvent::operation is matched against. Renaming one
// without the clips in the tests turns its events into undeliverable ones.
void RegisterTestTypes() {
  RegisterAnimTypes();
  Reflect<EventListener>("EventListener")
      .Base<Component>()
      .Method<&EventListener::Punch>("Punch")
      .Method<&EventListener::Step>("Step")
      .Method<&EventListener::Count>("Count")
      .Method<&EventListener::Say>("Say");
}
}  // namespace testing

namespace {

// A quarter has an exact binary form, so sums such as 4 x 0.25 = 1 carry no rounding error. That
// is why many checks below can compare floats with EXPECT_EQ and expect exit times to be hit on an
// exact frame.
constexpr float kFrame = 0.25f;

Vector3Key Key(float time, Vector3 value) { return {time, value}; }

// Exit time and the any-state flag keep their defaults; tests that need them set them on the
// returned value. A duration of 0 switches states without a fade.
AnimatorTransition Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                              float duration = 0) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  t.duration = duration;
  return t;
}

/// A rig "rig" / "arm" / "hand" with an animator and an event listener on the rig.
class AnimatorTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, and each one below uses an earlier one: the
  // engine makes the rig, the rig parents the arm, the arm parents the hand. The references point
  // to objects the engine holds, so it must come first and be destroyed last.
  Engine engine;
  GameObject& rig = engine.CreateObject("rig");
  Transform& arm = engine.CreateObject("arm", &rig.transform()).transform();
  Transform& hand = engine.CreateObject("hand", &arm).transform();
  Animator& animator = rig.AddComponent<Animator>();
  EventListener& listener = rig.AddComponent<EventListener>();
  AnimatorController& controller = Adopt<AnimatorController>("data/rig.controller");

  template <class T>
  T& Adopt(const std::string& path) {
    auto asset = std::make_unique<T>();
    // "data/rig.controller" gives the name "rig.controller". Without a slash, npos + 1 wraps to 0
    // and the whole path becomes the name.
    asset->name = path.substr(path.find_last_of('/') + 1);
    asset->path = path;
    return static_cast<T&>(engine.AdoptAsset(path, std::move(asset)));
  }
  /// A clip that holds the arm at x for its whole length.
  AnimationClip& HoldArmAt(const std::string& name, float x, float length = 1, bool loop = true) {
    AnimationClip& clip = Adopt<AnimationClip>("data/" + name + ".clip");
    clip.length = length;
    clip.loop = loop;
    // The three key lists are position, rotation and scale, in that order. One position key at
    // time 0 is enough to hold the value, so the arm's x tells which state is playing and, during
    // a fade, how far the blend has got.
    clip.curves.push_back({"arm", {Key(0, {x, 0, 0})}, {}, {}});
    return clip;
  }
  // Unless defaultState is set, the first state added is the one the animator starts in, so the
  // order of these calls matters.
  void AddState(const std::string& name, AnimationClip* clip) { controller.states.push_back({name, clip, 1}); }
  // The value fields are the float, int and bool defaults in that order, so a parameter added here
  // starts at zero or false.
  void AddParameter(const std::string& name, AnimatorParameterType type) {
    controller.parameters.push_back({name, type, 0, 0, false});
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }
};

TEST_F(AnimatorTest, PosesBonesByPathAndWarnsOnceAboutAMissingOne) {
  AnimationClip& clip = Adopt<AnimationClip>("data/wave.clip");
  clip.length = 1;
  clip.loop = false;
  clip.curves.push_back({"arm", {Key(0, {0, 0, 0}), Key(1, {2, 0, 0})}, {}, {}});
  // Paths are relative to the animator's object and name each level, so the hand is "arm/hand" and
  // the empty path below is the rig itself.
  clip.curves.push_back({"arm/hand", {}, {Key(0, {0, 0, 0}), Key(1, {0, 90, 0})}, {}});
  clip.curves.push_back({"", {}, {}, {Key(0, {1, 1, 1}), Key(1, {3, 3, 3})}});
  // The arm has no such child. The curve is tried over six frames but must be reported a single
  // time, and the other curves must still play.
  clip.curves.push_back({"arm/finger", {Key(0, {1, 1, 1})}, {}, {}});
  AddState("Wave", &clip);
  animator.controller = &controller;
  hand.SetLocalPosition({0, 5, 0});
  // Capture starts before the first frame because the missing bone is reported while frames run.
  LogCapture log(engine.log());

  // Two frames reach 0.5 s, halfway between the keys: x goes 0 to 2 and gives 1, the angle 0 to 90
  // gives 45, and the scale 1 to 3 gives 2.
  Frames(2);
  EXPECT_EQ(arm.localPosition(), (Vector3{1, 0, 0}));
  EXPECT_TRUE(hand.localRotation() == Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(hand.localPosition(), (Vector3{0, 5, 0})) << "a value without keys is left alone";
  EXPECT_EQ(rig.transform().localScale(), (Vector3{2, 2, 2}));
  // Six frames in total make 1.5 s, past the one second length.
  Frames(4);
  EXPECT_EQ(arm.localPosition(), (Vector3{2, 0, 0})) << "a clip that does not loop holds its last pose";
  EXPECT_EQ(log.Warnings(), 1);
  EXPECT_EQ(log.Count("arm/finger"), 1);
}

TEST_F(AnimatorTest, ACloneAnimatesItsOwnBones) {
  AnimationClip& clip = Adopt<AnimationClip>("data/rise.clip");
  clip.curves.push_back({"arm/hand", {Key(0, {0, 0, 0}), Key(1, {0, 4, 0})}, {}, {}});
  AddState("Rise", &clip);
  animator.controller = &controller;
  // The copy is made after the controller is assigned and before any frame, so both animators
  // start the same state from time 0 and should agree after one frame.
  GameObject& copy = engine.Instantiate(rig);
  Frames(1);
  Transform* copiedHand = copy.transform().Find("arm/hand");
  ASSERT_NE(copiedHand, nullptr);
  EXPECT_EQ(copiedHand->localPosition(), (Vector3{0, 1, 0}));
  EXPECT_EQ(hand.localPosition(), (Vector3{0, 1, 0}));
  // Only the copy stops. The original moves on from 1 to 2, which shows that the two share the
  // clip but not their playback or their bones.
  copy.GetComponent<Animator>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(copiedHand->localPosition(), (Vector3{0, 1, 0}));
  EXPECT_EQ(hand.localPosition(), (Vector3{0, 2, 0}));
}

TEST_F(AnimatorTest, RotationKeysTurnTheShortWayAsRotations) {
  AnimationClip& clip = Adopt<AnimationClip>("data/turn.clip");
  // Blending the angles as plain numbers would pass through 180 at the midpoint. As rotations the
  // keys are 20 degrees apart across zero, so halfway is 0.
  clip.curves.push_back({"arm", {}, {Key(0, {0, 350, 0}), Key(1, {0, 10, 0})}, {}});
  AddState("Turn", &clip);
  animator.controller = &controller;
  Frames(2);
  EXPECT_TRUE(arm.localRotation() == Quaternion::Euler(0, 0, 0));
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
  AddState("Idle", &HoldArmAt("idle", 0));
  AddState("Punch", &HoldArmAt("punch", 1, 0.5f, false));
  AddParameter("punch", AnimatorParameterType::Trigger);
  AnimatorTransition toPunch = Transition("", "Punch", {{"punch", AnimatorConditionMode::If, 0}});
  // The trigger can fire from whichever state is current, Idle included, so a trigger left set
  // would start the punch again after the return to Idle.
  toPunch.fromAnyState = true;
  AnimatorTransition back = Transition("Punch", "Idle", {});
  // With no conditions, the exit time alone decides when the punch ends.
  back.hasExitTime = true;
  controller.transitions = {toPunch, back};
  animator.controller = &controller;

  animator.SetTrigger("punch");
  // The switch and the new state's pose both show in the same frame: the arm is already at 1.
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Punch");
  EXPECT_EQ(arm.localPosition().x, 1.0f);
  Frames(2);  // the punch has played its half second
  EXPECT_EQ(animator.currentStateName(), "Idle");
  Frames(4);
  EXPECT_EQ(animator.currentStateName(), "Idle") << "the trigger fired twice";

  animator.SetTrigger("punch");
  // Set and withdrawn between two frames, the trigger is never seen by a transition.
  animator.ResetTrigger("punch");
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeThenCrossFade) {
  AddState("A", &HoldArmAt("a", 0));
  AddState("B", &HoldArmAt("b", 10));
  // The fade takes 0.5 s, which is two frames.
  AnimatorTransition t = Transition("A", "B", {}, 0.5f);
  t.hasExitTime = true;
  t.exitTime = 0.5f;
  controller.transitions = {t};
  animator.controller = &controller;

  Frames(1);
  EXPECT_FALSE(animator.isInTransition());
  Frames(1);  // A reaches half its length: the fade begins
  EXPECT_TRUE(animator.isInTransition());
  EXPECT_EQ(arm.localPosition().x, 0.0f);
  // One frame into the fade the weight is 0.25 / 0.5 = 0.5, so x is halfway from 0 to 10. The
  // current state stays A until the fade is complete.
  Frames(1);
  EXPECT_FLOAT_EQ(arm.localPosition().x, 5.0f);
  EXPECT_EQ(animator.currentStateName(), "A");
  Frames(1);
  EXPECT_FALSE(animator.isInTransition());
  EXPECT_EQ(animator.currentStateName(), "B");
  EXPECT_EQ(arm.localPosition().x, 10.0f);
}

TEST_F(AnimatorTest, ALoopingStateReachesAnExitTimeBelowOneInEveryPass) {
  AddState("A", &HoldArmAt("a", 0));
  AddState("B", &HoldArmAt("b", 10));
  AddParameter("go", AnimatorParameterType::Bool);
  AnimatorTransition t = Transition("A", "B", {{"go", AnimatorConditionMode::If, 0}});
  t.hasExitTime = true;
  t.exitTime = 0.5f;
  controller.transitions = {t};
  animator.controller = &controller;

  // Three frames reach 0.75, so this pass's exit time has gone by when "go" becomes true. Two more
  // reach 1.25, still short of the next chance at 1.5.
  Frames(3);  // past 0.5 with "go" still false
  animator.SetBool("go", true);
  Frames(2);
  EXPECT_EQ(animator.currentStateName(), "A") << "left before the next pass reached its exit time";
  Frames(1);  // 1.5: the second pass's exit time
  EXPECT_EQ(animator.currentStateName(), "B");
}

TEST_F(AnimatorTest, ConditionModes) {
  struct Case {
    AnimatorParameterType type;
    AnimatorConditionMode mode;
    // One float carries the value for all parameter types: non-zero means true for a Bool, and an
    // Int is cast back before it is set.
    float value;
    float threshold;
    bool fires;
  };
  const Case cases[] = {
      {AnimatorParameterType::Bool, AnimatorConditionMode::If, 1, 0, true},
      {AnimatorParameterType::Bool, AnimatorConditionMode::IfNot, 1, 0, false},
      {AnimatorParameterType::Bool, AnimatorConditionMode::IfNot, 0, 0, true},
      {AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f, 0.5f, false},
      {AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.6f, 0.5f, true},
      {AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.4f, 0.5f, true},
      {AnimatorParameterType::Int, AnimatorConditionMode::Equals, 3, 3, true},
      {AnimatorParameterType::Int, AnimatorConditionMode::Equals, 2, 3, false},
      {AnimatorParameterType::Int, AnimatorConditionMode::NotEqual, 2, 3, true},
      {AnimatorParameterType::Int, AnimatorConditionMode::Greater, 4, 3, true},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(row++));
    // Every row gets its own engine and controller, so no parameter or state carries over from the
    // row before.
    Engine local;
    GameObject& object = local.CreateObject("o");
    Animator& a = object.AddComponent<Animator>();
    AnimatorController c2;
    // States without a clip can still be entered and left, which keeps poses out of this test.
    c2.states = {{"From", nullptr, 1}, {"To", nullptr, 1}};
    c2.parameters = {{"p", c.type, 0, 0, false}};
    c2.transitions = {Transition("From", "To", {{"p", c.mode, c.threshold}})};
    a.controller = &c2;
    // Values are set once the controller is in place, because the names refer to its parameters.
    if (c.type == AnimatorParameterType::Bool) a.SetBool("p", c.value != 0);
    if (c.type == AnimatorParameterType::Float) a.SetFloat("p", c.value);
    if (c.type == AnimatorParameterType::Int) a.SetInteger("p", static_cast<int>(c.value));
    local.Frame(kFrame);
    EXPECT_EQ(a.currentStateName(), c.fires ? "To" : "From");
  }
}

TEST_F(AnimatorTest, AnEventFiresOncePerLoopAtItsTime) {
  AnimationClip& clip = HoldArmAt("walk", 0);
  AnimationEvent step;
  step.time = 0.5f;
  step.operation = "Step";
  step.argument = AnimationEventArgument::Float;
  step.floatValue = 2.5f;
  AnimationEvent start;
  start.time = 0;
  start.operation = "Punch";
  AnimationEvent say;
  say.time = 0.8f;
  say.operation = "Say";
  say.argument = AnimationEventArgument::String;
  say.stringValue = "hup";
  // The events are listed out of time order on purpose; delivery must follow their times, so
  // calls[1] is Step and calls[2] is Say.
  clip.events = {step, start, say};
  AddState("Walk", &clip);
  animator.controller = &controller;

  // A frame includes its start and excludes its end. Step at 0.5 therefore belongs to frame 3,
  // which plays 0.5 to 0.75, and not to frame 2. Say at 0.8 falls in frame 4, and each later pass
  // adds four frames.
  Frames(12);  // three passes of one second; frame k plays [0.25 (k - 1), 0.25 k)
  EXPECT_EQ(listener.FramesOf("Punch"), (std::vector<int>{1, 5, 9}));
  EXPECT_EQ(listener.FramesOf("Step"), (std::vector<int>{3, 7, 11}));
  EXPECT_EQ(listener.FramesOf("Say"), (std::vector<int>{4, 8, 12}));
  EXPECT_EQ(listener.calls[1].value, 2.5f);
  EXPECT_EQ(listener.calls[2].text, "hup");
}

TEST_F(AnimatorTest, EventsThatCannotBeDeliveredWarnOnce) {
  AnimationClip& clip = HoldArmAt("bad", 0, 0.5f);
  AnimationEvent wrongArgument;
  wrongArgument.operation = "Step";  // takes a float, given an int
  wrongArgument.argument = AnimationEventArgument::Int;
  AnimationEvent nobody;
  nobody.time = 0.25f;
  nobody.operation = "Vanish";
  // A method without parameters can still be called by an event that carries an argument; the
  // argument is dropped and nothing is logged.
  AnimationEvent ignoresArgument;
  ignoresArgument.time = 0.25f;
  ignoresArgument.operation = "Punch";
  ignoresArgument.argument = AnimationEventArgument::Int;
  clip.events = {wrongArgument, nobody, ignoresArgument};
  AddState("Bad", &clip);
  animator.controller = &controller;
  LogCapture log(engine.log());
  // Eight frames are 2 s, or four passes of the half second clip. Punch arrives four times, while
  // the two bad events give one warning each instead of one per pass.
  Frames(8);
  EXPECT_TRUE(listener.FramesOf("Step").empty());
  EXPECT_EQ(listener.FramesOf("Punch").size(), 4u);
  EXPECT_EQ(log.Warnings(), 2);
  EXPECT_EQ(log.Count("Vanish"), 1);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPose) {
  AnimationClip& clip = Adopt<AnimationClip>("data/slide.clip");
  clip.loop = false;
  clip.curves.push_back({"arm", {Key(0, {0, 0, 0}), Key(1, {4, 0, 0})}, {}, {}});
  AddState("Slide", &clip);
  animator.controller = &controller;
  // The arm moves 1 per frame here, so x counts the frames the animator has really played.
  Frames(2);
  ASSERT_EQ(arm.localPosition().x, 2.0f);
  animator.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(arm.localPosition().x, 2.0f);
  // The object is made inactive before the animator is enabled again, so no frame runs with both
  // on. Either one being off must stop playback.
  rig.SetActive(false);
  animator.SetEnabled(true);
  Frames(2);
  EXPECT_EQ(arm.localPosition().x, 2.0f) << "an inactive object's animator moved";
  rig.SetActive(true);
  Frames(1);
  EXPECT_EQ(arm.localPosition().x, 3.0f) << "it resumes where it stopped";
}

TEST_F(AnimatorTest, ParametersByNameWithDefaultsAndWarningsForBadNames) {
  controller.parameters = {{"speed", AnimatorParameterType::Float, 0.5f, 0, false},
                           {"move", AnimatorParameterType::Bool, 0, 0, true},
                           {"legs", AnimatorParameterType::Int, 0, 2, false}};
  AddState("Idle", nullptr);
  animator.controller = &controller;
  LogCapture log(engine.log());
  // Defaults can be read as soon as the controller is assigned, before any frame has run.
  EXPECT_EQ(animator.GetFloat("speed"), 0.5f);
  EXPECT_TRUE(animator.GetBool("move"));
  EXPECT_EQ(animator.GetInteger("legs"), 2);
  animator.SetFloat("speed", 1);
  animator.SetBool("move", false);
  animator.SetInteger("legs", 4);
  EXPECT_EQ(animator.GetFloat("speed"), 1.0f);
  EXPECT_FALSE(animator.GetBool("move"));
  EXPECT_EQ(animator.GetInteger("legs"), 4);
  EXPECT_EQ(log.Warnings(), 0);

  // Nine bad calls give two warnings: one for the unknown name, shared by its setter and getter,
  // and one for using a Float as a trigger. An unknown Bool reads false even after it was set to
  // true.
  for (int i = 0; i < 3; ++i) {
    animator.SetBool("drunk", true);
    EXPECT_FALSE(animator.GetBool("drunk"));
    animator.SetTrigger("speed");
  }
  EXPECT_EQ(log.Warnings(), 2);
  EXPECT_EQ(animator.GetFloat("speed"), 1.0f) << "a call of the wrong kind changed the value";
}

TEST_F(AnimatorTest, BrokenControllerAndClipDataIsReportedAndSkipped) {
  AnimationClip& clip = Adopt<AnimationClip>("data/jumbled.clip");
  clip.loop = false;
  // The later key comes first. Played in time order, the arm is at 2 after half a second.
  clip.curves.push_back({"arm", {Key(1, {4, 0, 0}), Key(0, {0, 0, 0})}, {}, {}});
  AnimationClip& empty = Adopt<AnimationClip>("data/empty.clip");
  // The animator never enters this state, because every transition to it is broken, yet the zero
  // length is still reported.
  empty.length = 0;
  AddState("Move", &clip);
  AddState("Still", &empty);
  AddParameter("go", AnimatorParameterType::Float);
  // No state has this name, so the animator falls back to the first one, Move.
  controller.defaultState = "Missing";
  // Each transition is broken in its own way: an unknown target state, an unknown parameter, and
  // an If condition on a Float parameter. None of them may fire.
  controller.transitions = {Transition("Move", "Nowhere", {}),
                            Transition("Move", "Still", {{"gone", AnimatorConditionMode::If, 0}}),
                            Transition("Move", "Still", {{"go", AnimatorConditionMode::If, 0}})};
  animator.controller = &controller;
  LogCapture log(engine.log());
  Frames(2);
  // Default state, three transitions, the key order and the clip length: each said once.
  EXPECT_EQ(log.lines().size(), 6u);
  EXPECT_EQ(animator.currentStateName(), "Move");
  EXPECT_EQ(arm.localPosition().x, 2.0f) << "the keys are played in time order";
  Frames(2);
  EXPECT_EQ(log.lines().size(), 6u);
}

}  // namespace
}  // namespace chimera
