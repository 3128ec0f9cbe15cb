/*
 * Tests how a creature changes its number of legs and arms. A step on the manager switches to the
 * neighbouring rig set, retires the limbs of the old one and clones the two assembled templates
 * onto the positions of the new one, while ReferenceBody's hide and show calls toggle limbs
 * without switching sets. SetUp assembles one left and one right limb on each first set by hand
 * and joins them to the ragdoll. Tests then call a step and usually world.Step(), so that deferred
 * removals are done before they compare sets, lists, ragdoll and events.
 */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "assembly/AttachObject.h"
#include "assembly/CopyTrasform.h"
#include "assembly/CreateMonsterManager.h"
#include "assembly/DragObject.h"
#include "assembly/PartAnimator.h"
#include "body/ReferenceBody.h"
#include "game/GameWorld.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera::testing {
namespace {

/// A creature with three leg sets (2, 4 and 6 positions) and two arm sets (2 and 4), assembled
/// with one leg and one arm on each side, and a torso that is its ragdoll's main body.
class LimbCountTest : public ::testing::Test {
 protected:
  GameWorld world;
  CreateMonsterManager* manager = nullptr;
  ReferenceBody* body = nullptr;
  RagdollSystem* ragdoll = nullptr;
  GameObject* root = nullptr;
  // Holds the torso and the assembled limbs. Its local height is taken from the entry of
  // yPosistions for the current leg set.
  GameObject* holder = nullptr;
  // Parent of the clones, which keeps them apart from the assembled limbs under the holder.
  GameObject* partParent = nullptr;
  Rigidbody* torso = nullptr;
  std::vector<GameObject*> assembledLegs;
  std::vector<GameObject*> assembledArms;
  // Counts steps down as well as up, since both raise the same event.
  int legSteps = 0;
  int armSteps = 0;

  AnimatorController& Controller() {
    auto controller = std::make_unique<AnimatorController>();
    controller->name = "Rig";
    for (const char* name : {"move", "attack", "rotate"})
      controller->parameters.push_back({name, AnimatorParameterType::Bool});
    controller->parameters.push_back({"speed", AnimatorParameterType::Float});
    // The engine takes over ownership of the asset, so the reference stays usable after the local
    // pointer is gone.
    return static_cast<AnimatorController&>(world.engine.AdoptAsset("anim/Rig.json", std::move(controller)));
  }

  /// A rig set with positions alternating left and right; each position's thigh bone has a copier.
  GameObject& Set(const std::string& name, CreateMonsterPhase kind, int positions, AnimatorController& controller) {
    GameObject& set = world.Make(name, root);
    // The sets share one controller asset but have an Animator each, so parameter values are held
    // per set and must be carried over when the set changes.
    set.AddComponent<Animator>().controller = &controller;
    for (int i = 0; i < positions; ++i) {
      GameObject& hip = world.Make(name + "Position" + std::to_string(i), &set);
      PartAnimator& position = hip.AddComponent<PartAnimator>();
      position.partName = kind;
      // Even positions are left and odd ones right, so a set of four runs left, right, left,
      // right.
      position.isLeft = i % 2 == 0;
      // The thigh is the one bone with a copier here, which is why Limb gives its Part a thigh and
      // nothing more.
      position.thigh = &world.Make("Thigh", &hip).AddComponent<CopyTrasform>();
    }
    return set;
  }

  /// An assembled limb as the shelf's templates leave it: bones, a disabled attach behaviour
  /// with the limb's own joint, a drag behaviour and a kinematic body.
  GameObject& Limb(const std::string& name, const std::string& tag) {
    GameObject& limb = world.Make(name, holder);
    limb.tag = tag;
    // An uneven offset that ExpectClonesOn looks for again, to show that a clone keeps its
    // template's local position under another parent.
    limb.transform().SetLocalPosition({0.2f, -0.3f, 0.1f});
    Part& part = limb.AddComponent<Part>();
    part.thigh = &world.Make("Bone", &limb).transform();
    limb.AddComponent<DragObject>();
    limb.AddComponent<BoxCollider>();
    Rigidbody& rb = limb.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    CharacterJoint& joint = limb.AddComponent<CharacterJoint>();
    AttachObject& attach = limb.AddComponent<AttachObject>();
    attach.joint = &joint;
    attach.SetEnabled(false);
    return limb;
  }

