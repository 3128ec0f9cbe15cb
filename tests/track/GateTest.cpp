/*
 * Checks what a track gate does to a creature that enters it, how its header is coloured, and what
 * the content bake writes into a gate's labels and panel. The fixture builds one creature and two
 * partnered gates, and its tests mostly hand the creature's collider straight to OnTriggerEnter,
 * with one going through physics instead. An entry raises the gate's events, switches the partner
 * off and then shows up in the limb indices and evolution points, which the tests read back. The
 * bake test is separate: it writes a small scene to disk, bakes it, loads it into a new world and
 * reads the derived values there.
 */
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "assembly/CreateMonsterManager.h"
#include "body/ReferenceBody.h"
#include "evolution/EvolutionLogic.h"
#include "game/GameWorld.h"
#include "platform/io/BakeContent.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/SceneList.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextLabel.h"
#include "track/Gate.h"
#include "track/MultiplayerGate.h"

namespace chimera::testing {
namespace {

/// A running creature tagged "Player" with three leg sets and two arm sets, its evolution on the
/// same node as its collider, and a pair of gates side by side.
class GateTest : public ::testing::Test {
 protected:
  GameWorld world;
  CreateMonsterManager* manager = nullptr;
  ReferenceBody* body = nullptr;
  EvolutionLogic* evolution = nullptr;
  Collider* creature = nullptr;
  Gate* left = nullptr;
  Gate* right = nullptr;
  // Gate events in the order they were raised, as "left enter" or "right off", so tests can check
  // the sequence as well as the set.
  std::vector<std::string> raised;

  Gate& MakeGate(const std::string& name, float z) {
    GameObject& object = world.Make(name);
    object.transform().SetPosition({-5, 0, z});
    // The gate is a trigger with a kinematic body: it reports the creature's contact without
    // blocking it or being moved itself.
    object.AddComponent<BoxCollider>().SetIsTrigger(true);
    object.AddComponent<Rigidbody>().SetIsKinematic(true);
    Gate& gate = object.AddComponent<Gate>();
    gate.OnEnter.AddListener([this, name](Object*) { raised.push_back(name + " enter"); });
    gate.DeActivate.AddListener([this, name](Object*) { raised.push_back(name + " off"); });
    return gate;
  }

  void SetUp() override {
    manager = &world.Make("Assembly").AddComponent<CreateMonsterManager>();
    GameObject& root = world.Make("Creature");
    // Kept inactive while components and references are added, so that they do not start on a
    // half-built creature; it is activated once the limb sets are in place.
    root.SetActive(false);
    root.tag = "Player";
    body = &root.AddComponent<ReferenceBody>();
    evolution = &root.AddComponent<EvolutionLogic>();
    evolution->evolveStages = {0, 100};
    evolution->scaleData = {1, 2};
    body->evolutionLogic = evolution;
    creature = &root.AddComponent<SphereCollider>();
    for (int k = 0; k < 3; ++k) body->m_Legs.emplace_back(&world.Make("LegSet" + std::to_string(k), &root));
    for (int k = 0; k < 2; ++k) body->m_Hands.emplace_back(&world.Make("ArmSet" + std::to_string(k), &root));
    // Just the first leg set and the first arm set stay active, matching a start at index 0 for
    // both.
    body->m_Legs[1]->SetActive(false);
    body->m_Legs[2]->SetActive(false);
    body->m_Hands[1]->SetActive(false);
    root.SetActive(true);
    left = &MakeGate("left", -1);
    right = &MakeGate("right", 1);
    // The partnership is stored on both sides, so whichever gate is entered first can switch off
    // the other.
    left->AdjacentGate = right;
    right->AdjacentGate = left;
    // Lets the creature and both gates start before a test calls into them.
    world.Step();
  }

