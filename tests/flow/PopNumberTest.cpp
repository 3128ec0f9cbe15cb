/*
 * Checks the floating numbers that PopNumber shows for gates, gems, walls and blows: their text,
 * colour, place, movement, fading and spacing. The fixture builds a camera, a number template and
 * a PopNumber with round settings; a test then adds the objects its events concern, calls a Show
 * method with the object behind the event, steps the world and examines the clones found at the
 * scene root. Numbers live for one second and PopNumber remembers which columns are in use, so a
 * test that wants a fresh start first steps past that life.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "body/ReferenceBody.h"
#include "evolution/EvolutionObjects.h"
#include "fight/Villan.h"
#include "flow/LevelManager.h"
#include "flow/PopNumber.h"
#include "game/GameWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TextLabel.h"
#include "track/Gate.h"
#include "track/Wall.h"

namespace chimera::testing {
namespace {

// The three colours differ, so a number painted with the wrong one of PopNumber's colours fails
// the comparison.
const Color kGain{0, 1, 0};
const Color kLoss{1, 0, 0};
const Color kWall{1, 1, 0};

// Holds what the tests share, without fighters or pickups: a test makes its own, and the last one
// relies on their absence.
class PopNumberTest : public ::testing::Test {
 protected:
  GameWorld world;
  PopNumber* pops = nullptr;

  void SetUp() override {
    world.MakeMainCamera().transform().SetPosition({0, 0, -20});
    GameObject& number = world.MakeTemplate("Number");
    number.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    number.AddComponent<RectTransform>();
    // The shadow is made before the text, and the tests depend on that order: the first label
    // found is the shadow, the last is the front text. Its alpha of 0.5 lets a test see that the
    // event's colour does not overwrite it.
    world.MakeTemplate("Shadow", &number).AddComponent<TextLabel>().color = {0, 0, 0, 0.5f};
    world.MakeTemplate("Text", &number).AddComponent<TextLabel>();
    pops = &world.Make("PopNumbers").AddComponent<PopNumber>();
    pops->numberObject = &number;
    pops->rise = 1;
    pops->lifeTime = 1;
    // Added to the place of a gate, gem or wall: a wall at y 1.5 gets its number at 3.5. Fighters
    // use the next setting instead, multiplied by their scale.
    pops->height = 2;
    pops->fighterHeight = 3;
    pops->spread = 0;
    pops->gainColor = kGain;
    pops->lossColor = kLoss;
    pops->wallColor = kWall;
  }

  /// The numbers on show: the running clones of the template.
  std::vector<GameObject*> Shown() const {
    // Finds clones by the template's name, so they must keep that name and have no parent. The
    // tests also rely on the order of the roots, oldest number first.
    std::vector<GameObject*> shown;
    for (GameObject* root : world.engine.Roots()) {
      if (root->name == "Number" && root->activeInHierarchy()) shown.push_back(root);
    }
    return shown;
  }
  // Needs a number with at least one active label, since back() on an empty list is undefined.
  static TextLabel& Front(GameObject& number) { return *number.GetComponentsInChildren<TextLabel>().back(); }
};

TEST_F(PopNumberTest, EachEventShowsItsChangeInItsColourOverItsPlace) {
  GameObject& creatureObject = world.Make("Creature");
  creatureObject.transform().SetPosition({1, 0, 0});
  creatureObject.transform().SetLocalScale(Vector3::One() * 2);
  creatureObject.AddComponent<ReferenceBody>();
  GameObject& villainObject = world.Make("Villain");
  villainObject.transform().SetPosition({-3, 0, 0});
  villainObject.AddComponent<Villan>();
  auto& manager = world.Make("LevelManager").AddComponent<LevelManager>();
  world.Step();

  // Builds a gate at (1, 0, 1) and returns its object, which is what ShowGate takes. An empty word
  // leaves the label unset, and the number is then the bare change, as in "x2".
  const auto gate = [&](GateType type, int change, const std::string& word, bool panel) {
    GameObject& object = world.Make("Gate");
    object.transform().SetPosition({1, 0, 1});
    auto& g = object.AddComponent<Gate>();
    g.gateType = type;
    g.LEVEL_CHANGE = change;
    if (!word.empty()) {
      g.label = &world.Make("Word", &object).AddComponent<TextLabel>();
      g.label->SetText(word);
    }
    if (panel) g.ren = &world.Make("Panel", &object).AddComponent<MeshRenderer>();
    return &object;
  };
  GameObject& gemObject = world.Make("Gem");
  gemObject.transform().SetPosition({1, 0, -1});
  gemObject.AddComponent<EvolutionObjects>().numberAdded = 4;
  GameObject& wallObject = world.Make("Wall");
  wallObject.transform().SetPosition({-6, 1.5f, 0});
  auto& wall = wallObject.AddComponent<Wall>();
  wall.label = &world.Make("Caption", &wallObject).AddComponent<TextLabel>();
  wall.label->SetText("3X");

  struct Case {
    const char* what;
    std::function<void()> show;
    std::string text;
    Color color;
    // For the fighters this is fighterHeight times scale: 3 for the villain at scale 1, 3 * 2 = 6
    // for the creature at scale 2.
    Vector3 at;  // where the number appears, before it rises
  };
  const Case cases[] = {
      {"a helping gate", [&] { pops->ShowGate(gate(GateType::ADD, 2, "LEG", true)); }, "+2 LEG", kGain, {1, 2, 1}},
      {"a harming gate", [&] { pops->ShowGate(gate(GateType::SUB, 4, "HAND", true)); }, "-4 HAND", kLoss, {1, 2, 1}},
      {"a multiplying gate", [&] { pops->ShowGate(gate(GateType::MUL, 2, "", true)); }, "x2", kGain, {1, 2, 1}},
      {"a gem", [&] { pops->ShowGem(&gemObject); }, "+4", kGain, {1, 2, -1}},
      {"a broken wall", [&] { pops->ShowWall(&wallObject); }, "3X", kWall, {-6, 3.5f, 0}},
      {"a blow on the villain, as much as it takes, in whole points",
       [&] {
         // 15.2 * 0.5 = 7.6, which is shown as 8. The blow has to be dealt before the number is
         // asked for, because ShowEnemyHit reads the amount from the manager.
         manager.damage = 15.2f;
         villainObject.GetComponent<Villan>()->damageTaken = 0.5f;
         manager.DamageEnemy();
         pops->ShowEnemyHit(&manager);
       },
       "-8",
       kGain,
       {-3, 3, 0}},
      {"a punch taken, over the grown creature's head",
       [&] {
         // 0.3 would round to 0, yet a blow that lands must show at least one point.
         manager.DamagePlayer(0.3f);
         pops->ShowPlayerHit(&manager);
       },
       "-1",
       kLoss,
       {1, 6, 0}},
  };
  // The events sit in functions so that each happens only on its own turn; fired together, they
  // would break the check for exactly one number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.show();
    world.Step();
    std::vector<GameObject*> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    GameObject& number = *shown.front();
    std::vector<TextLabel*> labels = number.GetComponentsInChildren<TextLabel>();
    for (TextLabel* label : labels) EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(labels.back()->color, c.color);
    EXPECT_EQ(labels.front()->color, (Color{0, 0, 0, 0.5f})) << "the shadow keeps its own colour";
    // The tolerance leaves room for the little the number has already risen in its first frame.
    EXPECT_LT(Vector3::Distance(number.transform().position(), c.at), 0.1f);
    // 80 frames are about 1.33 s, past the one-second life, so the next case starts with no number
    // on show.
    world.Step(80);
    EXPECT_TRUE(Shown().empty()) << "gone after its life";
  }
}

TEST_F(PopNumberTest, ANumberRisesFadesGoesAlongWithTheRunnerAndThenRemovesItself) {
  GameObject& creatureObject = world.Make("Creature");
  creatureObject.AddComponent<ReferenceBody>();
  GameObject& gemObject = world.Make("Gem");
  gemObject.AddComponent<EvolutionObjects>().numberAdded = 4;
  world.Step();
  pops->ShowGem(&gemObject);
  world.Step(15);
  GameObject& number = *Shown().at(0);
  // A Ref turns false once its object is destroyed, so it can be tested at the end, when the plain
  // reference must no longer be used.
  const Ref<GameObject> kept(&number);
  const Vector3 early = number.transform().position();
  EXPECT_GT(early.y, 2.0f) << "it rises";
  EXPECT_EQ(Front(number).color.a, 1.0f) << "fully there while it can be read";
  creatureObject.transform().SetPosition({-5, 0, 0});  // the creature runs on
  world.Step(30);
  // The number appeared at x 0 with the creature at x 0, so the creature's shift of -5 carries it
  // to -5.
  EXPECT_NEAR(number.transform().position().x, -5, 1e-4f) << "the number goes along";
  EXPECT_GT(number.transform().position().y, early.y);
  const float fading = Front(number).color.a;
  EXPECT_GT(fading, 0.0f);
  EXPECT_LT(fading, 1.0f);
  EXPECT_LT(number.GetComponentsInChildren<TextLabel>().front()->color.a, 0.5f) << "the shadow fades with it";
  // This makes 15 + 30 + 20 = 65 frames, just over the one-second life.
  world.Step(20);
  EXPECT_FALSE(kept);
}

TEST_F(PopNumberTest, NumbersInQuickSuccessionStandApartAndNeverOverOneAnother) {
  // The overlay's font measures the text, so that wide numbers stand wider apart.
  world.engine.EmplaceService<Overlay>();
  pops->numberObject->GetComponent<Canvas>()->worldUnitsPerUnit = 0.005f;
  // The argument true includes inactive objects. The size is set on the template because the
  // clones take theirs from it.
  for (TextLabel* label : pops->numberObject->GetComponentsInChildren<TextLabel>(true)) label->fontSize = 96;
  pops->spread = 0.6f;
  GameObject& villainObject = world.Make("Villain");
  villainObject.AddComponent<Villan>();
  auto& manager = world.Make("LevelManager").AddComponent<LevelManager>();
  // Setting the last blow directly fixes the number's text without dealing any damage.
  manager.lastBlow = 5;
  world.Step();
  pops->ShowEnemyHit(&manager);
  world.Step();
  const float narrow = Front(*Shown()[0]).PreferredWidth() * 0.005f;
  EXPECT_GT(narrow, 0.3f);
  // Even at 0.45 the text with its gap needs 0.45 * 1.2 = 0.54, less than the spread of 0.6, so
  // the spread decides the distance.
  EXPECT_LT(narrow, 0.45f) << "\"-5\" stands the spread apart";
  for (int i = 0; i < 2; ++i) pops->ShowEnemyHit(&manager);
  world.Step();
  std::vector<GameObject*> shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  // The camera looks along +Z, so across the view is X.
  EXPECT_NEAR(shown[0]->transform().position().x, 0, 1e-4f);
  // The first number is still on show, so the next two go to its right and then its left.
  EXPECT_NEAR(shown[1]->transform().position().x, 0.6f, 1e-4f);
  EXPECT_NEAR(shown[2]->transform().position().x, -0.6f, 1e-4f);

  // "-1250" is wider than the spread: the columns stand a text's width and a gap apart.
  world.Step(90);
  manager.lastBlow = 1250;
  for (int i = 0; i < 3; ++i) pops->ShowEnemyHit(&manager);
  world.Step();
  shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  const float wide = Front(*shown[0]).PreferredWidth() * 0.005f;
  // Above 0.6 the text alone exceeds the spread, so the checks below can pass only if the columns
  // widen with the text.
  EXPECT_GT(wide, 0.6f);
  EXPECT_GE(shown[1]->transform().position().x - shown[0]->transform().position().x, wide * 1.2f);
  EXPECT_GE(shown[0]->transform().position().x - shown[2]->transform().position().x, wide * 1.2f);
  // Side by side they would read as one line: the sides stand a little up and down.
  EXPECT_GT(shown[1]->transform().position().y, shown[0]->transform().position().y + 0.1f);
  EXPECT_LT(shown[2]->transform().position().y, shown[0]->transform().position().y - 0.1f);
  // A fourth tap at once takes the middle column from the first number: never two in one place.
  Ref<GameObject> first(shown[0]);
  pops->ShowEnemyHit(&manager);
  world.Step();
  EXPECT_FALSE(first);
  shown = Shown();
  // One number went and one came, so the count stays at three, with the newest last.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NEAR(shown.back()->transform().position().x, 0, 1e-4f);

  world.Step(90);  // a quiet moment: the next one takes the middle again
  pops->ShowEnemyHit(&manager);
  world.Step();
  shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NEAR(shown[0]->transform().position().x, 0, 1e-4f);
}

TEST_F(PopNumberTest, WhatIsNotItsEventShowsNothing) {
  GameObject& stranger = world.Make("Stranger");
  GameObject& gemObject = world.Make("Gem");
  gemObject.AddComponent<EvolutionObjects>();                               // worth nothing
  auto& manager = world.Make("LevelManager").AddComponent<LevelManager>();  // no fighters
  world.Step();
  pops->ShowGate(nullptr);
  pops->ShowGate(&stranger);
  pops->ShowGem(&gemObject);
  pops->ShowWall(&stranger);
  pops->ShowEnemyHit(&manager);
  pops->ShowPlayerHit(&manager);
  pops->ShowEnemyHit(&stranger);
  // The template is removed last: while it is set, the silence of the calls above can only come
  // from their arguments. From here on Pop itself must cope without one.
  pops->numberObject = nullptr;
  pops->Pop("+1", Vector3::Zero(), kGain);
  world.Step();
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace chimera::testing
