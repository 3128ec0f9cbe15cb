/*
 * Plays the dragging of a creature part onto a slot through a small scripted world, from the
 * finger's press to the attached limb or head. Tests aim by projecting world points to the screen,
 * queue pointer events and step the world, since queued input takes effect as frames run. The part
 * hangs nearer the camera than the slot, so it covers the slot when both lie on one line of sight,
 * not when their positions match. Most tests share one fixture; the drop cases extend it with a
 * preview, a body and a held part raised above the finger.
 */
#include <gtest/gtest.h>

#include "assembly/AttachObject.h"
#include "assembly/CopyTrasform.h"
#include "assembly/CreateMonsterManager.h"
#include "assembly/DragObject.h"
#include "assembly/HighlightObject.h"
#include "assembly/PartAnimator.h"
#include "body/ReferenceBody.h"
#include "game/GameWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace chimera::testing {
namespace {

// Goes both on the slot and into the mask the part searches with; the two must agree or no slot is
// found.
constexpr int kSlotLayer = 8;

/// A camera at the origin looking along +Z, a body, a slot at depth 10 and a part at depth 5.
class DragAttachTest : public ::testing::Test {
 protected:
  GameWorld world;
  Camera* camera = nullptr;
  GameObject* part = nullptr;
  DragObject* drag = nullptr;
  AttachObject* attach = nullptr;
  GameObject* slot = nullptr;
  GameObject* limbPosition = nullptr;
  MeshRenderer* slotLook = nullptr;
  Material* white = nullptr;
  CreateMonsterManager* manager = nullptr;
  // Counts OnPartPicked calls, so a test can tell one pick per press from one per frame.
  int picked = 0;

  // The engine takes ownership, under a path made from the name: "White" becomes
  // materials/White.json. The cast relies on the adopted asset being the Material just handed
  // over.
  Material& MakeMaterial(const std::string& name) {
    auto material = std::make_unique<Material>();
    material->name = name;
    return static_cast<Material&>(world.engine.AdoptAsset("materials/" + name + ".json", std::move(material)));
  }

  // The slot hangs under the hip at (2, 0, 10). Seen from the origin, that is the same line of
  // sight as (1, 0, 5), which is where the part, at depth 5, covers the slot.
  void SetUp() override {
    camera = &world.MakeMainCamera();
    world.Make("Creature").AddComponent<ReferenceBody>();
    manager = &world.Make("Assembly").AddComponent<CreateMonsterManager>();
    white = &MakeMaterial("White");

    limbPosition = &world.Make("Hip");
    limbPosition->transform().SetPosition({2, 0, 10});
    limbPosition->AddComponent<PartAnimator>();
    slot = &world.Make("Slot", limbPosition);
    slot->layer = kSlotLayer;
    slot->AddComponent<SphereCollider>();
    HighlightObject& highlight = slot->AddComponent<HighlightObject>();
    highlight.selectedColor = Color::Green();
    highlight.notSelectedColor = Color::White();
    GameObject& look = world.Make("Default", slot);
    look.AddComponent<MeshFilter>();
    slotLook = &look.AddComponent<MeshRenderer>();
    // The slot's look starts on the shared white asset, so a test can tell whether highlighting
    // coloured the renderer's own material or the asset.
    slotLook->sharedMaterials = {white};

    part = &world.Make("Leg");
    part->tag = "leg";
    part->transform().SetPosition({-2, 0, 5});
    part->AddComponent<BoxCollider>();
    drag = &part->AddComponent<DragObject>();
    attach = &part->AddComponent<AttachObject>();
    attach->raycastLayer = LayerMask::Of(kSlotLayer);
    // A short flight at constant speed; the tests step 20 frames to see it finished.
    attach->flyTime = 0.25f;
    attach->flyEase = Ease::Linear;
    drag->OnPartPicked.AddListener([this](Object*) { ++picked; });
    world.Step();
  }

