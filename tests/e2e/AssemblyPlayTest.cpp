#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "assembly/AttachObject.h"
#include "assembly/CreateMonsterManager.h"
#include "assembly/DragObject.h"
#include "assembly/PartsManager.h"
#include "assembly/Select3DObject.h"
#include "autoplay/AutoplayPlayer.h"
#include "body/ReferenceBody.h"
#include "platform/physics/Physics.h"

namespace chimera::testing {
namespace {

GameObject* Banner() {
  CreateMonsterManager* manager = CreateMonsterManager::instance.Get();
  return manager && !manager->monsterData.empty() ? manager->monsterData[0].rectangleToUse.Get() : nullptr;
}

TEST(AssemblyPlayTest, TheTorsoHintWaitsUntilTheRevealIsDone) {
  PlayedGame game;
  ASSERT_TRUE(game.RevealShown()) << "a fresh player is shown the parts the level unlocks";
  ASSERT_TRUE(Banner());
  EXPECT_FALSE(Banner()->activeInHierarchy()) << "no torso can be tapped while the reveal is up";
  game.ClaimAll();
  EXPECT_TRUE(Banner()->activeInHierarchy());
}

/// Chooses the named torso by tapping where it is drawn, and waits for the leg phase's view.
void ChooseTorso(PlayedGame& game, const std::string& name) {
  game.ClaimAll();
  game.Settle();
  Select3DObject* chosen = nullptr;
  for (GameObject* root : game.engine.Roots()) {
    for (Select3DObject* candidate : root->GetComponentsInChildren<Select3DObject>()) {
      if (candidate->part && candidate->part->name == name) chosen = candidate;
    }
  }
  ASSERT_TRUE(chosen) << name;
  game.Tap(game.Drawn(chosen->gameObject()));
  game.Settle();
  ASSERT_TRUE(ReferenceBody::instance);
  ASSERT_EQ(CreateMonsterManager::instance->currentPhase.phase, CreateMonsterPhase::LEG);
}

/// Every part lying in the group (torso candidates and draggable parts), as a player sees them.
std::vector<GameObject*> PartsOn(Transform& group) {
  std::vector<GameObject*> parts;
  for (Select3DObject* torso : group.gameObject().GetComponentsInChildren<Select3DObject>())
    parts.push_back(&torso->gameObject());
  for (DragObject* part : group.gameObject().GetComponentsInChildren<DragObject>())
    parts.push_back(&part->gameObject());
  return parts;
}

/// A press anywhere within a finger's reach of each part's drawn middle lands on that part.
void ExpectFingerSizedTargets(PlayedGame& game, Transform& group, const char* phase) {
  constexpr float kReach = 46;  // pixels at 540 x 960: most of a fingertip
  Camera& camera = *Camera::main(game.engine);
  std::vector<GameObject*> parts = PartsOn(group);
  EXPECT_FALSE(parts.empty()) << phase;
  for (GameObject* part : parts) {
    const Vector2 middle = game.Drawn(*part);
    for (int i = 0; i < 9; ++i) {
      const float angle = static_cast<float>(i) * Mathf::PI / 4;
      const Vector2 press = i == 8 ? middle : middle + Vector2{std::cos(angle), std::sin(angle)} * kReach;
      Ray ray = camera.ScreenPointToRay({press.x, press.y, 0});
      RaycastHit hit;
      // As pointer picking does: the nearest collider of any layer but the one it leaves out.
      const LayerMask picked{~LayerMask::Of(Physics::IgnoreRaycastLayer).value};
      const bool found = game.engine.Get<Physics>().Raycast(ray.origin, ray.direction, hit, Physics::Unlimited, picked);
      EXPECT_TRUE(found && hit.transform->IsChildOf(part->transform()))
          << phase << ": a press " << (i == 8 ? 0 : kReach) << " px from the middle of " << part->name << " at ("
          << press.x << ", " << press.y << ") lands on " << (found ? hit.transform->gameObject().Path() : "nothing");
    }
  }
}

TEST(AssemblyPlayTest, EveryPartOnTheTableCanBeGrabbedWithAFinger) {
  PlayedGame game;
  game.ClaimAll();
  game.Settle();
  CreateMonsterManager& manager = *CreateMonsterManager::instance;
  BodyData& shelf = manager.partsManager->bodyData;
  ExpectFingerSizedTargets(game, *shelf.body, "torso choice");
  ChooseTorso(game, "TorsoPear");
  for (int phase = 1; phase < static_cast<int>(manager.monsterData.size()); ++phase) {
    Transform* group = nullptr;
    switch (manager.currentPhase.phase) {
      case CreateMonsterPhase::LEG:
        group = shelf.legs.Get();
        break;
      case CreateMonsterPhase::HAND:
        group = shelf.hands.Get();
        break;
      case CreateMonsterPhase::HEAD:
        group = shelf.head.Get();
        break;
      default:
        group = shelf.otherParts.Get();
        break;
    }
    ASSERT_TRUE(group);
    ExpectFingerSizedTargets(game, *group, ("phase " + std::to_string(phase)).c_str());
    manager.LoadNextPart();  // moving on needs no parts here: only the table is looked at
    game.Settle();
  }
}

/// The first part lying in the group.
GameObject& FirstPartOn(Transform& group) {
  for (Transform* child : group.children()) {
    if (child->gameObject().GetComponent<AttachObject>()) return child->gameObject();
  }
  ADD_FAILURE() << "no part on " << group.gameObject().Path();
  return group.gameObject();
}

/// Presses the part where it is drawn and, once the press has shown what it shows, glides the
/// finger to the point target gives, rests there and lets go.
void DragOnto(PlayedGame& game, GameObject& part, const std::function<Vector2()>& target) {
  const Vector2 from = game.Drawn(part);
  game.finger->Queue(ScriptedInput::Press(from));
  game.Step();
  const Vector2 to = target();
  for (int i = 1; i <= 20; ++i) {
    game.finger->Queue(ScriptedInput::Move(from + (to - from) * (static_cast<float>(i) / 20.0f)));
    game.Step();
  }
  game.Step(30);
  game.finger->Queue(ScriptedInput::Release());
  game.Step(5);
}

TEST(AssemblyPlayTest, EveryButtonIsAFingerTall) {
  PlayedGame game;
  int buttons = 0;
  for (GameObject* root : game.engine.Roots()) {
    for (Button* button : root->GetComponentsInChildren<Button>(true)) {
      ++buttons;
      const Rect rect = button->gameObject().GetComponent<RectTransform>()->screenRect();
      EXPECT_GE(rect.height, 48) << button->gameObject().Path();
      EXPECT_GE(rect.width, 48) << button->gameObject().Path();
    }
  }
  EXPECT_GE(buttons, 4);
}

TEST(AssemblyPlayTest, ALegLetGoOverItsDrawnPreviewAttachesOnEveryTorso) {
  // The finger presses a leg where it is drawn, and lets go over the see-through preview the
  // press shows: over its middle, its upper part just below the torso, and its lower part.
  struct Release {
    const char* where;
    float fromTop;  // fraction of the preview's drawn height below its top
  };
  // The cube torso is on the tables from the fourth level on.
  for (auto [torso, levelsWon] : {std::pair{"TorsoBlob", 0}, std::pair{"TorsoPear", 0}, std::pair{"TorsoCube", 3}}) {
    for (Release release : {Release{"middle", 0.5f}, Release{"upper part", 0.2f}, Release{"lower part", 0.8f}}) {
      SCOPED_TRACE(std::string(torso) + ", over the preview's " + release.where);
      PlayedGame game(levelsWon);
      ChooseTorso(game, torso);
      ASSERT_TRUE(ReferenceBody::instance);
      ReferenceBody& body = *ReferenceBody::instance;
      GameObject& leg = FirstPartOn(*CreateMonsterManager::instance->partsManager->bodyData.legs);
      DragOnto(game, leg, [&]() {
        EXPECT_FALSE(body.oldLegs.empty()) << "the press shows the leg on the free slots";
        std::optional<Rect> preview =
            body.oldLegs.empty() || !body.oldLegs.front() ? std::nullopt : game.DrawnRectOf(*body.oldLegs.front());
        EXPECT_TRUE(preview);
        return preview ? Vector2{preview->center().x, preview->yMax() - preview->height * release.fromTop} : Vector2{};
      });
      EXPECT_TRUE(leg.transform().IsChildOf(body.transform())) << "the leg flew back to the table";
      EXPECT_EQ(CreateMonsterManager::instance->count, 1);
    }
  }
}

TEST(AssemblyPlayTest, ACreatureWithEveryPartOnRunsAndGrowsWithoutAWarning) {
  // The autoplay puts every extra part on (the tentacle on the torso among them); the run's
  // gems then reshape the torso, which must not reach into the parts stuck on it.
  for (uint64_t seed : {1, 2}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PlayedGame game;
    LogCapture log(game.engine.log());
    AutoplayGoal goal;
    goal.until = Milestone::Run;
    goal.seed = seed;
    AutoplayPlayer player(game.engine, *game.finger, goal);
    for (int frame = 0; frame < 4000 && !player.goalReached(); ++frame) {
      game.Step();
      player.AfterFrame();
    }
    ASSERT_TRUE(player.goalReached()) << player.failure();
    EXPECT_GE(log.Count("onto the body") + log.Count("onto the head"), 5) << "every extra part goes on";
    game.Step(1500);
    ASSERT_TRUE(ReferenceBody::instance && ReferenceBody::instance->evolutionLogic);
    std::string warnings;
    for (const LogLine& line : log.lines()) {
      if (line.level == LogLevel::Warning) warnings += line.text + "\n";
    }
    EXPECT_EQ(log.Warnings(), 0) << warnings;
  }
}

TEST(AssemblyPlayTest, ALegLetGoOverAnArmSlotGoesBackToTheTable) {
  // Each kind of part looks only for slots of its kind: the see-through arms are no place for a leg.
  PlayedGame game;
  ChooseTorso(game, "TorsoPear");
  ReferenceBody& body = *ReferenceBody::instance;
  GameObject& leg = FirstPartOn(*CreateMonsterManager::instance->partsManager->bodyData.legs);
  Transform& armSlot = *body.hands.front();
  ASSERT_GT(armSlot.childCount(), 0);
  DragOnto(game, leg, [&]() { return game.Drawn(armSlot.GetChild(0)->gameObject()); });
  EXPECT_FALSE(leg.transform().IsChildOf(body.transform()));
  EXPECT_TRUE(armSlot.gameObject().activeSelf());
  EXPECT_EQ(CreateMonsterManager::instance->count, 0);
}

}  // namespace
}  // namespace chimera::testing
