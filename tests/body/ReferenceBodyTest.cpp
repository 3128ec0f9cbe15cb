/*
 * Drives a ReferenceBody through its public calls and reads the result off its surroundings: slot
 * children, materials, a level manager's damage, animator parameters and component switches. The
 * fixture builds one creature with two arm slots and a head slot, and hands the body its
 * references before the creature becomes active. Tests then add the parts, rigs or managers they
 * need. Where a call replaces or removes children, the world is stepped before they are counted.
 */
#include <gtest/gtest.h>

#include "body/ReferenceBody.h"
#include "evolution/EvolutionLogic.h"
#include "fight/FinalFightManager.h"
#include "flow/LevelManager.h"
#include "game/GameWorld.h"
#include "locomotion/InputManager.h"
#include "locomotion/MovementController.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace chimera::testing {
namespace {

class ReferenceBodyTest : public ::testing::Test {
 protected:
  GameWorld world;
  ReferenceBody* body = nullptr;
  GameObject* root = nullptr;
  std::vector<GameObject*> armSlots;
  GameObject* headSlot = nullptr;
  Material* previewMaterial = nullptr;
  Material* partMaterial = nullptr;

  // The engine takes ownership of the material through the moved pointer, so the fixture keeps
  // only plain pointers to it. The name also forms the asset path, so two materials in one world
  // need different names.
  Material& MakeMaterial(const std::string& name, Color color) {
    auto material = std::make_unique<Material>();
    material->name = name;
    material->color = color;
    return static_cast<Material&>(world.engine.AdoptAsset("materials/" + name + ".json", std::move(material)));
  }

  /// A slot with a default visual as its first child.
  GameObject& Slot(const std::string& name, Vector3 position) {
    GameObject& slot = world.Make(name, root);
    slot.transform().SetLocalPosition(position);
    // This must be the slot's first child: Previews skips index 0 on the strength of it.
    world.Make("Default", &slot);
    return slot;
  }

  /// A draggable part as the shelf has them: behaviours on the root, the visual in its first child.
  GameObject& ShelfPart(const std::string& name, int renderers) {
    GameObject& part = world.Make(name);
    // Far from every slot, so a preview that kept the shelf position would fail the position
    // check.
    part.transform().SetPosition({20, 0, 0});
    GameObject& visual = world.Make(name + "Visual", &part);
    for (int i = 0; i < renderers; ++i) {
      GameObject& piece = world.Make("Piece", &visual);
      piece.AddComponent<MeshFilter>();
      MeshRenderer& renderer = piece.AddComponent<MeshRenderer>();
      // Two entries per renderer let a test tell painting the whole list from painting only its
      // first material.
      renderer.sharedMaterials = {partMaterial, partMaterial};
    }
    return part;
  }

  void SetUp() override {
    previewMaterial = &MakeMaterial("Preview", {0, 0, 1, 0.5f});
    partMaterial = &MakeMaterial("Skin", {1, 0, 0, 1});
    root = &world.Make("Creature");
    // The creature stays inactive while its slots, materials and references are filled in, so
    // nothing that runs on activation can meet a half-built body.
    root->SetActive(false);
    body = &root->AddComponent<ReferenceBody>();
    body->mat = previewMaterial;
    armSlots = {&Slot("ArmL", {-1, 0, 0}), &Slot("ArmR", {1, 0, 0})};
    for (GameObject* slot : armSlots) body->hands.emplace_back(&slot->transform());
    headSlot = &Slot("Head", {0, 1, 0});
    body->head = &headSlot->transform();
    root->SetActive(true);
    world.Step();
  }