  Vector2 Screen(const Vector3& point) const { return GameWorld::ScreenOf(*camera, point); }
  /// Presses on the part, slides the finger to a point over some frames and rests there while
  /// the part catches up with it.
  void PressAndSlideTo(Vector2 to, int frames = 30) {
    // Read before the press, because the part moves as soon as the drag begins. The press is
    // always on the fixture's own part.
    Vector2 from = Screen(part->transform().position());
    world.pointer->Queue(ScriptedInput::Press(from));
    world.Step();
    for (int i = 1; i <= frames; ++i) {
      // One move per frame along a straight line; i starts at 1 and ends at frames, so the last
      // move lands exactly on the goal. Without the casts the integer division would give 0 until
      // that last frame.
      world.pointer->Queue(
          ScriptedInput::Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames))));
      world.Step();
    }
    world.Step(40);
  }
  // Queues a single move; further frames hold the finger where it is. It continues a press made
  // earlier.
  void MoveTo(Vector2 to, int frames = 1) {
    world.pointer->Queue(ScriptedInput::Move(to));
    world.Step(frames);
  }
  void Release() {
    world.pointer->Queue(ScriptedInput::Release());
    world.Step();
  }
};

TEST_F(DragAttachTest, ASlotBehindThePartLightsUpAndThePartFliesOntoIt) {
  Vector2 onSlot = Screen(slot->transform().position());
  PressAndSlideTo(onSlot);
  EXPECT_EQ(picked, 1);
  EXPECT_TRUE(drag->isMoving);
  EXPECT_EQ(attach->target.Get(), &slot->transform());
  // The part is to hang under the slot's parent, not under the slot, which is switched off when a
  // limb attaches.
  EXPECT_EQ(attach->newParent.Get(), &limbPosition->transform());
  // Following the finger is off while the part is held by the slot, so the flight and the drag do
  // not both move it.
  EXPECT_FALSE(drag->canMove);
  EXPECT_EQ(slotLook->materials()[0]->color, Color::Green());
  world.Step(20);
  EXPECT_TRUE(part->transform().position() == slot->transform().position());
  // Nothing painted the shared asset.
  EXPECT_EQ(white->color, Color::White());
}

// Pins the limit from both sides: 150 pixels from the slot still holds, 151 lets go. The offset is
// purely horizontal, so its x is the whole distance.
TEST_F(DragAttachTest, ASnappedPartTearsOffBeyondTheDetachDistance) {
  Vector2 onSlot = Screen(slot->transform().position());
  PressAndSlideTo(onSlot);
  ASSERT_TRUE(attach->target);
  world.Step(20);  // the flight ends; the part sits on the slot
  MoveTo(onSlot + Vector2{150, 0});
  EXPECT_TRUE(attach->target) << "150 pixels away still holds";
  MoveTo(onSlot + Vector2{151, 0});
  EXPECT_FALSE(attach->target);
  EXPECT_TRUE(drag->canMove);
  EXPECT_EQ(slotLook->materials()[0]->color, Color::White());
}

TEST_F(DragAttachTest, ReleasingOnALimbSlotAttachesTheLimb) {
  GameObject& thighBone = world.Make("RigThigh", limbPosition);
  CopyTrasform& copier = thighBone.AddComponent<CopyTrasform>();
  // The hip's animator names the rig's thigh copier, and the part names its own thigh. Attaching
  // must join the two, which shows as one target in the copier.
  limbPosition->GetComponent<PartAnimator>()->thigh = &copier;
  Part& bones = part->AddComponent<Part>();
  bones.thigh = &world.Make("Thigh", part).transform();
  PressAndSlideTo(Screen(slot->transform().position()));
  Release();
  EXPECT_FALSE(slot->activeSelf());
  EXPECT_EQ(part->transform().parent(), &limbPosition->transform());
  EXPECT_FALSE(attach->enabled());
  ASSERT_EQ(copier.targets.size(), 1u);
  EXPECT_EQ(copier.targets[0].Get(), bones.thigh.Get());
  EXPECT_EQ(manager->count, 1);
  ASSERT_EQ(manager->legs.size(), 1u);
  EXPECT_EQ(manager->legs[0].Get(), &part->transform());
  // One more frame passes before the drag component is looked for, so a removal that completes at
  // the end of a frame counts too.
  world.Step();
  EXPECT_EQ(part->GetComponent<DragObject>(), nullptr);
}