  // Calls the handler directly, so a test controls exactly when and how often a gate is entered,
  // without moving anything.
  void Enter(Gate& gate) { gate.OnTriggerEnter(*creature); }
};

TEST_F(GateTest, EachStepReadsTheIndexAgain) {
  // The count is applied one step at a time, with the index read afresh for each. Thus {0, 5, 2,
  // true} goes 0 to 1 to 2, and the three steps left over change nothing.
  struct Case {
    int legIndexBefore, legCount;
    int legIndexAfter;
    bool legsShown;
  };
  // From hidden legs, two steps up first show set 0 and then step to set 1; from set 1, two
  // steps down go to set 0 and then hide; at the last set a step up changes nothing.
  const Case cases[] = {{-1, 2, 1, true},    {1, -2, -1, false}, {0, -1, -1, false},
                        {-1, -1, -1, false}, {2, 1, 2, true},    {0, 5, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legIndexBefore * 10 + c.legCount);
    // The creature is shared by all cases, so its state is rebuilt by hand. For a start index of
    // -1 the maximum picks set 0 as the active object, while hasLegs below records that legs are
    // hidden.
    for (size_t k = 0; k < body->m_Legs.size(); ++k)
      body->m_Legs[k]->SetActive(static_cast<int>(k) == std::max(c.legIndexBefore, 0));
    body->legIndex = c.legIndexBefore;
    body->hasLegs = c.legIndexBefore >= 0;
    left->isActive = true;
    left->legIncreaseCount = c.legCount;
    Enter(*left);
    EXPECT_EQ(body->legIndex, c.legIndexAfter);
    EXPECT_EQ(body->hasLegs, c.legsShown);
    // An index of -1 means hidden legs and has no set to look at; cast to size_t it would become a
    // huge index.
    if (c.legIndexAfter >= 0) {
      EXPECT_TRUE(body->m_Legs[static_cast<size_t>(c.legIndexAfter)]->activeSelf());
    }
  }
}

TEST_F(GateTest, HidingTwiceRepeatsTheHideAndArmsFollowTheirOwnCount) {
  int hidden = 0;
  body->OnHideLegs.AddListener([&](Object*) { ++hidden; });
  left->legIncreaseCount = -1;
  left->handIncreaseCount = 1;
  Enter(*left);
  // Entering the left gate switched this one off, so it has to be armed again before it can act.
  right->isActive = true;
  right->legIncreaseCount = -1;
  Enter(*right);
  // The first entry takes the legs from 0 to -1 and the second finds them already at -1, yet the
  // hide event is raised both times.
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(body->legIndex, -1);
  // The arms went up one step at the left gate; the leg count of the second gate does not touch
  // them.
  EXPECT_EQ(body->handIndex, 1);
}

TEST_F(GateTest, TheFirstGateOfAPairSwitchesTheOtherOffAndAppliesItsPoints) {
  left->legIncreaseCount = 1;
  left->evolveCount = 7;
  right->evolveCount = 50;
  Enter(*left);
  // The entered gate raises its own event first, then the partner's switch-off is reported.
  EXPECT_EQ(raised, (std::vector<std::string>{"left enter", "right off"}));
  EXPECT_FALSE(right->isActive);
  EXPECT_TRUE(left->isActive);  // a gate that fired stays active itself
  EXPECT_EQ(body->legIndex, 1);
  EXPECT_EQ(evolution->pointCollected, 7);
  raised.clear();
  Enter(*right);  // the partner that was switched off does nothing at all
  EXPECT_TRUE(raised.empty());
  // The 50 points of the right gate are not added, so a pair gives the reward of one gate only.
  EXPECT_EQ(evolution->pointCollected, 7);
  EXPECT_EQ(body->legIndex, 1);
}

TEST_F(GateTest, OnlyAPlayerWithABodyChangesLimbsAndPoints) {
  GameObject& runner = world.Make("Runner");
  Collider& stranger = runner.AddComponent<SphereCollider>();
  // The runner has its own evolution, so the zero points checked below come from the lack of a
  // body and not from having nowhere to put them.
  EvolutionLogic& strangerPoints = runner.AddComponent<EvolutionLogic>();
  strangerPoints.evolveStages = {0};
  strangerPoints.scaleData = {1};
  world.Step();
  left->legIncreaseCount = 1;
  left->evolveCount = 3;
  left->OnTriggerEnter(stranger);  // untagged: ignored
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(right->isActive);
  runner.tag = "Player";  // a "Player" without a body: events and partner, but no effect
  left->OnTriggerEnter(stranger);
  EXPECT_EQ(raised, (std::vector<std::string>{"left enter", "right off"}));
  EXPECT_EQ(strangerPoints.pointCollected, 0);
  EXPECT_EQ(body->legIndex, 0);
}

TEST_F(GateTest, TheRunningCreatureMeetsTheGateThroughPhysics) {
  left->evolveCount = 4;
  // The creature moves 0.1 along -X per step at the left gate's z. The gate is at x = -5 and 80
  // steps reach x = -7.9, so the limit lies beyond it; the loop stops as soon as points arrive.
  for (int i = 0; i < 80 && evolution->pointCollected == 0; ++i) {
    body->transform().SetPosition({-static_cast<float>(i) * 0.1f, 0, -1});
    world.Step();
  }
  // Exactly 4 shows that the contact applied the count once.
  EXPECT_EQ(evolution->pointCollected, 4);
  EXPECT_FALSE(right->isActive);
}

TEST_F(GateTest, TheHeaderShowsWhetherTheGateHelps) {
  // One material serves every header, so painting it directly instead of a copy would show in the
  // last check of this test.
  Material& shared =
      static_cast<Material&>(world.engine.AdoptAsset("materials/Header.json", std::make_unique<Material>()));
  const Color positive(0, 1, 0, 1), negative(1, 0, 0, 1);
  // MUL helps even without a panel, ADD helps only when the gate's ren is set, and SUB and DIV do
  // not help even with one.
  struct Case {
    GateType type;
    bool hasPanel;
    bool helps;
  };
  const Case cases[] = {{GateType::MUL, false, true},
                        {GateType::ADD, true, true},
                        {GateType::ADD, false, false},
                        {GateType::SUB, true, false},
                        {GateType::DIV, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.hasPanel);
    GameObject& object = world.Make("Gate");
    // Inactive until the colours, header and panel are assigned, because the gate reads them when
    // it starts.
    object.SetActive(false);
    Gate& gate = object.AddComponent<Gate>();
    gate.gateType = c.type;
    gate.positiveColor = positive;
    gate.negativeColor = negative;
    MeshRenderer& header = world.Make("Header", &object).AddComponent<MeshRenderer>();
    header.sharedMaterials = {&shared};
    gate.headerRen = &header;
    if (c.hasPanel) gate.ren = &world.Make("Panel", &object).AddComponent<MeshRenderer>();
    object.SetActive(true);
    world.Step();
    EXPECT_EQ(header.material()->color, c.helps ? positive : negative);
  }
  EXPECT_EQ(shared.color, Color::White());  // each header paints its own copy
}

// ---- the edit-time derivation, run by the bake -------------------------------------------------

constexpr const char* kMaterial = R"({ "type": "Material" })";

// Returns the first root with the name and throws when there is none, so a scene that loaded
// wrongly fails with a message and not through a null reference.
GameObject& Root(Engine& engine, const std::string& name) {
  for (GameObject* root : engine.Roots()) {
    if (root->name == name) return *root;
  }
  throw std::runtime_error("no root named " + name);
}

/// A scene with one gate of the given counts and look, and one display-only gate.
std::string GateScene(const std::string& counts) {
  // The counts are pasted as they are into the gate's JSON object, so they must be comma-separated
  // members with no comma at either end. References such as "#gate/Label" name an object's id and
  // then a child below it.
  return R"({ "objects": [
    { "id": "gate", "name": "Gate", "components": [
        { "type": "Gate", )" +
         counts + R"(, "label": "#gate/Label", "headLabel": "#gate/Head", "ren": "#gate/Panel",
          "mulMat": "materials/Mul.json", "divMat": "materials/Div.json",
          "addMat": "materials/Add.json", "subMat": "materials/Sub.json" } ],
      "children": [
        { "name": "Label", "components": [ { "type": "TextLabel" } ] },
        { "name": "Head", "components": [ { "type": "TextLabel" } ] },
        { "name": "Panel", "components": [ { "type": "MeshRenderer" } ] } ] },
    { "id": "show", "name": "Show", "components": [
        { "type": "MultiplayerGate", "gateType": "MUL", "LEVEL_CHANGE": 3, "label": "#show/Label",
          "ren": "#show/Panel", "mulMat": "materials/Mul.json", "divMat": "materials/Div.json",
          "addMat": "materials/Add.json", "subMat": "materials/Sub.json" } ],
      "children": [
        { "name": "Label", "components": [ { "type": "TextLabel" } ] },
        { "name": "Panel", "components": [ { "type": "MeshRenderer" } ] } ] }
  ] })";
}

