/*
 * Builds small scenes in a GameWorld, advances them frame by frame and checks what the flow
 * components have done to their objects. Two fixtures serve the tutorial hand and the tutorial
 * cue; the other tests make their own world. The hand, the cue and the message controller are set
 * up on an inactive object and then switched on, because activation is what starts them. Input is
 * queued on the world's pointer and is seen by a later step. A step given no length lasts a
 * sixtieth of a second, and the frame counts rest on that: 30 frames are half a second.
 */
#include <gtest/gtest.h>

#include "flow/PlayAnimationFX.h"
#include "flow/PopEffect.h"
#include "flow/Rotate.h"
#include "flow/SetSortingOrder.h"
#include "flow/TutorialCue.h"
#include "flow/TutorialHand.h"
#include "flow/UIMessage.h"
#include "game/GameWorld.h"
#include "platform/core/Browser.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/FreeFlyCamera.h"

namespace chimera::testing {
namespace {

class TutorialHandTest : public ::testing::Test {
 protected:
  // Must stay the first member: the two references below are initialised from it, in declaration
  // order, and the hand's object also needs the canvas to exist.
  GameWorld world;
  GameObject& canvas = world.Make("Overlay");
  GameObject& handObject = world.Make("Hand", &canvas);
  RectTransform* handRect = nullptr;
  TutorialHand* hand = nullptr;

  // Leaves the hand wired but inactive, so each test can still change its points or loop type
  // before the gesture starts. One move takes 0.5 s, or 30 default frames, and is linear, so the
  // position at any frame is a plain proportion. The 7 in both points is a depth that the
  // two-dimensional anchored position does not carry.
  void SetUp() override {
    canvas.AddComponent<Canvas>();
    auto& canvasRect = canvas.AddComponent<RectTransform>();
    canvasRect.anchorMin = {0, 0};
    canvasRect.anchorMax = {1, 1};
    canvasRect.sizeDelta = {0, 0};
    handRect = &handObject.AddComponent<RectTransform>();
    handObject.SetActive(false);
    hand = &handObject.AddComponent<TutorialHand>();
    hand->canvasRectTransform = &canvasRect;
    hand->m_pointA = {-100, 0, 7};
    hand->m_pointB = {100, 50, 7};
    hand->movementTime = 0.5f;
    hand->movementEase = Ease::Linear;
  }
  Vector2 At() const { return handRect->anchoredPosition(); }
};

// Hiding the hand must end its tween, not merely pause it; otherwise a second showing would leave
// two tweens pulling at the same rectangle. The count of 0 while hidden and 1 after showing again
// checks that.
TEST_F(TutorialHandTest, ShowingTheHandAgainRestartsTheGestureFromA) {
  handObject.SetActive(true);
  EXPECT_EQ(hand->rectTransform.Get(), handRect);
  EXPECT_EQ(At(), Vector2(-100, 0));
  world.Step(15);  // half a move
  // 15 of the 30 frames take x halfway from -100 to 100, which is 0; the tolerance of 1 allows for
  // a fraction of a frame.
  EXPECT_NEAR(At().x, 0, 1);
  handObject.SetActive(false);
  const Vector2 stopped = At();
  world.Step(10);
  EXPECT_EQ(At(), stopped);
  EXPECT_EQ(Tweens::Of(world.engine).CountOf(*handRect), 0);
  // The points are read at each showing, so a start changed while the hand is hidden holds for the
  // next gesture.
  hand->m_pointA = {0, -300, 0};
  handObject.SetActive(true);
  EXPECT_EQ(At(), Vector2(0, -300));
  EXPECT_EQ(Tweens::Of(world.engine).CountOf(*handRect), 1);
}

// The gesture is finite, and where it rests depends on the loop type: Restart ends each move at B,
// while Yoyo is back at A after an even number of moves.
TEST_F(TutorialHandTest, AfterFiveHundredMovesTheHandRestsAtB) {
  hand->loopType = LoopType::Yoyo;
  handObject.SetActive(true);
  // 500 moves of half a second: still moving just before 250 s, resting at B after.
  const float frame = 0.25f;
  // 995 frames of 0.25 s make 248.75 s, just short of the 250 s the moves take; the next 10 frames
  // reach 251.25 s.
  world.Step(995, frame);
  EXPECT_EQ(Tweens::Of(world.engine).CountOf(*handRect), 1);
  world.Step(10, frame);
  EXPECT_EQ(Tweens::Of(world.engine).CountOf(*handRect), 0);
  // Back and forth 500 times ends where an even count of moves ends: back at A.
  EXPECT_EQ(At(), Vector2(-100, 0));
  hand->loopType = LoopType::Restart;
  handObject.SetActive(false);
  handObject.SetActive(true);
  world.Step(1005, frame);
  EXPECT_EQ(At(), Vector2(100, 50));
}

// With useTransfromPoint set, the ends come from scene nodes, projected through the main camera
// into the canvas's rectangle, and m_pointA and m_pointB play no part. The projection is made once
// per showing, so the hand does not follow a node that changes later.
TEST_F(TutorialHandTest, ScenePointsAreWorkedOutWhenTheHandIsShown) {
  Camera& camera = world.MakeMainCamera();
  GameObject& part = world.Make("Part");
  part.transform().SetPosition({0, 0, 10});
  GameObject& slot = world.Make("Slot");
  slot.transform().SetPosition({2, 3, 10});
  hand->useTransfromPoint = true;
  hand->SetFrom(&part.transform());
  hand->SetTo(&slot.transform());
  handObject.SetActive(true);
  // The middle of the screen is the canvas's origin.
  EXPECT_NEAR(At().x, 0, 1e-3f);
  EXPECT_NEAR(At().y, 0, 1e-3f);
  // Changing the start while the hand shows does not touch the gesture running.
  hand->SetFrom(&slot.transform());
  world.Step(30);
  // Works out the expected start by the same two conversions, world to screen and screen to
  // canvas, so the check needs no fixed screen size.
  const Vector3 slotScreen = camera.WorldToScreenPoint(slot.transform().position());
  Vector2 slotLocal;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*hand->canvasRectTransform,
                                                                {slotScreen.x, slotScreen.y}, slotLocal));
  EXPECT_NEAR(At().x, 0, 1e-3f);  // one whole move later, back at A
  handObject.SetActive(false);
  handObject.SetActive(true);
  EXPECT_NEAR(At().x, slotLocal.x, 1e-3f);
  EXPECT_NEAR(At().y, slotLocal.y, 1e-3f);
  // Without its nodes the hand does not move at all.
  hand->pointB = Ref<Transform>();
  handObject.SetActive(false);
  handObject.SetActive(true);
  EXPECT_EQ(Tweens::Of(world.engine).CountOf(*handRect), 0);
}