// The tag alone picks the other path: a head goes under the slot itself, in place of the "Default"
// look, and the slot stays active.
TEST_F(DragAttachTest, AHeadReplacesTheSlotsFirstChildAndTheSlotStays) {
  part->tag = "head";
  PressAndSlideTo(Screen(slot->transform().position()));
  Release();
  world.Step();
  EXPECT_TRUE(slot->activeSelf());
  EXPECT_EQ(part->transform().parent(), &slot->transform());
  ASSERT_EQ(slot->transform().childCount(), 1);
  EXPECT_EQ(slot->transform().GetChild(0), &part->transform());
}

TEST_F(DragAttachTest, ASecondHeadReplacesTheFirstAndLeavesNoPreviewBehind) {
  // The creature previews heads on this slot; each head carries a visual to preview.
  ReferenceBody& body = *ReferenceBody::instance;
  body.head = &slot->transform();
  body.mat = &MakeMaterial("Preview");
  part->tag = "head";
  world.Make("Look", part).AddComponent<MeshFilter>();
  // Copied after the tag and the visual are in place, so the second head has both. It stands one
  // unit higher to give each head its own point to press.
  GameObject& second = world.engine.Instantiate(*part, {-2, 1, 5}, Quaternion::Identity());
  world.Step();
  // Does the work of PressAndSlideTo for a given head, as that helper can press only the fixture's
  // part.
  auto dropOnSlot = [&](GameObject& head) {
    Vector2 from = Screen(head.transform().position()), to = Screen(slot->transform().position());
    world.pointer->Queue(ScriptedInput::Press(from));
    world.Step();
    for (int i = 1; i <= 20; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 20.0f));
    world.Step(40);
    Release();
    world.Step();
  };
  dropOnSlot(*part);
  ASSERT_EQ(part->transform().parent(), &slot->transform());
  dropOnSlot(second);
  EXPECT_EQ(second.transform().parent(), &slot->transform());
  // Only the second head is left under the slot: neither the first head nor the see-through
  // preview its press made stays over it.
  ASSERT_EQ(slot->transform().childCount(), 1);
  EXPECT_EQ(slot->transform().GetChild(0), &second.transform());
}

TEST_F(DragAttachTest, AReleaseAwayFromSlotsSendsThePartHome) {
  attach->resetToOriginalPosition = true;
  Vector3 home = part->transform().position();
  PressAndSlideTo(Screen({-3, 2, 5}));
  // Shows that the drag did move the part; otherwise the return home would be proved by a part
  // that never left.
  EXPECT_FALSE(part->transform().position() == home);
  Release();
  world.Step(20);
  EXPECT_TRUE(part->transform().position() == home);
  // It does not follow the finger again until it is pressed again.
  world.pointer->Queue(ScriptedInput::Press(Screen({3, 3, 5})));
  world.Step(10);
  EXPECT_TRUE(part->transform().position() == home);
}

/// Where a drop lets go, held a world unit above the finger, and whether the leg goes on.
struct Drop {
  const char* where;
  Vector3 finger;  // at the slot's depth
  bool attaches;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const Drop& drop, std::ostream* out) { *out << drop.where; }

/// The creature previews the pressed leg on its slot; its body is a ball above the slot.
class DropTest : public DragAttachTest, public ::testing::WithParamInterface<Drop> {
 protected:
  // The base set-up comes first, as the slot, part and components used here are made there.
  void SetUp() override {
    DragAttachTest::SetUp();
    ReferenceBody& creature = *ReferenceBody::instance;
    creature.legs = {&slot->transform()};
    creature.mat = &MakeMaterial("Preview");
    GameObject& look = world.Make("Visual", part);
    look.AddComponent<MeshFilter>().shape.kind = ShapeKind::Sphere;
    look.AddComponent<MeshRenderer>();
    GameObject& trunk = world.Make("Trunk");
    trunk.layer = kBodyLayer;
    // With radius 1.5 the ball spans y 1.5 to 4.5 at the slot's depth, so it leaves the slot's
    // centre at y 0 uncovered.
    trunk.transform().SetPosition({2, 3, 10});
    trunk.AddComponent<SphereCollider>().SetRadius(1.5f);
    // One unit up at the part's depth of 5 looks like two units at the slot's depth of 10.
    drag->dragOffset = {0, 1, 0};
    attach->bodyLayer = LayerMask::Of(kBodyLayer);
    attach->resetToOriginalPosition = true;
  }
  static constexpr int kBodyLayer = 9;
};