  void SetUp() override {
    manager = &world.Make("Assembly").AddComponent<CreateMonsterManager>();
    manager->OnLegsEvolved.AddListener([this](Object* argument) {
      EXPECT_EQ(argument, manager);
      ++legSteps;
    });
    manager->OnHandsEvolved.AddListener([this](Object*) { ++armSteps; });
    root = &world.Make("Creature");
    // The creature stays inactive while its sets and lists are filled in and is switched on once
    // they are complete, so its components do not start on a half-built body.
    root->SetActive(false);
    body = &root->AddComponent<ReferenceBody>();
    ragdoll = &root->AddComponent<RagdollSystem>();
    holder = &world.Make("ObjectHolder", root);
    partParent = &world.Make("PartParent", root);
    body->objectHolder = &holder->transform();
    body->partParent = &partParent->transform();
    // One height per leg set, by the same index as m_Legs: the set with four positions puts the
    // holder at 1.0.
    body->yPosistions = {0.9f, 1.0f, 1.1f};
    AnimatorController& controller = Controller();
    for (int k = 0; k < 3; ++k)
      body->m_Legs.emplace_back(&Set("LegSet" + std::to_string(k), CreateMonsterPhase::LEG, 2 * (k + 1), controller));
    for (int k = 0; k < 2; ++k)
      body->m_Hands.emplace_back(&Set("ArmSet" + std::to_string(k), CreateMonsterPhase::HAND, 2 * (k + 1), controller));
    // Set 0 alone stays active, in agreement with a starting legIndex of 0.
    for (size_t k = 1; k < body->m_Legs.size(); ++k) body->m_Legs[k]->SetActive(false);
    body->m_Hands[1]->SetActive(false);
    GameObject& torsoObject = world.Make("Torso", holder);
    torso = &torsoObject.AddComponent<Rigidbody>();
    torso->SetIsKinematic(true);
    CharacterJoint& torsoJoint = torsoObject.AddComponent<CharacterJoint>();
    root->SetActive(true);
    world.Step();
    // The torso is joined before any limb, since the limbs' joints are to be connected to its
    // body.
    ragdoll->JoinToBody(&torsoJoint);
    // Assembly: one limb per side on each first set, recorded as the templates and joined.
    assembledLegs = {&Limb("LegL", "leg"), &Limb("LegR", "leg")};
    assembledArms = {&Limb("ArmL", "arm"), &Limb("ArmR", "arm")};
    // Repeats for both kinds what assembly leaves behind: the limb is driven by its position,
    // joined to the ragdoll and listed with the manager. The limbs must come left first, because
    // child 0 of a set is a left position and child 1 a right one.
    auto attach = [&](GameObject& set, const std::vector<GameObject*>& limbs, std::vector<Ref<Transform>>& list) {
      for (int i = 0; i < 2; ++i) {
        set.transform().GetChild(i)->gameObject().GetComponent<PartAnimator>()->AddPart(
            limbs[static_cast<size_t>(i)]->transform());
        ragdoll->JoinToBody(limbs[static_cast<size_t>(i)]->GetComponent<CharacterJoint>());
        // A later step treats the entries of this list as the limbs to retire, so a limb left out
        // of it would stay visible on the old set.
        list.emplace_back(&limbs[static_cast<size_t>(i)]->transform());
      }
    };
    attach(*body->m_Legs[0], assembledLegs, manager->legs);
    attach(*body->m_Hands[0], assembledArms, manager->hands);
    world.Step();
  }

  // Compares bodies by address. The limb must have a Rigidbody: without one rb is null, which
  // would also match an entry whose body is gone.
  bool InRagdoll(GameObject& limb) const {
    const Rigidbody* rb = limb.GetComponent<Rigidbody>();
    return std::any_of(ragdoll->rigidbodies.begin(), ragdoll->rigidbodies.end(),
                       [&](const Ref<Rigidbody>& r) { return r.Get() == rb; });
  }