// Holds a cue with a delay of 0.5 s, or 30 default frames, over a separate hint object. The hint
// is not the cue's child, so it does not vanish by itself when the cue is switched off; the cue
// has to hide it.
class TutorialCueTest : public ::testing::Test {
 protected:
  GameWorld world;
  GameObject& hint = world.Make("Hand");
  GameObject& cueObject = world.Make("Cue");
  TutorialCue* cue = nullptr;

  void SetUp() override {
    cueObject.SetActive(false);
    cue = &cueObject.AddComponent<TutorialCue>();
    cue->hint = &hint;
    cue->delay = 0.5f;
    cueObject.SetActive(true);
  }
  void Press() { world.pointer->Queue(ScriptedInput::Press({10, 10})); }
  void Release() { world.pointer->Queue(ScriptedInput::Release()); }
};

// Follows the hint through its whole life. The early tap lies within the first 25 frames and must
// not cancel the hint, which is due at about frame 30 and is found showing at frame 35. Once a
// touch has dismissed it, waiting twice the delay again does not bring it back.
TEST_F(TutorialCueTest, TheHintComesOnAfterTheDelayAndGoesAtTheFirstTouch) {
  EXPECT_FALSE(hint.activeSelf());
  // A tap that ends before the hint shows does not count: it is the tap that started the act.
  Press();
  world.Step(10);
  Release();
  world.Step(15);
  EXPECT_FALSE(hint.activeSelf());
  world.Step(10);
  EXPECT_TRUE(hint.activeSelf());
  world.Step(30);
  EXPECT_TRUE(hint.activeSelf());
  Press();
  world.Step();
  EXPECT_FALSE(hint.activeSelf());
  Release();
  world.Step(60);
  EXPECT_FALSE(hint.activeSelf());
}

