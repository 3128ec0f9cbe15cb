#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "assembly/AttachObject.h"
#include "assembly/DragObject.h"

namespace chimera::testing {
namespace {

/// A game scene whose one level unlocks the given parts (by name), in a shared data directory.
class RevealScene : public LevelFixture {
 public:
  RevealScene(const std::filesystem::path& data, const std::vector<std::string>& unlocked) : LevelFixture(data) {
    Part("Torso1", PartType::TORSO);
    Part("Leg1", PartType::LEG);
    Part("Arm1", PartType::HAND);
    Part("Head1", PartType::HEAD);
    Part("Horn", PartType::OTHERS);
    bodyTemplate = &Template("Torso", {parts["Torso1"]});
    legTemplate = &Template("Leg", {parts["Leg1"]});
    handTemplate = &Template("Hand", {parts["Arm1"]});
    headTemplate = &Template("Head", {parts["Head1"]});
    legTemplate->AddComponent<DragObject>();
    legTemplate->AddComponent<AttachObject>();
    std::vector<BodyPart*> list;
    for (const std::string& name : unlocked) list.push_back(parts[name]);
    AddManagers({AddLevel("Level1", {}, {}, {}, {}, list)});
    world.Step();
  }

  /// The part on display: its variant's name, or "" when the holder is empty.
  std::string Displayed() {
    world.Step();  // the previous copy goes at the end of the frame it was replaced in
    std::string shown;
    for (Transform* copy : revealHolder->transform().children()) {
      for (Transform* variant : copy->children()) {
        if (variant->gameObject().activeSelf()) shown += variant->gameObject().name;
      }
    }
    return shown;
  }
};

TEST(RevealTest, ShowsUnclaimedPartsInOrderAcrossClaimsAndReloads) {
  TempDirectory data;
  {
    RevealScene scene(data.path(), {"Leg1", "Horn", "Head1", "Leg1"});
    EXPECT_EQ(scene.Displayed(), "Leg1");
    EXPECT_TRUE(scene.revealPanel->activeSelf());
    EXPECT_TRUE(scene.revealCamera->activeSelf());
    EXPECT_EQ(scene.reveal->m_nameLabel->text(), "Leg1 display");
    scene.reveal->ClaimItem();
    // The extra part has no template to show: it is passed over, not cloned from nothing.
    EXPECT_EQ(scene.Displayed(), "Head1");
    EXPECT_EQ(scene.reveal->currentItem.Get(), scene.parts["Head1"]);
  }
  {
    // A new attempt (the scene loaded afresh, the store reopened) starts at the first unclaimed part.
    RevealScene scene(data.path(), {"Leg1", "Horn", "Head1", "Leg1"});
    EXPECT_EQ(scene.Displayed(), "Head1");
    scene.reveal->ClaimItem();
    // Leg1 was listed twice but is claimed already: the holder ends empty.
    EXPECT_EQ(scene.Displayed(), "");
  }
  {
    // Claims belong to the part, not the level: another level unlocking them shows nothing.
    RevealScene scene(data.path(), {"Head1", "Leg1"});
    EXPECT_EQ(scene.Displayed(), "");
    EXPECT_FALSE(scene.revealPanel->activeSelf());
    EXPECT_EQ(scene.world.settings->GetInt("Leg1"), 1);
    EXPECT_EQ(scene.world.settings->GetInt("Head1"), 1);
  }
}

TEST(RevealTest, TheShownCopyCanNeitherBeDraggedNorAttached) {
  TempDirectory data;
  RevealScene scene(data.path(), {"Leg1"});
  scene.world.Step();
  ASSERT_EQ(scene.revealHolder->transform().childCount(), 1);
  GameObject& copy = scene.revealHolder->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copy.GetComponent<DragObject>(), nullptr);
  EXPECT_EQ(copy.GetComponent<AttachObject>(), nullptr);
  // Arms and legs stand at the holder plus their own offset, in the holder's rotation.
  EXPECT_TRUE(copy.transform().position() == Vector3(0, 12, 0));
}

TEST(RevealTest, AClaimIsSavedAtOnce) {
  TempDirectory data;
  RevealScene scene(data.path(), {"Arm1"});
  scene.reveal->ClaimItem();
  Settings reopened(scene.engine(), data.path());
  EXPECT_EQ(reopened.GetInt("Arm1"), 1);
}

}  // namespace
}  // namespace chimera::testing