  /// Checks that the manager lists one fresh clone per position of the set, in position order,
  /// each driven by its position, joined to the ragdoll and stripped of its assembly behaviours.
  void ExpectClonesOn(GameObject& set, const std::vector<Ref<Transform>>& listed,
                      const std::vector<GameObject*>& templates) {
    // The order of this search is the order the manager's list has to follow, as entry i is
    // compared with position i.
    std::vector<PartAnimator*> positions = set.GetComponentsInChildren<PartAnimator>();
    ASSERT_EQ(listed.size(), positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
      SCOPED_TRACE(i);
      // Fatal on failure, because the lines below go through this reference.
      ASSERT_TRUE(listed[i]);
      GameObject& clone = listed[i]->gameObject();
      // A clone keeps its template's name, so the name tells which side was copied: four leg
      // positions must read LegL, LegR, LegL, LegR.
      EXPECT_EQ(clone.name, templates[positions[i]->isLeft ? 0 : 1]->name);
      EXPECT_EQ(clone.transform().parent(), &partParent->transform());
      EXPECT_TRUE(clone.transform().localPosition() == Vector3(0.2f, -0.3f, 0.1f));
      // The template may be hidden at this point, so a clone has to be active in its own right.
      EXPECT_TRUE(clone.activeSelf());
      // These removals show after a frame, so call this helper after world.Step().
      EXPECT_EQ(clone.GetComponent<DragObject>(), nullptr);
      EXPECT_EQ(clone.GetComponent<AttachObject>(), nullptr);
      EXPECT_TRUE(InRagdoll(clone));
      EXPECT_EQ(clone.GetComponent<CharacterJoint>()->connectedBody(), torso);
      // Exactly one target means the position has let go of the limb it drove before. On a return
      // to set 0 this covers the assembled limbs as well.
      ASSERT_EQ(positions[i]->thigh->targets.size(), 1u);
      EXPECT_EQ(positions[i]->thigh->targets[0].Get(), clone.GetComponent<Part>()->thigh.Get());
    }
  }