// The cue looks at the pointer when the delay runs out: a finger held at that moment counts as the
// touch that would have dismissed the hint. The cue then disables itself, so releasing the finger
// does not start a new wait.
TEST_F(TutorialCueTest, AFingerAlreadyDownWhenTheHintIsDueKeepsItAway) {
  Press();
  world.Step(20);
  world.Step(40);  // past the delay, still held: the player is steering
  EXPECT_FALSE(hint.activeSelf());
  Release();
  world.Step(60);
  EXPECT_FALSE(hint.activeSelf());
  EXPECT_FALSE(cue->enabled());
}

TEST_F(TutorialCueTest, TheHintGoesWithItsCueWhetherShownOrDue) {
  world.Step(40);
  ASSERT_TRUE(hint.activeSelf());
  // The act ends (its panel goes) without a touch: the hint goes with it.
  cueObject.SetActive(false);
  world.Step();
  EXPECT_FALSE(hint.activeSelf());
  // Switched off before its delay, the cue keeps the hint away.
  cueObject.SetActive(true);
  world.Step(5);
  cueObject.SetActive(false);
  world.Step(60);
  EXPECT_FALSE(hint.activeSelf());
}

// The pop lasts growTime plus showTime, here 0.25 + 0.5 = 0.75 s, or about 45 frames. It is
// therefore still up after 40 frames and gone after 50, counted from the latest Play.
TEST(PopEffectTest, APopSpringsToItsSizeAndGoes) {
  GameWorld world;
  GameObject& label = world.Make("Cheer");
  label.SetActive(false);
  auto& pop = label.AddComponent<PopEffect>();
  pop.size = 2;
  pop.growTime = 0.25f;
  pop.showTime = 0.5f;
  CallOperation(pop, "Play");
  EXPECT_TRUE(label.activeSelf());
  // The scale is zero as soon as Play returns, before any frame has run, so the label is not seen
  // at full size first.
  EXPECT_TRUE(label.transform().localScale() == Vector3::Zero());
  world.Step(30);
  EXPECT_NEAR(label.transform().localScale().x, 2, 1e-4f);
  world.Step(10);
  EXPECT_TRUE(label.activeSelf());
  // Played again at frame 40, the label would go 5 frames later if the first run's end still
  // counted; it must last another 40.
  pop.Play();  // again while showing: from the start
  world.Step(40);
  EXPECT_TRUE(label.activeSelf());
  world.Step(10);
  EXPECT_FALSE(label.activeSelf());
  // A clone that plays by itself removes itself.
  GameObject& burst = world.Make("Burst");
  auto& once = burst.AddComponent<PopEffect>();
  once.playOnStart = true;
  once.destroyWhenDone = true;
  Ref<GameObject> kept(&burst);
  world.Step(90);
  EXPECT_FALSE(kept);
}

// The turn is scaled by frame time: 90 degrees a second is 1.5 degrees a frame at 60 frames and
// 3.75 at 24, and both add up to the same quarter turn.
TEST(RotateTest, AQuarterTurnASecondWhateverTheFrameRate) {
  for (int fps : {60, 24}) {
    GameWorld world;
    GameObject& gem = world.Make("Gem");
    gem.transform().SetEulerAngles({0, 0, 30});  // about its own axes, not the world's
    gem.AddComponent<Rotate>().rotation = {0, 90, 0};
    world.Step(1);  // the first frame starts it
    const Quaternion start = gem.transform().rotation();
    world.Step(fps, 1.0f / static_cast<float>(fps));
    // Multiplying on the right applies the turn in the object's own tilted frame; the reverse
    // order would turn it about the world's vertical axis.
    const Quaternion turned = start * Quaternion::Euler(0, 90, 0);
    EXPECT_LT(Quaternion::Angle(gem.transform().rotation(), turned), 0.05f) << fps << " frames a second";
  }
}