TEST(GateBakeTest, TheBakeDerivesTheLabelsLookAndPanelFromTheCounts) {
  // The sign of the count chosen picks ADD or SUB and the text shows its size. A hand count of -1
  // gives SUB and 1 * 2 = 2, while an evolve count of -6 is not doubled, shows 6 and overrides the
  // edited MUL.
  struct Case {
    std::string counts;
    std::string word, header, type, material;
    int levelChange;
  };
  const Case cases[] = {
      // Legs win over the evolve count; the header counts limbs, two per step.
      {R"("legIncreaseCount": 2, "evolveCount": 5)", "LEG", "<sprite=1>4", "ADD", "Add", 4},
      {R"("handIncreaseCount": -1)", "HAND", "<sprite=0>2", "SUB", "Sub", 2},
      {R"("evolveCount": -6, "gateType": "MUL")", "SIZE", "<sprite=0>6", "SUB", "Sub", 6},
      // Without counts the edited look stays, with the number 0.
      {R"("gateType": "MUL")", "", "<sprite=2>0", "MUL", "Mul", 0},
      {R"("gateType": "DIV")", "", "<sprite=3>0", "DIV", "Div", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    // Each case gets its own directory, so a bake cannot pick up what an earlier case wrote.
    TempDirectory assets;
    auto write = [&](const std::string& path, const std::string& text) {
      // Opening a file for writing does not create its parent directories, so they are made first.
      std::filesystem::create_directories((assets.path() / path).parent_path());
      // The temporary stream is closed at the end of the statement, so the text is on disk before
      // the bake reads it.
      std::ofstream(assets.path() / path) << text;
    };
    write("scenes/scenes.json", R"({ "scenes": ["scenes/Track.json"] })");
    write("scenes/Track.json", GateScene(c.counts));
    for (const char* name : {"Mul", "Div", "Add", "Sub"}) write(std::string("materials/") + name + ".json", kMaterial);
    std::vector<std::string> changed, problems;
    // A failed bake ends the whole test here and prints the collected problems, since the later
    // checks would have nothing valid to read.
    ASSERT_TRUE(BakeContent(assets.path().string(), false, changed, problems)) << ::testing::PrintToString(problems);

    GameWorld world;
    // The loader and the scene list must both be in place before the load; index 0 is the single
    // entry of scenes.json.
    world.engine.SetContentLoader(std::make_unique<JsonContentLoader>(assets.path().string()));
    ASSERT_TRUE(ReadSceneList(assets.path().string(), world.engine.sceneList, problems));
    ASSERT_TRUE(world.engine.LoadSceneNow(0));
    Gate& gate = *Root(world.engine, "Gate").GetComponent<Gate>();
    EXPECT_EQ(gate.label->text(), c.word);
    EXPECT_EQ(gate.headLabel->text(), c.header);
    EXPECT_EQ(gate.LEVEL_CHANGE, c.levelChange);
    // The material's name is its file name without folder or extension, so "materials/Add.json" is
    // expected as "Add".
    EXPECT_EQ(gate.ren->sharedMaterials.at(0)->name, c.material);
    MultiplayerGate& show = *Root(world.engine, "Show").GetComponent<MultiplayerGate>();
    // The display gate uses its own MUL and LEVEL_CHANGE of 3, so it gives sprite 2 and the number
    // 3 whatever counts the other gate has.
    EXPECT_EQ(show.label->text(), "<sprite=2>3");
    EXPECT_EQ(show.ren->sharedMaterials.at(0)->name, "Mul");
  }
}

}  // namespace
}  // namespace chimera::testing
