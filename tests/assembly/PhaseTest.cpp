/*
 * Walks the assembly manager through its phases in a small hand-made scene and checks the events
 * it raises, the cameras, rectangles and part groups it switches, and the parts it counts. Build
 * comes first in a test: it wires the scene, attaches recording listeners and steps the world
 * once, which starts the torso choice. Tapping the candidate then leads to entry 1, and
 * LoadNextPart leads on from there until the entries run out. Listeners append to one shared list
 * that Take empties, so a check sees just what happened since the previous Take.
 */
#include <gtest/gtest.h>

#include "assembly/CreateMonsterManager.h"
#include "assembly/NeededPartsLabel.h"
#include "assembly/PartsManager.h"
#include "assembly/Select3DObject.h"
#include "body/ReferenceBody.h"
#include "flow/LevelManager.h"
#include "game/GameWorld.h"
#include "platform/ui/TextLabel.h"

namespace chimera::testing {
namespace {

// The raw pointers are set by Build and point at objects made in world, so they are valid only
// after Build and as long as the fixture lives. cameras and rectangles run parallel to the
// manager's monsterData: index i is the same phase in all three.
class PhaseTest : public ::testing::Test {
 protected:
  GameWorld world;
  std::vector<std::string> events;
  CreateMonsterManager* manager = nullptr;
  PartsManager* shelf = nullptr;
  Level* level = nullptr;
  GameObject* candidate = nullptr;
  GameObject* creature = nullptr;
  std::vector<GameObject*> cameras;
  std::vector<GameObject*> rectangles;

  // The name is captured by value because the listener runs long after this call has returned.
  void Listen(EventList& list, std::string name) {
    list.AddListener([this, name](Object*) { events.push_back(name); });
  }

  /// A scene with the torso choice and the given part phases.
  void Build(const std::vector<std::pair<CreateMonsterPhase, int>>& phases, bool withLevelManager = true) {
    GameObject& levelRoot = world.Make("Level");
    level = &levelRoot.AddComponent<Level>();
    creature = &world.Make("Creature", &levelRoot);
    // Inactive until a torso is chosen, so ReferenceBody::instance stays unset before that; the
    // Move test depends on it.
    creature->SetActive(false);
    creature->AddComponent<ReferenceBody>();
    GameObject& seat = world.Make("Seat", creature);
    level->mainBody = &world.Make("MainBody", &seat);
    level->mainReferenceBody = creature;
    level->mainBodyHolder = &world.Make("Candidates", &levelRoot);
    candidate = &world.Make("Candidate", level->mainBodyHolder.Get());
    // Off the origin, so the position check can tell a torso that keeps its place from one reset
    // to zero.
    candidate->transform().SetPosition({3, 0, 0});
    candidate->AddComponent<Select3DObject>();
    if (withLevelManager) {
      LevelManager& levels = world.Make("LevelManager").AddComponent<LevelManager>();
      levels.currentLevel = level;
    }

    GameObject& shelfObject = world.Make("Shelf");
    shelf = &shelfObject.AddComponent<PartsManager>();
    // Loops over the addresses of the fields, so the assignment fills the shelf's own references
    // and not copies of them.
    for (auto* group : {&shelf->bodyData.body, &shelf->bodyData.legs, &shelf->bodyData.hands, &shelf->bodyData.head,
                        &shelf->bodyData.otherParts}) {
      *group = &world.Make("Group", &shelfObject).transform();
    }
    GameObject& managerObject = world.Make("Assembly");
    manager = &managerObject.AddComponent<CreateMonsterManager>();
    manager->partsManager = shelf;
    // The link by which a torso choice reaches the manager. The handler is given as a string, so
    // renaming it means changing this line too.
    shelf->OnBodySelected.AddEntry(*manager, "OnBodySelected", EventArgument::Dynamic());
    manager->selectBodyCamera = &world.Make("SelectCamera");
    // The shared cameras start off, so finding one on later shows that the manager switched it.
    manager->selectBodyCamera->SetActive(false);
    manager->playerFullViewCamera = &world.Make("FullViewCamera");
    manager->playerFullViewCamera->SetActive(false);
    manager->playerFollowCamera = &world.Make("FollowCamera");
    manager->playerFollowCamera->SetActive(false);
    // The torso choice is put in front, so phases[k] becomes entry k + 1: with {LEG, HAND} passed
    // in, "start1" is the legs and "start2" the hands.
    std::vector<std::pair<CreateMonsterPhase, int>> all = {{CreateMonsterPhase::BODY, 0}};
    all.insert(all.end(), phases.begin(), phases.end());
    for (size_t i = 0; i < all.size(); ++i) {
      MonsterCreateData data;
      data.phase = all[i].first;
      data.minimumNumberOfPartsNeeded = all[i].second;
      cameras.push_back(&world.Make("Camera" + std::to_string(i)));
      rectangles.push_back(&world.Make("Rectangle" + std::to_string(i)));
      cameras.back()->SetActive(false);
      rectangles.back()->SetActive(false);
      data.cameraToUse = cameras.back();
      data.rectangleToUse = rectangles.back();
      manager->monsterData.push_back(std::move(data));
    }
    // A second loop, so that listeners are attached to entries in their final place, after the
    // vector has stopped growing.
    for (size_t i = 0; i < all.size(); ++i) {
      Listen(manager->monsterData[i].OnPhaseStart, "start" + std::to_string(i));
      // Whether the phase's camera is still on when its completion is raised.
      manager->monsterData[i].OnPhaseComplete.AddListener([this, i](Object*) {
        // The camera is read when the event fires, not when the listener is added, so the suffix
        // shows whether the switch came before or after the event.
        events.push_back("complete" + std::to_string(i) + (cameras[i]->activeSelf() ? ":on" : ":off"));
      });
    }
    Listen(manager->OnAttachedCurrntPart, "enough");
    Listen(manager->OnAttachedFaceParts, "face");
    Listen(manager->OnAttachedAllParts, "all");
    // The manager starts entry 0 during this step. Listeners attached after it would miss
    // "start0".
    world.Step();
  }