  float HolderHeight() const { return holder->transform().localPosition().y; }
};

TEST_F(LimbCountTest, LegStepsSwitchSetsCloneTheAssembledLegsAndMoveTheBodyHolder) {
  manager->AddMoreLegs();
  world.Step();
  EXPECT_EQ(body->legIndex, 1);
  EXPECT_EQ(legSteps, 1);
  EXPECT_FALSE(body->m_Legs[0]->activeSelf());
  EXPECT_TRUE(body->m_Legs[1]->activeSelf());
  // The assembled legs are hidden, not destroyed, and out of the ragdoll: later steps copy them.
  for (GameObject* leg : assembledLegs) {
    EXPECT_FALSE(leg->activeSelf());
    EXPECT_FALSE(InRagdoll(*leg));
  }
  ExpectClonesOn(*body->m_Legs[1], manager->legs, assembledLegs);
  EXPECT_FLOAT_EQ(HolderHeight(), 1.0f);

  // A copy, because the step replaces the manager's own list. These references turn empty once
  // their objects are destroyed, which is what the loop below checks.
  std::vector<Ref<Transform>> fourLegs = manager->legs;
  manager->AddMoreLegs();
  world.Step();
  EXPECT_EQ(body->legIndex, 2);
  ExpectClonesOn(*body->m_Legs[2], manager->legs, assembledLegs);
  for (const Ref<Transform>& old : fourLegs) EXPECT_FALSE(old);  // later sets' legs are destroyed
  EXPECT_FLOAT_EQ(HolderHeight(), 1.1f);

  manager->AddMoreLegs();  // at the last set: nothing, not even the event
  EXPECT_EQ(body->legIndex, 2);
  EXPECT_EQ(legSteps, 2);

  std::vector<Ref<Transform>> sixLegs = manager->legs;
  // Two steps with no frame between them, from set 2 through 1 to 0. The event is raised for both,
  // which takes the count from 2 to 4, and the limbs made for set 1 must not linger.
  manager->ReduceLegs();
  manager->ReduceLegs();
  world.Step();
  EXPECT_EQ(body->legIndex, 0);
  EXPECT_EQ(legSteps, 4);
  for (const Ref<Transform>& old : sixLegs) EXPECT_FALSE(old);
  // Back on set 0 with fresh copies; the assembled legs stay hidden.
  ExpectClonesOn(*body->m_Legs[0], manager->legs, assembledLegs);
  for (GameObject* leg : assembledLegs) EXPECT_FALSE(leg->activeSelf());
  EXPECT_FLOAT_EQ(HolderHeight(), 0.9f);

  manager->ReduceLegs();  // below set 1 the manager does nothing; hiding is the gate's work
  EXPECT_EQ(body->legIndex, 0);
  EXPECT_EQ(legSteps, 4);
}

TEST_F(LimbCountTest, ArmStepsUseTheArmTemplatesAndLeaveTheBodyHolderWhereItIs) {
  manager->AddMoreHands();
  world.Step();
  EXPECT_EQ(body->handIndex, 1);
  EXPECT_EQ(armSteps, 1);
  ExpectClonesOn(*body->m_Hands[1], manager->hands, assembledArms);
  // Index 1 of yPosistions would give 1.0, so staying at 0.9 shows that the arm index has no say
  // in the height.
  EXPECT_FLOAT_EQ(HolderHeight(), 0.9f);
  EXPECT_EQ(manager->legs.size(), 2u);  // the legs are untouched
  // There are just two arm sets, so this call is already at the last one and raises no event.
  manager->AddMoreHands();
  EXPECT_EQ(armSteps, 1);
}

TEST_F(LimbCountTest, ANewSetCarriesOnRunningAndAttackingButNotSwinging) {
  Animator& first = *body->m_Legs[0]->GetComponent<Animator>();
  first.SetBool("move", true);
  first.SetFloat("speed", 1.0f);
  first.SetBool("attack", true);
  // The one value of the four that must not reach the new set.
  first.SetBool("rotate", true);
  manager->AddMoreLegs();
  // Read without stepping the world: the values have to be in place as soon as AddMoreLegs
  // returns.
  Animator& second = *body->m_Legs[1]->GetComponent<Animator>();
  EXPECT_TRUE(second.GetBool("move"));
  EXPECT_EQ(second.GetFloat("speed"), 1.0f);
  EXPECT_TRUE(second.GetBool("attack"));
  EXPECT_FALSE(second.GetBool("rotate"));
}

TEST_F(LimbCountTest, HidingAndShowingRaiseTheEventsOfWhatIsLeft) {
  std::vector<std::string> raised;
  Object* self = body;
  // Builds a listener that checks the sender and notes its name. The name is kept as a pointer,
  // which is fine for the string literals passed below.
  auto record = [&raised, self](const char* name) {
    return [&raised, self, name](Object* argument) {
      EXPECT_EQ(argument, self);
      raised.push_back(name);
    };
  };
  body->OnHideLegs.AddListener(record("hideLegs"));
  body->OnShowLegs.AddListener(record("showLegs"));
  body->OnLimbless.AddListener(record("limbless"));
  body->OnCancelLimblessHand.AddListener(record("cancelHand"));
  body->OnCancelLimblessLeg.AddListener(record("cancelLeg"));
  struct Case {
    std::function<void(ReferenceBody&)> operation;
    std::vector<std::string> events;
    bool legsShown, armsShown;
  };
  // The rows run in order on one body, each starting from the state the row before left. The other
  // pair of limbs decides the event: hiding the legs raises "limbless" while the arms are hidden,
  // even when repeated, but "hideLegs" once they are back. Showing the legs raises "showLegs" and
  // then a second event, "cancelLeg" if the arms are hidden and "showLegs" again if not.
  const Case cases[] = {
      {&ReferenceBody::ShowAllLegs, {"showLegs", "showLegs"}, true, true},
      {&ReferenceBody::HideAllHands, {}, true, false},
      {&ReferenceBody::HideAllLegs, {"limbless"}, false, false},
      {&ReferenceBody::HideAllLegs, {"limbless"}, false, false},
      {&ReferenceBody::ShowAllLegs, {"showLegs", "cancelLeg"}, true, false},
      {&ReferenceBody::HideAllLegs, {"limbless"}, false, false},
      {&ReferenceBody::ShowAllHands, {"cancelHand"}, false, true},
      {&ReferenceBody::HideAllLegs, {"hideLegs"}, false, true},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    // Emptied before the call, so the comparison covers this row's events alone.
    raised.clear();
    c.operation(*body);
    EXPECT_EQ(raised, c.events);
    EXPECT_EQ(body->hasLegs, c.legsShown);
    EXPECT_EQ(body->hasHands, c.armsShown);
    for (GameObject* leg : assembledLegs) EXPECT_EQ(leg->activeSelf(), c.legsShown);
    for (GameObject* arm : assembledArms) EXPECT_EQ(arm->activeSelf(), c.armsShown);
  }
  // Hiding and showing switch no sets and keep the limbs in the ragdoll and the manager's lists.
  EXPECT_TRUE(body->m_Legs[0]->activeSelf());
  EXPECT_EQ(manager->legs.size(), 2u);
  // The last row left the legs hidden, yet this one is still in the ragdoll, unlike the templates
  // a set switch hides.
  EXPECT_TRUE(InRagdoll(*assembledLegs[0]));
}

}  // namespace
}  // namespace chimera::testing