// An object without a mesh renderer is left alone quietly: the log stays empty although Bare
// carries the component too.
TEST(SetSortingOrderTest, OnlyAMeshRendererTakesTheOrder) {
  GameWorld world;
  LogCapture log(world.engine.log());
  GameObject& drawn = world.Make("Drawn");
  auto& renderer = drawn.AddComponent<MeshRenderer>();
  drawn.AddComponent<SetSortingOrder>().sortingOrder = 5;
  GameObject& bare = world.Make("Bare");
  EXPECT_EQ(bare.AddComponent<SetSortingOrder>().sortingOrder, 1);
  world.Step();
  EXPECT_EQ(renderer.renderOrder, 5);
  EXPECT_TRUE(log.lines().empty());
}

// Covers both kinds of receiver: an entry that calls a named operation with its own stored
// argument, and a code listener that is handed the component raising the event.
TEST(PlayAnimationFXTest, ThePunchMomentRaisesTheEventWithItself) {
  GameWorld world;
  GameObject& creature = world.Make("Creature");
  auto& fx = creature.AddComponent<PlayAnimationFX>();
  GameObject& spark = world.Make("Spark");
  spark.SetActive(false);
  fx.PunchEvent.AddEntry(spark, "SetActive", EventArgument::Bool(true));
  Object* heard = nullptr;
  fx.PunchEvent.AddListener([&heard](Object* argument) { heard = argument; });
  EXPECT_TRUE(CallOperation(fx, "OnPunch"));
  EXPECT_TRUE(spark.activeSelf());
  EXPECT_EQ(heard, &fx);
}

TEST(UIMessageTest, CloseHandsTheViewToTheFreeFlyCameraAndTheLogoOpensTheStore) {
  GameWorld world;
  std::vector<std::string> opened;
  world.engine.EmplaceService<Browser>([&opened](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  Camera& camera = world.MakeMainCamera();
  auto& brain = camera.gameObject().AddComponent<CameraBrain>();
  auto& freeFly = camera.gameObject().AddComponent<FreeFlyCamera>();
  GameObject& panel = world.Make("Message");
  panel.SetActive(false);
  GameObject& controller = world.Make("MessageController");
  controller.SetActive(false);
  auto& message = controller.AddComponent<UIMessage>();
  message.MessageGO = &panel;
  // The characters &, $ and the brackets must reach the browser service unchanged, as the
  // comparison below requires.
  message.storeAddress = "https://store.example/chimera?x=1&y=$(true)";
  controller.SetActive(true);
  EXPECT_TRUE(panel.activeSelf());
  world.Step();
  // Off, the controller leaves the camera alone even with keys held.
  world.pointer->Queue(ScriptedInput::KeyDown(KeyCode::W));
  world.Step(10);
  EXPECT_TRUE(camera.transform().position() == Vector3::Zero());

  EXPECT_TRUE(CallOperation(message, "OnLogoClick"));
  EXPECT_EQ(opened, std::vector<std::string>{message.storeAddress});

  // Closing hides the panel, disables the camera brain and turns on free flight. The W key queued
  // earlier is still held, so one second of steps moves the camera forward by about moveSpeed.
  EXPECT_TRUE(CallOperation(message, "CloseMessage"));
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(freeFly.isOn);
  world.Step(60);
  EXPECT_FALSE(brain.enabled());
  EXPECT_NEAR(camera.transform().position().z, freeFly.moveSpeed, 0.2f);
  // Dragging to the right turns the view to the right.
  world.pointer->Queue(ScriptedInput::KeyUp(KeyCode::W));
  world.pointer->Queue(ScriptedInput::Press({100, 100}));
  world.Step();
  world.pointer->Queue(ScriptedInput::Move({200, 100}));
  world.Step();
  world.pointer->Queue(ScriptedInput::Release());
  world.Step();
  // A drag of 100 pixels gives a yaw of 100 times lookSpeed, whatever the time taken.
  EXPECT_NEAR(camera.transform().eulerAngles().y, 100 * freeFly.lookSpeed, 0.01f);

  LogCapture log(world.engine.log());
  // With no address the click opens nothing and logs one warning, so the count of opened pages
  // stays at 1.
  message.storeAddress.clear();
  message.OnLogoClick();
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(log.Warnings(), 1);
}

}  // namespace
}  // namespace chimera::testing