  /// Which phase cameras and rectangles are on, as "c<i>r<i>" pairs of 0/1.
  std::string Switches() {
    // A space follows each pair, the last one included, so four phases with only the first on give
    // "11 00 00 00 " and expected strings must end in a space.
    std::string s;
    for (size_t i = 0; i < cameras.size(); ++i)
      s += std::string(cameras[i]->activeSelf() ? "1" : "0") + (rectangles[i]->activeSelf() ? "1" : "0") + " ";
    return s;
  }
  /// Which part groups are shown: legs, hands, head, other parts.
  std::string Groups() {
    // The torso group is left out, so "0100" means that of these four only the hands are shown.
    std::string s;
    for (auto* group :
         {&shelf->bodyData.legs, &shelf->bodyData.hands, &shelf->bodyData.head, &shelf->bodyData.otherParts}) {
      s += (*group)->gameObject().activeSelf() ? '1' : '0';
    }
    return s;
  }
  // Hands over the recorded events and leaves the list empty; called without using the result, it
  // discards the events of the setup.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// Four entries in all, so the indexes run from 0 for the torso to 3 for the other parts, and index
// 4 means finished.
TEST_F(PhaseTest, TheTorsoChoiceAndThePhasesRunInOrderWithTheirCamerasAndEvents) {
  Build({{CreateMonsterPhase::LEG, 1}, {CreateMonsterPhase::HAND, 2}, {CreateMonsterPhase::OTHER_PARTS, 1}});
  EXPECT_TRUE(manager->selectBodyCamera->activeSelf());
  EXPECT_EQ(Switches(), "11 00 00 00 ");
  EXPECT_EQ(Take(), (std::vector<std::string>{"start0"}));

  candidate->GetComponent<Select3DObject>()->SelectPart();
  EXPECT_EQ(candidate->transform().parent(), level->mainBody->transform().parent());
  EXPECT_TRUE(candidate->transform().position() == Vector3(3, 0, 0));
  EXPECT_FALSE(level->mainBodyHolder->activeSelf());
  EXPECT_TRUE(creature->activeSelf());
  EXPECT_TRUE(ReferenceBody::instance);
  EXPECT_FALSE(manager->selectBodyCamera->activeSelf());
  // Leaving the torso choice raises its event before switching its camera off; the part phases
  // switch first and raise after.
  EXPECT_EQ(Take(), (std::vector<std::string>{"complete0:on", "start1"}));
  EXPECT_EQ(Switches(), "00 11 00 00 ");
  EXPECT_EQ(manager->index, 1);
  EXPECT_EQ(manager->currentPhase.phase, CreateMonsterPhase::LEG);
  EXPECT_EQ(Groups(), "1000");
  // The chooser is looked for after a step, which leaves room for its removal to wait until the
  // end of the frame.
  world.Step();
  EXPECT_EQ(candidate->GetComponent<Select3DObject>(), nullptr);  // it can be chosen once only

  manager->LoadNextPart();
  EXPECT_EQ(Take(), (std::vector<std::string>{"complete1:off", "start2"}));
  EXPECT_EQ(Switches(), "00 00 11 00 ");
  EXPECT_EQ(Groups(), "0100");
  manager->LoadNextPart();
  EXPECT_EQ(Groups(), "0001");
  EXPECT_FALSE(manager->playerFullViewCamera->activeSelf());
  manager->LoadNextPart();
  EXPECT_EQ(manager->index, 4);
  EXPECT_TRUE(manager->playerFullViewCamera->activeSelf());
  // Covers two calls: the first closes entry 2 and opens entry 3, the second closes entry 3 and,
  // with nothing left to open, raises "all".
  EXPECT_EQ(Take(), (std::vector<std::string>{"complete2:off", "start3", "complete3:off", "all"}));
  // The last group shown stays; a stray call after the end changes nothing.
  EXPECT_EQ(Groups(), "0001");
  manager->LoadNextPart();
  EXPECT_EQ(manager->index, 4);
  EXPECT_EQ(Take(), std::vector<std::string>{});
}

// The event comes again with every ordinary attachment from the minimum on, not just at the moment
// it is reached. Face parts count too, but raise their own event instead.
TEST_F(PhaseTest, AttachmentsRaiseTheirEventOnceThePhasesMinimumIsReached) {
  Build({{CreateMonsterPhase::HAND, 2}});
  candidate->GetComponent<Select3DObject>()->SelectPart();
  Take();
  Transform& arm = world.Make("arm").transform();
  Transform& leg = world.Make("leg").transform();
  Transform& head = world.Make("head").transform();
  Transform& eye = world.Make("eye").transform();
  struct Case {
    Transform* part;
    const char* tag;
    std::vector<std::string> events;
  };
  // The order matters because the count carries over from row to row. With a minimum of 2, the arm
  // makes 1 and is silent, the leg makes 2 and raises "enough", the head makes 3, the eye makes 4
  // with "face", and the last row makes 5. Tags are matched by case: "Arm" counts as a part but
  // adds nothing to hands.
  const Case cases[] = {{&arm, "arm", {}},
                        {&leg, "leg", {"enough"}},
                        {&head, "head", {"enough"}},
                        {&eye, "facepart", {"face"}},
                        {&arm, "Arm", {"enough"}}};
  for (const Case& c : cases) {
    manager->AttachPart(*c.part, c.tag);
    EXPECT_EQ(Take(), c.events) << c.tag;
  }
  EXPECT_EQ(manager->count, 5);
  // Arms and legs are recorded whatever the phase; other tags only count.
  ASSERT_EQ(manager->hands.size(), 1u);
  EXPECT_EQ(manager->hands[0].Get(), &arm);
  ASSERT_EQ(manager->legs.size(), 1u);
  EXPECT_EQ(manager->legs[0].Get(), &leg);
  manager->LoadNextPart();
  EXPECT_EQ(manager->count, 5);  // the assembly is finished: no new phase resets it
  Take();
  // A part still on the table put on after the end is counted and recorded, but no phase is
  // left to call full, so the scene offers no Next beside Run.
  manager->AttachPart(eye, "facepart");
  manager->AttachPart(leg, "leg");
  EXPECT_EQ(Take(), std::vector<std::string>{});
  EXPECT_EQ(manager->count, 7);
  // The same leg was attached twice and is listed twice; the list is not checked for duplicates.
  EXPECT_EQ(manager->legs.size(), 2u);
}

// The badge says how many more parts the running phase needs before Next comes, and is gone
// before the torso is chosen, once the minimum is reached and after the last phase.
TEST_F(PhaseTest, TheBadgeSaysHowManyMorePartsThePhaseNeeds) {
  // The zero minimum in the middle checks that the badge stays hidden in a phase that needs
  // nothing, even with no part on yet.
  Build({{CreateMonsterPhase::LEG, 2}, {CreateMonsterPhase::HEAD, 0}, {CreateMonsterPhase::OTHER_PARTS, 2}});
  GameObject& holder = world.Make("PartsNeeded");
  NeededPartsLabel& needed = holder.AddComponent<NeededPartsLabel>();
  needed.badge = &world.Make("Badge", &holder);
  needed.label = &world.Make("Text", needed.badge.Get()).AddComponent<TextLabel>();
  // Steps first, so the label has had a frame to take in the change. The badge's own state decides
  // the answer, since a hidden badge may still hold old text.
  auto shown = [&] {
    world.Step();
    return needed.badge->activeSelf() ? needed.label->text() : std::string("hidden");
  };
  EXPECT_EQ(shown(), "hidden");
  candidate->GetComponent<Select3DObject>()->SelectPart();
  EXPECT_EQ(shown(), "2 more");
  manager->AttachPart(world.Make("leg").transform(), "leg");
  EXPECT_EQ(shown(), "1 more");
  manager->AttachPart(world.Make("leg").transform(), "leg");
  EXPECT_EQ(shown(), "hidden");
  manager->LoadNextPart();
  EXPECT_EQ(shown(), "hidden");
  manager->LoadNextPart();
  EXPECT_EQ(shown(), "2 more");
  // A face part lowers the number needed like any other part, from 2 to 1, although its event
  // differs.
  manager->AttachPart(world.Make("eye").transform(), "facepart");
  EXPECT_EQ(shown(), "1 more");
  manager->LoadNextPart();
  EXPECT_EQ(shown(), "hidden");
}

// A minimum of 0 does not raise anything by itself: the event still waits for an attachment, so 0
// and 1 both raise at a count of 1.
TEST_F(PhaseTest, MinimumsOfZeroAndOneRaiseOnTheFirstAttachment) {
  Build({{CreateMonsterPhase::HEAD, 0}, {CreateMonsterPhase::LEG, 1}});
  candidate->GetComponent<Select3DObject>()->SelectPart();
  Take();
  manager->AttachPart(world.Make("a").transform(), "head");
  EXPECT_EQ(Take(), (std::vector<std::string>{"enough"}));
  manager->LoadNextPart();
  // Starting the next phase sets the count back to zero, so parts from the head phase do not help
  // to fill the leg phase.
  EXPECT_EQ(manager->count, 0);
  Take();
  manager->AttachPart(world.Make("b").transform(), "leg");
  EXPECT_EQ(Take(), (std::vector<std::string>{"enough"}));
}

// The second entry is again a body phase, which has none of the four groups to show. With two
// entries, one LoadNextPart from index 1 runs past the end.
TEST_F(PhaseTest, ABodyPhaseHidesEveryGroupAndTwoEntriesFinishAtTheFirstNext) {
  Build({{CreateMonsterPhase::BODY, 0}});
  candidate->GetComponent<Select3DObject>()->SelectPart();
  EXPECT_EQ(Groups(), "0000");
  Take();
  manager->LoadNextPart();
  EXPECT_TRUE(manager->playerFullViewCamera->activeSelf());
  EXPECT_EQ(Take(), (std::vector<std::string>{"complete1:off", "all"}));
}

// The tap must leave no half-made change: the same chooser is still there after a step, no event
// was raised, and the creature is still inactive.
TEST_F(PhaseTest, ATapWithoutALevelManagerChangesNothingAndTheTorsoCanBeChosenLater) {
  Build({{CreateMonsterPhase::LEG, 1}}, false);
  Take();
  Select3DObject* chooser = candidate->GetComponent<Select3DObject>();
  chooser->SelectPart();
  world.Step();
  EXPECT_EQ(candidate->GetComponent<Select3DObject>(), chooser);
  EXPECT_EQ(manager->index, 0);
  EXPECT_EQ(Take(), std::vector<std::string>{});
  EXPECT_FALSE(creature->activeSelf());
}

// No torso is chosen here, so the creature was never activated and Move finds no body to follow.
TEST_F(PhaseTest, MoveWithoutALiveBodyLeavesTheFollowCameraOff) {
  Build({{CreateMonsterPhase::LEG, 1}});
  EXPECT_FALSE(ReferenceBody::instance);
  manager->Move();
  EXPECT_FALSE(manager->playerFollowCamera->activeSelf());
}

}  // namespace
}  // namespace chimera::testing