  /// The previews under a slot: every child after its default visual.
  static std::vector<GameObject*> Previews(GameObject& slot) {
    std::vector<GameObject*> previews;
    // Holds only while the default visual is still child 0. The head's default is removed by its
    // first preview, so the head test counts the children itself.
    for (int i = 1; i < slot.transform().childCount(); ++i)
      previews.push_back(&slot.transform().GetChild(i)->gameObject());
    return previews;
  }
};

TEST_F(ReferenceBodyTest, ArmPreviewsStandOnEveryFreeSlotPaintedWithThePreviewMaterial) {
  GameObject& arm = ShelfPart("Arm", 2);
  arm.transform().GetChild(0)->GetChild(1)->gameObject().SetActive(false);  // an inactive renderer keeps its look
  body->ChangeHands(&arm);
  body->ChangeHands(&arm);
  // Both calls happen before this one step, so the replacement must also work when no frame has
  // passed between them.
  world.Step();
  for (GameObject* slot : armSlots) {
    SCOPED_TRACE(slot->name);
    // An arm slot's default visual is switched off but kept, unlike the head's, which is
    // destroyed.
    EXPECT_FALSE(slot->transform().GetChild(0)->gameObject().activeSelf());
    auto previews = Previews(*slot);
    ASSERT_EQ(previews.size(), 1u);  // the second call replaced the first preview
    EXPECT_EQ(previews[0]->name, "ArmVisual");
    EXPECT_TRUE(previews[0]->transform().position() == slot->transform().position());
    MeshRenderer* shown = previews[0]->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>();
    MeshRenderer* hidden = previews[0]->transform().GetChild(1)->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(shown->sharedMaterials, (std::vector<Ref<Material>>{previewMaterial, previewMaterial}));
    EXPECT_EQ(hidden->sharedMaterials, (std::vector<Ref<Material>>{partMaterial, partMaterial}));
  }
  // Only the visual is copied: the part's own behaviours stay on the shelf.
  EXPECT_EQ(arm.transform().childCount(), 1);
}

TEST_F(ReferenceBodyTest, InactiveSlotsGetNoPreviewAndOldPreviewsGo) {
  GameObject& arm = ShelfPart("Arm", 1);
  body->ChangeHands(&arm);
  world.Step();
  // The slots go inactive while they hold previews from the first call, so the second call has two
  // duties: clear the old ones and add none. An empty list means only the default visual is left.
  for (GameObject* slot : armSlots) slot->SetActive(false);
  body->ChangeHands(&arm);
  world.Step();
  for (GameObject* slot : armSlots) EXPECT_TRUE(Previews(*slot).empty());
}

TEST_F(ReferenceBodyTest, HeadPreviewsReplaceTheHeadVisual) {
  GameObject& head = ShelfPart("HeadPart", 1);
  body->ChangeHead(&head);
  body->ChangeHead(&head);
  world.Step();
  // The default head went with the first call; exactly one preview is left.
  ASSERT_EQ(headSlot->transform().childCount(), 1);
  EXPECT_EQ(headSlot->transform().GetChild(0)->gameObject().name, "HeadPartVisual");
  // After a real head takes the preview's place, the next preview stands beside it.
  world.engine.Destroy(headSlot->transform().GetChild(0)->gameObject());
  // Destroy is followed by a step before the new head is made, so that head becomes child 0. The
  // body is not told that its preview was destroyed from outside, and the next ChangeHead has to
  // cope with that.
  world.Step();
  GameObject& attached = world.Make("AttachedHead", headSlot);
  body->ChangeHead(&head);
  world.Step();
  ASSERT_EQ(headSlot->transform().childCount(), 2);
  EXPECT_EQ(headSlot->transform().GetChild(0), &attached.transform());
}

TEST_F(ReferenceBodyTest, TheFightDamageFollowsTheEvolutionPercentage) {
  // The level manager gets its own object so that it can be destroyed at the end while the
  // creature lives on.
  GameObject& levels = world.Make("LevelManager");
  LevelManager& manager = levels.AddComponent<LevelManager>();
  EvolutionLogic& evolution = root->AddComponent<EvolutionLogic>();
  FinalFightManager& fight = root->AddComponent<FinalFightManager>();
  fight.SetEnabled(false);
  body->evolutionLogic = &evolution;
  body->fightManager = &fight;
  struct Case {
    int points, minPoints, maxPoints;
    float minDamage, maxDamage, damage;
  };
  // Damage is minDamage plus the evolved share of the damage range: 12 of 0..30 is 40%, so 5 + 0.4
  // * 20 = 13. Fractions are dropped, as 5 of 12 gives 41 and not 41.67. Points outside the range
  // are not clamped: -6 is -20% and gives 1, 60 is 200% and gives 45. An empty range, 10..10,
  // yields minDamage.
  const Case cases[] = {
      {0, 0, 30, 5, 25, 5},  {30, 0, 30, 5, 25, 25}, {5, 0, 12, 0, 100, 41}, {12, 0, 30, 5, 25, 13},
      {-6, 0, 30, 5, 25, 1}, {60, 0, 30, 5, 25, 45}, {4, 10, 10, 5, 25, 5},
  };
  for (const Case& c : cases) {
    evolution.pointCollected = c.points;
    evolution.minEvoPoint = c.minPoints;
    evolution.maxEvoPoint = c.maxPoints;
    fight.minDamage = c.minDamage;
    fight.maxDamage = c.maxDamage;
    body->StartFinalFight();
    EXPECT_FLOAT_EQ(manager.damage, c.damage) << c.points << " of " << c.minPoints << ".." << c.maxPoints;
    EXPECT_TRUE(fight.enabled());
  }
  world.engine.DestroyImmediate(levels);
  // The loop left the fight enabled, so it is switched off again to make the next start
  // observable.
  fight.SetEnabled(false);
  body->StartFinalFight();
  EXPECT_TRUE(fight.enabled());  // the fight still starts without a level manager
}

TEST_F(ReferenceBodyTest, CommandsReachOnlyTheActiveRigs) {
  auto controller = std::make_unique<AnimatorController>();
  controller->name = "Rig";
  for (const char* name : {"move", "attack", "rotate"})
    controller->parameters.push_back({name, AnimatorParameterType::Bool});
  controller->parameters.push_back({"speed", AnimatorParameterType::Float});
  controller->parameters.push_back({"punch", AnimatorParameterType::Trigger});
  // All three rigs share this one controller asset, yet each keeps its own parameter values: the
  // checks below find the same parameter true on one rig and false on another.
  auto& asset = static_cast<AnimatorController&>(world.engine.AdoptAsset("anim/Rig.json", std::move(controller)));
  std::vector<Animator*> rigs;
  for (const char* name : {"Legs0", "Legs1", "Arms0"}) {
    Animator& rig = world.Make(name, root).AddComponent<Animator>();
    rig.controller = &asset;
    rigs.push_back(&rig);
    body->animControllers.emplace_back(&rig);
  }
  // The inactive rig stays listed in animControllers, so skipping it has to happen when a command
  // is sent.
  rigs[1]->gameObject().SetActive(false);
  world.Step();
  body->Walk();
  EXPECT_TRUE(rigs[0]->GetBool("move"));
  // Walking and running both set "move"; "speed" tells them apart, 0 for Walk and 1 for Run.
  EXPECT_EQ(rigs[0]->GetFloat("speed"), 0.0f);
  body->Run();
  body->Attack();
  body->RotateHands();
  for (Animator* rig : {rigs[0], rigs[2]}) {
    EXPECT_TRUE(rig->GetBool("move"));
    EXPECT_EQ(rig->GetFloat("speed"), 1.0f);
    EXPECT_TRUE(rig->GetBool("attack"));
    EXPECT_TRUE(rig->GetBool("rotate"));
  }
  EXPECT_FALSE(rigs[1]->GetBool("move"));
  EXPECT_FALSE(rigs[1]->GetBool("rotate"));
  body->StopMovement();
  body->GameOver();
  // Read after both calls, so this fixes the state the pair leaves behind, not which call clears
  // which parameter.
  EXPECT_FALSE(rigs[0]->GetBool("move"));
  EXPECT_FALSE(rigs[0]->GetBool("attack"));
}

TEST_F(ReferenceBodyTest, MoveDetachesTheBodyAndSwitchesItsRunOn) {
  GameObject& holder = world.Make("Holder");
  holder.transform().SetPosition({5, 0, 0});
  // With false the root keeps its local position, so the holder's offset carries it to x = 5 in
  // the world. After Move it must still be there without a parent, which means the world position
  // survives the detaching.
  root->transform().SetParent(&holder.transform(), false);
  auto& movement = root->AddComponent<MovementController>();
  auto& steering = root->AddComponent<InputManager>();
  movement.SetEnabled(false);
  steering.SetEnabled(false);
  body->movementController = &movement;
  body->inputManager = &steering;
  body->Move();
  EXPECT_EQ(root->transform().parent(), nullptr);
  EXPECT_TRUE(root->transform().position() == Vector3(5, 0, 0));
  EXPECT_TRUE(movement.enabled());
  EXPECT_TRUE(steering.enabled());
}

}  // namespace
}  // namespace chimera::testing
