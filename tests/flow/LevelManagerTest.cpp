#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "flow/GameAnalytics.h"
#include "flow/LevelLabel.h"

namespace chimera::testing {
namespace {

class LevelManagerTest : public ::testing::Test, public LevelFixture {
 protected:
  void SetUp() override {
    for (const char* n : {"T1", "T2", "T3"}) Part(n, PartType::TORSO);
    for (const char* n : {"L1", "L2", "L3"}) Part(n, PartType::LEG);
    for (const char* n : {"A1", "A2"}) Part(n, PartType::HAND);
    for (const char* n : {"H1", "H2"}) Part(n, PartType::HEAD);
    bodyTemplate = &Template("Torso", {parts["T1"], parts["T2"], parts["T3"]});
    legTemplate = &Template("Leg", {parts["L1"], parts["L2"], parts["L3"]});
    handTemplate = &Template("Hand", {parts["A1"], parts["A2"]});
    headTemplate = &Template("Head", {parts["H1"], parts["H2"]});
  }

  LevelData StandardLevel(const std::string& name) {
    // Heads are listed H2 before H1, against the template's order, so a layout that followed the
    // template instead of the level's list would be caught. Nothing is unlocked, which leaves the
    // reveal without a part to show.
    return AddLevel(name, {parts["T1"], parts["T2"], parts["T3"]}, {parts["L1"], parts["L2"], parts["L3"]},
                    {parts["A1"], parts["A2"]}, {parts["H2"], parts["H1"]}, {});
  }
};

TEST_F(LevelManagerTest, LaysOutTheChosenLevelsPartsOnItsHolders) {
  LevelData first = StandardLevel("Level1");
  LevelData second = StandardLevel("Level2");
  AddManagers({first, second});
  world.Step();

  EXPECT_EQ(manager->level, 0);
  EXPECT_EQ(manager->currentLevel.Get(), first.level.Get());
  EXPECT_TRUE(first.level->gameObject().activeSelf());
  EXPECT_FALSE(second.level->gameObject().activeSelf());
  Level& level = *first.level;
  EXPECT_EQ(ShownAt(level.bodyHolders), (std::vector<std::string>{"T1", "T2", "T3"}));
  // Each arm and leg variant stands twice: at holder i and at holder i + n.
  EXPECT_EQ(ShownAt(level.handHolders), (std::vector<std::string>{"A1", "A2", "A1", "A2"}));
  EXPECT_EQ(ShownAt(level.legHolders), (std::vector<std::string>{"L1", "L2", "L3", "L1", "L2", "L3"}));
  EXPECT_EQ(ShownAt(level.headHolders), (std::vector<std::string>{"H2", "H1"}));
  // The copies are children of the holder's parent, not of the holder.
  EXPECT_EQ(level.bodyHolders[0]->childCount(), 0);
  // Torso copies learn which torso they offer.
  Transform* shelf = level.bodyHolders[1]->parent();
  // Counted so that the check in the loop cannot pass by finding no copies; the three holders on
  // the shelf have no Body and are skipped.
  int torsos = 0;
  for (Transform* child : shelf->children()) {
    if (auto* chooser = child->gameObject().GetComponent<Body>()) {
      ++torsos;
      EXPECT_FALSE(chooser->button);  // the test template has no chooser
    }
  }
  EXPECT_EQ(torsos, 3);
  // The first level never laid out anything of the second.
  EXPECT_EQ(ShownAt(second.level->bodyHolders), (std::vector<std::string>{"", "", ""}));
}

TEST_F(LevelManagerTest, StoredLevelChoosesTheLevelAndIsReportedAsReadAndCountedOn) {
  struct Case {
    int stored;    // -100: absent
    int expected;  // -1: any random level
    int reported;
    const char* shown;  // what the level label says: the count goes on past the last level
  };
  const Case cases[] = {{-100, 0, 0, "Level 1"},
                        {1, 1, 1, "Level 2"},
                        {7, -1, 7, "Level 8"},
                        {5, -1, 5, "Level 6"},
                        {-3, 0, -3, "Level 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    LevelFixture fixture;
    fixture.bodyTemplate = &fixture.Template("Torso", {});
    std::vector<LevelData> catalogue;
    for (int i = 0; i < 5; ++i) catalogue.push_back(fixture.AddLevel("Level" + std::to_string(i), {}, {}, {}, {}, {}));
    fixture.AddManagers(catalogue);
    if (c.stored != -100) fixture.world.settings->SetInt("level", c.stored);
    GameObject& bridge = fixture.world.Make("Analytics");
    bridge.AddComponent<GameAnalytics>();
    GameObject& badge = fixture.world.Make("LevelBadge");
    TextLabel& label = badge.AddComponent<TextLabel>();
    badge.AddComponent<LevelLabel>();
    fixture.world.Step(2);
    EXPECT_EQ(label.text(), c.shown);
    if (c.expected >= 0) {
      EXPECT_EQ(fixture.manager->level, c.expected);
    }
    EXPECT_GE(fixture.manager->level, 0);
    EXPECT_LT(fixture.manager->level, 5);
    ASSERT_FALSE(fixture.world.sdk->events().empty());
    EXPECT_EQ(fixture.world.sdk->events()[0].level, c.reported);
    // The stored number is not changed by choosing a level.
    EXPECT_EQ(fixture.world.settings->GetInt("level", -100), c.stored);
    int active = 0;
    for (LevelData& entry : catalogue) active += entry.level->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
  }
}

TEST_F(LevelManagerTest, AnEmptyCatalogueLaysOutNothingAndSaysSoOnce) {
  LogCapture log(engine().log());
  AddManagers({});
  // Three frames, so a message repeated every frame would be counted three times.
  world.Step(3);
  EXPECT_FALSE(manager->currentLevel);
  EXPECT_FALSE(revealPanel->activeSelf());
  EXPECT_EQ(log.Count("LevelManager.levels is empty; there is no level to play"), 1);
}

TEST_F(LevelManagerTest, TooFewHoldersLaysOutWhatFitsAndSaysSo) {
  LogCapture log(engine().log());
  LevelData level = StandardLevel("Level1");
  // Two arms want four holders. With three, the second copy of A2, due at index 1 + 2 = 3, has no
  // place; the fourth holder object stays in the scene, but the level no longer lists it.
  level.level->handHolders.resize(3);
  AddManagers({level});
  world.Step();
  EXPECT_EQ(ShownAt(level.level->handHolders), (std::vector<std::string>{"A1", "A2", "A1"}));
  EXPECT_EQ(log.Count("handHolders entry 3"), 1);
}

// A part once claimed is on every table of its kind, also on a level whose part set was written
// before the part was unlocked (a level played again at random): it takes the place of the first
// part there that no level unlocks; a table of parts to be claimed has no room for it.
TEST_F(LevelManagerTest, AClaimedPartTakesThePlaceOfAPartNoLevelUnlocksOnEveryTable) {
  LevelData first =
      AddLevel("Level1", {parts["T1"]}, {parts["L1"], parts["L2"]}, {parts["A1"]}, {parts["H1"]}, {parts["H1"]});
  LevelData second = AddLevel("Level2", {parts["T2"]}, {parts["L3"]}, {parts["A2"]}, {parts["H2"]},
                              {parts["L3"], parts["H2"], parts["A2"]});
  AddManagers({first, second});
  for (const char* name : {"H1", "L3", "H2"}) world.settings->SetInt(name, 1);
  world.Step();
  Level& level = *first.level;
  EXPECT_EQ(ShownAt(level.legHolders), (std::vector<std::string>{"L3", "L2", "L3", "L2"}));
  EXPECT_EQ(ShownAt(level.headHolders), (std::vector<std::string>{"H1"}));
  // Unclaimed parts of other levels stay where they are listed.
  EXPECT_EQ(ShownAt(level.handHolders), (std::vector<std::string>{"A1", "A1"}));
  EXPECT_EQ(ShownAt(level.bodyHolders), (std::vector<std::string>{"T1"}));
}

TEST_F(LevelManagerTest, ActivateBodyShowsEveryVariantOfThePartOnly) {
  // L1 stands at both ends, so a search that stopped at the first match would leave child 2
  // hidden.
  GameObject& both = Template("Both", {parts["L1"], parts["L2"], parts["L1"]});
  GameObject& copy = engine().Instantiate(both);
  Body& body = *copy.GetComponent<Body>();
  body.ActivateBody(parts["L1"]);
  EXPECT_TRUE(copy.transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_FALSE(copy.transform().GetChild(1)->gameObject().activeSelf());
  EXPECT_TRUE(copy.transform().GetChild(2)->gameObject().activeSelf());
  body.ActivateBody(parts["H1"]);  // named by no entry: nothing changes
  EXPECT_FALSE(copy.transform().GetChild(1)->gameObject().activeSelf());
}

}  // namespace
}  // namespace chimera::testing