TEST_P(DropTest, AHeldPartIsDrawnAboveTheFingerAndGoesOnWhenLetGoOverItsPreviewOrTheBody) {
  const Drop& drop = GetParam();
  const Vector2 finger = Screen(drop.finger);
  PressAndSlideTo(finger);
  // Screen y grows upward, so the part must be drawn more than 40 pixels above the finger.
  EXPECT_GT(Screen(part->transform().position()).y, finger.y + 40) << "the finger hides the part";
  Release();
  world.Step(20);
  // Comparing truth values lets one body check both outcomes: the leg hangs on the hip and the
  // slot is off, or neither.
  EXPECT_EQ(part->transform().parent() == &limbPosition->transform(), drop.attaches);
  EXPECT_EQ(!slot->activeSelf(), drop.attaches);
}

// In the second case the finger at (2, -2, 10) lies on the line through (1, -1, 5); the offset
// lifts the part to (1, 0, 5), right over the slot. In the third the finger is about 0.94 from the
// ball's centre, inside its radius, while the raised part appears at height 5.5, above the ball.
INSTANTIATE_TEST_SUITE_P(Drops, DropTest,
                         ::testing::Values(Drop{"the finger on the preview", {2, 0, 10}, true},
                                           Drop{"the held part on the preview", {2, -2, 10}, true},
                                           Drop{"the finger on the body", {2.8f, 3.5f, 10}, true},
                                           Drop{"beside the creature", {-2, -1, 10}, false}),
                         [](const ::testing::TestParamInfo<Drop>& param) {
                           std::string name = param.param.where;
                           // GoogleTest does not allow spaces in test names, so "the finger on the
                           // body" becomes "thefingeronthebody".
                           std::erase(name, ' ');
                           return name;
                         });

// A part pressed and let go away from the creature stays off it when another press, not on it,
// is let go over its preview.
TEST_F(DragAttachTest, OnlyThePressOfThePartPutsItOnByADrop) {
  ReferenceBody::instance->legs = {&slot->transform()};
  world.Make("Visual", part).AddComponent<MeshFilter>();
  part->transform().GetChild(0)->gameObject().AddComponent<MeshRenderer>();
  attach->resetToOriginalPosition = true;
  PressAndSlideTo(Screen({-2, 3, 10}));
  Release();
  world.Step(20);
  const Vector2 onPreview = Screen(slot->transform().position());
  // Starts well off the preview and the part, so this press never takes hold of the part although
  // the finger ends over its preview.
  world.pointer->Queue(ScriptedInput::Press(onPreview + Vector2{300, 300}));
  world.Step();
  MoveTo(onPreview, 10);
  Release();
  world.Step(20);
  EXPECT_NE(part->transform().parent(), &limbPosition->transform());
  EXPECT_TRUE(slot->activeSelf());
}

TEST_F(DragAttachTest, TheFirstDragFrameMeasuresThePointerAgainstTheScreenOrigin) {
  // The part starts right in front of the slot, with the finger far from the screen's corner.
  part->transform().SetPosition({1, 0, 5});
  limbPosition->transform().SetPosition({2, 0, 10});
  Vector2 grip = Screen(part->transform().position());
  // The grip must be farther from the screen's origin than the 150 pixel detach distance; nearer,
  // the first measure would not keep the slot from taking the part.
  ASSERT_GT(grip.Magnitude(), 150.0f);
  world.pointer->Queue(ScriptedInput::Press(grip));
  world.Step();
  MoveTo(grip + Vector2{1, 0}, 3);
  EXPECT_FALSE(attach->target);
  // One frame with no slot behind the part refreshes the measure; coming back then snaps.
  MoveTo(Screen({-3, 0, 5}), 10);
  MoveTo(Screen(slot->transform().position()), 20);
  EXPECT_EQ(attach->target.Get(), &slot->transform());
}

