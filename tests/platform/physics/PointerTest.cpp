/*
 * Plays scripted presses, moves and releases against a camera facing a target, and checks which
 * object hears them in which frame. The script sets the pointer's state by frame number, each
 * frame turns it into callbacks, and listeners write those to the shared list that Frames
 * collects. The object picked at the press owns the gesture until the release, wherever the
 * pointer goes meanwhile.
 */
#include "PhysicsFixture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace chimera::testing {
namespace {

constexpr Vector2 kOnTarget{270, 480};  // the middle of the screen, where the target is
// Close to a corner of the 540 x 960 screen, well away from the target in the centre.
constexpr Vector2 kOnNothing{20, 20};

// A camera 10 m in front of a 1 m target box, looking at it.
class PointerTest : public PhysicsFixture {
 protected:
  Input& input = engine.EmplaceService<Input>();
  // Not owned: the input service holds the source, and this pointer stays for adding script
  // entries later.
  ScriptedInput* script = nullptr;
  GameObject* target = nullptr;

  void SetUp() override {
    engine.EmplaceService<Screen>(540, 960);
    auto source = std::make_unique<ScriptedInput>();
    // Taken before the move, after which source is empty.
    script = source.get();
    input.SetSource(std::move(source));
    GameObject& camera = Object("camera", {0, 0, -10});
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    target = &Object("target");
    Box(*target);
    Listen(*target);
  }
  /// What was heard in each of the frames run.
  std::vector<std::vector<std::string>> Frames(int count) {
    // Script frames keep counting across calls: after Frames(3), the first frame of the next call
    // is number 4.
    std::vector<std::vector<std::string>> frames;
    for (int i = 0; i < count; ++i) {
      lines.clear();
      engine.Frame(0.02f);
      // A copy, as the list is cleared before the next frame.
      frames.push_back(lines);
    }
    return frames;
  }
  using Heard = std::vector<std::vector<std::string>>;
};

TEST_F(PointerTest, PressDragAndReleaseReachThePressedObjectOnTheirFrames) {
  script->At(2, ScriptedInput::Press(kOnTarget));
  script->At(4, ScriptedInput::Move(kOnNothing));  // dragged off it, and held still after
  script->At(6, ScriptedInput::Release());
  // Frame 3 reports a drag although the pointer has not moved, and the release over nothing still
  // goes to the target.
  EXPECT_EQ(Frames(7),
            (Heard{{}, {"target: down"}, {"target: drag"}, {"target: drag"}, {"target: drag"}, {"target: up"}, {}}));
}

TEST_F(PointerTest, APressAndAReleaseInOneFrameComeInThatOrder) {
  script->At(2, ScriptedInput::Press(kOnTarget));
  script->At(2, ScriptedInput::Release());
  script->At(3, ScriptedInput::Press(kOnNothing));
  script->At(4, ScriptedInput::Release());
  // No drag comes between the two, and the later press on nothing does not reach the target again.
  EXPECT_EQ(Frames(4), (Heard{{}, {"target: down", "target: up"}, {}, {}}));
}

TEST_F(PointerTest, PressesThatMissOrLandOnTheOverlayPressNothing) {
  bool overOverlay = false;
  // A filter that returns true takes the press away. The flag is captured by reference, so
  // changing it later takes effect.
  input.AddPressFilter([&](Vector2) { return overOverlay; });
  script->At(1, ScriptedInput::Press(kOnNothing));
  // Moving onto the target with the button already held does not press it.
  script->At(2, ScriptedInput::Move(kOnTarget));
  script->At(3, ScriptedInput::Release());
  EXPECT_EQ(Frames(3), (Heard{{}, {}, {}}));
  overOverlay = true;
  script->At(4, ScriptedInput::Press(kOnTarget));
  script->At(6, ScriptedInput::Release());
  EXPECT_EQ(Frames(3), (Heard{{}, {}, {}}));
}

TEST_F(PointerTest, TheIgnoreRaycastLayerAndTriggersInFront) {
  GameObject& glass = Object("glass", {0, 0, -2});
  Box(glass);
  // The glass stands between the camera and the target, but a press passes through this layer.
  glass.layer = Physics::IgnoreRaycastLayer;
  Listen(glass);
  script->At(1, ScriptedInput::Press(kOnTarget));
  script->At(2, ScriptedInput::Release());
  EXPECT_EQ(Frames(2), (Heard{{"target: down"}, {"target: up"}}));
  // A trigger in front is picked like any collider.
  GameObject& zone = Object("zone", {0, 0, -4});
  Box(zone, {1, 1, 1}, true);
  Listen(zone);
  script->At(3, ScriptedInput::Press(kOnTarget));
  script->At(4, ScriptedInput::Release());
  EXPECT_EQ(Frames(2), (Heard{{"zone: down"}, {"zone: up"}}));
}

TEST_F(PointerTest, TheCollidersOwnObjectIsPressedEvenInsideABody) {
  // Clears the middle of the screen, so the handle is the only thing to hit there.
  engine.DestroyImmediate(*target);
  GameObject& body = Object("body", {0, 5, 0});
  body.AddComponent<Rigidbody>().SetIsKinematic(true);
  Listen(body);
  GameObject& handle = Object("handle", {0, 0, 0}, &body.transform());
  Box(handle);
  Listen(handle);
  script->At(1, ScriptedInput::Press(kOnTarget));
  script->At(2, ScriptedInput::Release());
  // The body above the handle hears nothing, which differs from contacts, where the body is told
  // as well.
  EXPECT_EQ(Frames(2), (Heard{{"handle: down"}, {"handle: up"}}));
}

TEST_F(PointerTest, AnObjectDestroyedWhilePressedHearsNoMore) {
  script->At(1, ScriptedInput::Press(kOnTarget));
  script->At(4, ScriptedInput::Release());
  EXPECT_EQ(Frames(2), (Heard{{"target: down"}, {"target: drag"}}));
  engine.Destroy(*target);
  // Destruction takes effect after the next frame's input, so one more drag arrives. The release
  // in frame 4 then finds no object to tell.
  EXPECT_EQ(Frames(3), (Heard{{"target: drag"}, {}, {}}));
}

}  // namespace
}  // namespace chimera::testing
