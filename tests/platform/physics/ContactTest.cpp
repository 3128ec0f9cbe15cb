/*
 * Plays small scenes frame by frame to pin down which objects hear a trigger or collision
 * callback, how often, and what a callback may do to the world while it steps. Listeners append
 * text such as "gate: trigger runner" to the fixture's shared list, which the checks then count or
 * compare in order. That list and the engine outlive a pass of a loop, so the table tests clear
 * the one and destroy their objects before the next case. The last two tests use components that
 * act on the engine from inside the callback instead of just listening.
 */
#include "PhysicsFixture.h"

namespace chimera::testing {
namespace {

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, AKinematicRunnerEntersAStaticTriggerEachTimeItComesBack) {
  GameObject& gate = Object("gate", {0, 0, 10});
  Box(gate, {4, 4, 1}, true);
  Listen(gate);
  GameObject& runner = Object("runner", {0, 0, 0});
  Body(runner, true);
  // Disabled components hear contacts too.
  Listen(runner).SetEnabled(false);
  // Gate and runner are each 1 m deep, so they overlap while their centres are less than 1 m
  // apart. At 0.2 m a frame the runner spends about ten frames inside and cannot jump across. The
  // last step is cut to what remains, so runTo(10.2f) from 10 takes one step and does not
  // overshoot.
  auto runTo = [&](float z) {
    for (float at = runner.transform().position().z; std::fabs(at - z) > 1e-3f;) {
      at += at < z ? std::fmin(0.2f, z - at) : std::fmax(-0.2f, z - at);
      runner.transform().SetPosition({0, 0, at});
      engine.Frame(0.02f);
    }
  };
  runTo(20);
  EXPECT_EQ(lines, (std::vector<std::string>{"gate: trigger runner", "runner: trigger gate"}));
  runTo(10);  // back into it, and staying inside
  runTo(10.2f);
  Run(20);
  // One enter for the first crossing and one for the return; moving 0.2 m inside the gate and then
  // standing still adds none.
  EXPECT_EQ(Count("gate: trigger runner"), 2);
  // Going all the way out ends the overlap, which is what lets the next arrival count as a third
  // enter.
  runTo(0);
  runTo(10);
  EXPECT_EQ(Count("runner: trigger gate"), 3);
  EXPECT_EQ(Count("collision"), 0);
}

TEST_F(ContactTest, TriggerAndCollisionNeedTheRightBodies) {
  struct Case {
    const char* name;
    bool movingHasBody;
    bool movingKinematic;
    bool movingTrigger;
    bool standingTrigger;
    const char* expected;  // what the standing collider hears, or "" for nothing
  };
  // The mover's front face starts at 0.5 and the standing box begins at 2.5, so they meet after 2
  // m, about frame 20 of 40. A trigger needs a body on one side, even a kinematic one; a collision
  // with a static collider needs a dynamic body.
  const Case cases[] = {
      {"static collider into static trigger", false, false, false, true, ""},
      {"kinematic body into static trigger", true, true, false, true, "trigger"},
      {"kinematic trigger into static collider", true, true, true, false, "trigger"},
      {"kinematic body into static collider", true, true, false, false, ""},
      {"dynamic body into static collider", true, false, false, false, "collision"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    GameObject& standing = Object("standing", {0, 0, 3});
    Box(standing, {2, 2, 1}, c.standingTrigger);
    Listen(standing);
    GameObject& moving = Object("moving", {0, 0, 0});
    Box(moving, {1, 1, 1}, c.movingTrigger);
    if (c.movingHasBody) {
      Rigidbody& body = moving.AddComponent<Rigidbody>();
      body.SetUseGravity(false);
      body.SetIsKinematic(c.movingKinematic);
      // 5 m/s for 0.02 s is 0.1 m a frame, the same pace as the movers placed by hand below.
      if (!c.movingKinematic) body.SetVelocity({0, 0, 5});
    }
    for (int i = 1; i <= 40; ++i) {
      if (!c.movingHasBody || c.movingKinematic) moving.transform().SetPosition({0, 0, 0.1f * static_cast<float>(i)});
      engine.Frame(0.02f);
    }
    const std::string expected = c.expected;
    EXPECT_EQ(lines, expected.empty() ? std::vector<std::string>{}
                                      : std::vector<std::string>{"standing: " + expected + " moving"});
    // Both go before the next row, whose boxes start in the same places and would otherwise meet
    // these.
    engine.DestroyImmediate(standing);
    engine.DestroyImmediate(moving);
  }
}

// Two bodies that start inside each other push apart and are told, unless they share a group.
TEST_F(ContactTest, BodiesOfOneGroupNeverTouch) {
  struct Case {
    const char* name;
    int groupA;
    int groupB;
    bool touch;
  };
  // Group 0 stands for no group, so two bodies that both have 0 still touch, while two that both
  // have 3 do not.
  const Case cases[] = {
      {"no groups", 0, 0, true},
      {"two groups", 1, 2, true},
      {"one group", 3, 3, false},
      {"one in a group, one alone", 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    GameObject& a = Object("a", {0, 0, 0});
    GameObject& b = Object("b", {0.3f, 0, 0});
    for (GameObject* object : {&a, &b}) {
      Body(*object).SetUseGravity(false);
      Listen(*object);
    }
    a.GetComponent<Rigidbody>()->SetCollisionGroup(c.groupA);
    b.GetComponent<Rigidbody>()->SetCollisionGroup(c.groupB);
    Run(20);
    EXPECT_EQ(Count("a: collision b") == 1, c.touch);
    // The 1 m boxes start 0.3 m apart. Pushed out of each other they end up about 1 m apart, and
    // 0.9 leaves the solver some slack; in one group they stay at 0.3.
    EXPECT_EQ(b.transform().position().x - a.transform().position().x > 0.9f, c.touch);
    engine.DestroyImmediate(a);
    engine.DestroyImmediate(b);
  }
}

TEST_F(ContactTest, ADynamicBodyHittingAStaticWallTellsBoth) {
  GameObject& wall = Object("wall", {3, 0, 0});
  Box(wall, {1, 4, 4});
  Listen(wall);
  GameObject& ball = Object("ball", {0, 0, 0});
  Rigidbody& body = Body(ball);
  body.SetUseGravity(false);
  body.SetVelocity({5, 0, 0});
  CallbackLog& ballLog = Listen(ball);
  CallbackLog& wallLog = *wall.GetComponent<CallbackLog>();
  // The ball's face has 2 m to go, from 0.5 to 2.5, which takes 0.4 s at 5 m/s: 20 of these 40
  // frames.
  Run(40);
  EXPECT_EQ(lines, (std::vector<std::string>{"wall: collision ball", "ball: collision wall"}));
  // Seen from the ball: the wall, its normal pointing back at the ball, the speed they met at.
  const Collision& hit = ballLog.lastCollision;
  EXPECT_EQ(hit.collider.Get(), wall.GetComponent<Collider>());
  EXPECT_FALSE(hit.rigidbody);
  // Stops here on an empty list, since the loop below would then pass without checking anything.
  ASSERT_FALSE(hit.contacts.empty());
  for (const ContactPoint& point : hit.contacts) {
    EXPECT_NEAR(point.normal.x, -1, 1e-3f);
    EXPECT_NEAR(point.point.x, 2.5f, 0.05f);
    EXPECT_EQ(point.thisCollider.Get(), ball.GetComponent<Collider>());
  }
  // The other side's velocity minus the listener's own, from before the hit: 0 - 5 for the ball, 5
  // - 0 for the wall.
  EXPECT_NEAR(hit.relativeVelocity.x, -5, 1e-3f);
  // Seen from the wall: the ball and its body, the normal the other way.
  EXPECT_EQ(wallLog.lastCollision.rigidbody.Get(), &body);
  EXPECT_NEAR(wallLog.lastCollision.contacts.front().normal.x, 1, 1e-3f);
  EXPECT_NEAR(wallLog.lastCollision.relativeVelocity.x, 5, 1e-3f);
}

TEST_F(ContactTest, ACompoundChildAndItsBodyAreBothTold) {
  Listen(Ground());
  GameObject& body = Object("body", {0, 3, 0});
  body.AddComponent<Rigidbody>();
  Listen(body);
  GameObject& foot = Object("foot", {0, 2, 0}, &body.transform());
  Box(foot);
  Listen(foot);
  GameObject& sensor = Object("sensor", {0, 2, 0}, &body.transform());
  // Reaches 0.1 m beyond the foot on each side, so it still overlaps the ground once the foot
  // rests on it.
  Box(sensor, {1.2f, 1.2f, 1.2f}, true);
  Listen(sensor);
  Run(100);
  for (const char* line : {"ground: collision foot", "foot: collision ground", "body: collision ground",
                           "ground: trigger sensor", "sensor: trigger ground", "body: trigger ground"}) {
    EXPECT_EQ(Count(line), 1) << line;
  }
  // Nothing beyond those six: foot and sensor overlap all along, but as parts of one body they do
  // not tell each other.
  EXPECT_EQ(lines.size(), 6u);
}

/// Tries to step the world from inside a contact callback.
class Restepper : public Component {
 public:
  void OnCollisionEnter(const Collision&) override { engine().Get<Physics>().Simulate(0.02f); }
};

TEST_F(ContactTest, TheWorldCannotStepFromInsideItsOwnStep) {
  Ground();
  GameObject& box = Object("box", {0, 0.6f, 0});
  Body(box);
  box.AddComponent<Restepper>();
  // The box starts 0.1 m above the ground, so it lands within these frames and its callback asks
  // for a nested step. That request is refused with a log line, and the outer step still finishes
  // and leaves the box resting at 0.5.
  Run(10);
  EXPECT_EQ(log.Count("cannot start inside another step"), 1);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

/// Destroys or switches off its own object, or another, when its object is touched.
class Breaker : public Component {
 public:
  enum class Action { DestroySelf, DeactivateSelf, DestroyOther, DisableOtherCollider };
  Action action = Action::DestroySelf;
  int heard = 0;
  void OnCollisionEnter(const Collision& collision) override {
    ++heard;
    switch (action) {
      case Action::DestroySelf:
        engine().Destroy(gameObject());
        break;
      case Action::DeactivateSelf:
        gameObject().SetActive(false);
        break;
      case Action::DestroyOther:
        // Removes through DestroyImmediate where DestroySelf uses Destroy, so both ways are tried
        // from inside a callback.
        engine().DestroyImmediate(*collision.gameObject);
        break;
      case Action::DisableOtherCollider:
        collision.collider->SetEnabled(false);
        break;
    }
  }
};

TEST_F(ContactTest, ABodyMayGoDuringItsOwnContactCallback) {
  for (Breaker::Action action : {Breaker::Action::DestroySelf, Breaker::Action::DeactivateSelf,
                                 Breaker::Action::DestroyOther, Breaker::Action::DisableOtherCollider}) {
    SCOPED_TRACE(static_cast<int>(action));
    // Held as a Ref because it turns empty when the object is destroyed, which is how the checks
    // below can ask whether it is gone.
    Ref<GameObject> ground = &Ground();
    std::vector<Ref<GameObject>> boxes;
    for (int i = 0; i < 3; ++i) {
      GameObject& box = Object("box", {static_cast<float>(i) * 0.2f, 1.0f + static_cast<float>(i) * 1.1f, 0});
      Body(box);
      box.AddComponent<Breaker>().action = action;
      boxes.emplace_back(&box);
    }
    Run(150);
    switch (action) {
      case Breaker::Action::DestroySelf:
        for (Ref<GameObject>& box : boxes) EXPECT_FALSE(box);
        break;
      case Breaker::Action::DeactivateSelf:
        for (Ref<GameObject>& box : boxes) EXPECT_FALSE(box->activeSelf());
        break;
      case Breaker::Action::DestroyOther:
        EXPECT_FALSE(ground);
        break;
      case Breaker::Action::DisableOtherCollider:
        EXPECT_FALSE(ground->GetComponent<Collider>()->enabled());
        for (Ref<GameObject>& box : boxes) EXPECT_LT(box->transform().position().y, -1.0f);
        break;
    }
    for (Ref<GameObject>& box : boxes) {
      // DestroyOther can also remove a box that another box touched, so each Ref is asked first.
      if (box) engine.DestroyImmediate(*box);
    }
    if (ground) engine.DestroyImmediate(*ground);
    // Steps the emptied world before the next action, so that a leftover contact with a destroyed
    // object would show up here.
    Run(2);
  }
  EXPECT_EQ(log.Warnings(), 0);
}

}  // namespace
}  // namespace chimera::testing