TEST_F(DragAttachTest, PressAndReleaseWithoutADragFramePicksNothing) {
  world.pointer->Queue(ScriptedInput::Press(Screen(part->transform().position())));
  // Both events are queued before any frame runs, so the press has no frame in which to become a
  // drag.
  world.pointer->Queue(ScriptedInput::Release());
  world.Step(2);
  EXPECT_EQ(picked, 0);
  EXPECT_FALSE(drag->isMoving);
  // Holding still drags every frame, but picks once.
  world.pointer->Queue(ScriptedInput::Press(Screen(part->transform().position())));
  world.Step(10);
  EXPECT_EQ(picked, 1);
  EXPECT_TRUE(drag->isMoving);
}

// Drives the follow directly, without a pointer. An offset of a millionth of a unit must leave the
// position untouched. A frame of 0.1 s covers the whole distance and one of 0.05 s covers half, so
// 4 units away becomes 2.
TEST_F(DragAttachTest, TheFollowStep) {
  drag->canMove = true;
  drag->targetPosition = part->transform().position() + Vector3(1e-6f, 0, 0);
  Vector3 before = part->transform().position();
  world.Step();
  EXPECT_TRUE(part->transform().position().Identical(before));
  drag->targetPosition = before + Vector3(4, 0, 0);
  world.Step(1, 0.1f);
  EXPECT_TRUE(part->transform().position() == before + Vector3(4, 0, 0));
  drag->targetPosition = before;
  world.Step(1, 0.05f);
  EXPECT_TRUE(part->transform().position() == before + Vector3(2, 0, 0));
}

// A target on the negative x side gives 1, on the positive side -1, and straight ahead or behind
// 0. The last case differs from the creature's place in height alone and still gives -1, so x
// being 0 does not by itself mean 0.
TEST_F(DragAttachTest, TheSideTest) {
  struct Case {
    Vector3 target;
    float side;
  };
  // A creature at the origin facing +Z.
  for (Case c :
       {Case{{-1, 0, 0}, 1}, Case{{1, 0, 0}, -1}, Case{{0, 0, 3}, 0}, Case{{0, 0, -3}, 0}, Case{{0, 2, 0}, -1}}) {
    EXPECT_EQ(drag->CheckDirection(Vector3::Zero(), c.target, Vector3::Forward()), c.side)
        << c.target.x << "," << c.target.z;
  }
}

TEST_F(DragAttachTest, OnlyTheLastActiveRendererOfASlotIsLit) {
  GameObject& second = world.Make("Second", slot);
  second.AddComponent<MeshFilter>();
  MeshRenderer& last = second.AddComponent<MeshRenderer>();
  last.sharedMaterials = {white};
  // Added after the others and then switched off: if inactive renderers counted, this one would be
  // chosen instead of the second.
  GameObject& hidden = world.Make("Hidden", slot);
  hidden.AddComponent<MeshFilter>();
  hidden.AddComponent<MeshRenderer>().sharedMaterials = {white};
  hidden.SetActive(false);
  HighlightObject& highlight = *slot->GetComponent<HighlightObject>();
  highlight.Select();
  EXPECT_EQ(highlight.renderer.Get(), &last);
  EXPECT_EQ(last.materials()[0]->color, Color::Green());
  // All the looks share one white asset, so this also fails if selecting colours the asset instead
  // of the chosen renderer's own material.
  EXPECT_EQ(slotLook->materials()[0]->color, Color::White());
  // A slot with nothing to colour still works as a slot.
  HighlightObject& bare = world.Make("Bare").AddComponent<HighlightObject>();
  bare.Select();
  bare.Deselect();
  EXPECT_FALSE(bare.renderer);
}

}  // namespace
}  // namespace chimera::testing
