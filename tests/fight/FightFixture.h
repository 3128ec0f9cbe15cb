/*
 * Gives a test class a scene that has already run one frame when the test begins. StartFight, Tap
 * and MakeRow each end by stepping the world one frame, while Meter, Paint and MakeWall only
 * build. Events of the level manager and the ragdoll reach the plain counters through listeners
 * that hold this fixture's address, so it has to stay where it was constructed. The pointers do
 * not own what they point to, and are of use only until that object is destroyed.
 */
#pragma once
// A small fight scene built in code: the level manager, the screens with their meters, a
// creature with its tap fight and ragdoll, a villain with an animation controller, the SDK
// bridge, and optionally a row of walls.

#include "body/ReferenceBody.h"
#include "fight/FinalFightManager.h"
#include "fight/FinalPunchSlider.h"
#include "fight/FinalWall.h"
#include "fight/Villan.h"
#include "flow/GameAnalytics.h"
#include "flow/LevelManager.h"
#include "flow/UIManager.h"
#include "game/GameWorld.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "ragdoll/RagdollSystem.h"
#include "track/Wall.h"

namespace chimera::testing {

class FightFixture {
 public:
  GameWorld world;
  LevelManager* levels = nullptr;
  UIManager* ui = nullptr;
  Slider* enemyMeter = nullptr;
  Slider* playerMeter = nullptr;
  Slider* punchMeter = nullptr;
  GameObject* fightPanel = nullptr;
  GameObject* punchPanel = nullptr;
  GameObject* winPanel = nullptr;
  GameObject* losePanel = nullptr;
  ReferenceBody* body = nullptr;
  FinalFightManager* fight = nullptr;
  Villan* villain = nullptr;
  Animator* villainAnimator = nullptr;
  FinalWall* row = nullptr;
  // The listeners set in the constructor raise these by one per event, so a test can tell one loss
  // from two.
  int creatureThrown = 0;
  int lost = 0;
  int won = 0;
  int enemyHits = 0;

  Engine& engine() { return world.engine; }

  FightFixture() {
    GameObject& bridge = world.Make("Analytics");
    bridge.AddComponent<GameAnalytics>();

    GameObject& manager = world.Make("LevelManager");
    levels = &manager.AddComponent<LevelManager>();
    levels->GameLose.AddListener([this](Object*) { ++lost; });
    levels->GameWin.AddListener([this](Object*) { ++won; });
    levels->EnemyGotHit.AddListener([this](Object*) { ++enemyHits; });

    GameObject& screens = world.Make("UI");
    fightPanel = &world.Make("FightPanel", &screens);
    fightPanel->SetActive(false);
    // The maximum is the full life of 100, so these two meters show the life itself. The charge
    // meter below has a maximum of 1.
    enemyMeter = &Meter("EnemyLife", *fightPanel, 100);
    playerMeter = &Meter("PlayerLife", *fightPanel, 100);
    // Unlike the other panels this one is left on. When a test adds a FinalPunchSlider to it, the
    // next step hides it.
    punchPanel = &world.Make("PunchPanel", &screens);
    punchMeter = &Meter("Charge", *punchPanel, 1);
    winPanel = &world.Make("WinPanel", &screens);
    winPanel->SetActive(false);
    losePanel = &world.Make("LosePanel", &screens);
    losePanel->SetActive(false);
    ui = &screens.AddComponent<UIManager>();
    ui->finalFightPanel = fightPanel;
    ui->gameWinPanel = winPanel;
    ui->gameLosePanel = losePanel;
    ui->enemyLife = enemyMeter;
    ui->playerLife = playerMeter;
    ui->finalPunchSlider = punchMeter;

    GameObject& creature = world.Make("Creature");
    body = &creature.AddComponent<ReferenceBody>();
    fight = &creature.AddComponent<FinalFightManager>();
    // Off here, so a test can see that the start of the fight switches it on.
    fight->SetEnabled(false);
    // Half a second is 30 frames at 60 a second; a longer pause between taps stops the attack
    // animation.
    fight->tapMininumDelay = 0.5f;
    RagdollSystem& ragdoll = creature.AddComponent<RagdollSystem>();
    ragdoll.OnPlayerTurnedRagdoll.AddListener([this](Object*) { ++creatureThrown; });

    auto controller = std::make_unique<AnimatorController>();
    // These are the two flags the tests read back. The controller has one state and no
    // transitions, so a flag can change without the animation leaving Idle.
    for (const char* name : {"attack", "drunk"}) {
      AnimatorParameter parameter;
      parameter.name = name;
      parameter.type = AnimatorParameterType::Bool;
      controller->parameters.push_back(parameter);
    }
    AnimatorState idle;
    idle.name = "Idle";
    controller->states.push_back(idle);
    // The engine takes the controller over and returns the stored asset. The unique pointer is
    // empty after the move, so the animator is given this reference.
    auto& asset = static_cast<AnimatorController&>(engine().AdoptAsset("anim/Villain.json", std::move(controller)));
    GameObject& enemy = world.Make("Villain");
    villainAnimator = &enemy.AddComponent<Animator>();
    villainAnimator->controller = &asset;
    villain = &enemy.AddComponent<Villan>();
    villain->animController = villainAnimator;
    // Against a life of 100, three punches leave 10 and the fourth ends the fight.
    villain->damagePerHit = 30;
    GameObject& hips = world.Make("Hips", &enemy);
    hips.transform().SetLocalPosition({0, 1, 0});
    villain->mainBone = &hips.transform();
    // One frame lets the components start before a test touches them.
    world.Step();
  }

  Slider& Meter(const std::string& name, GameObject& panel, float max) {
    GameObject& object = world.Make(name, &panel);
    Slider& meter = object.AddComponent<Slider>();
    // The maximum goes first, so that the value set next is within the meter's range.
    meter.maxValue = max;
    meter.SetValue(max);
    return meter;
  }

  /// The fight as the stop region starts it, with this much damage per tap.
  void StartFight(float damage) {
    levels->PlayerReachedEnd();
    // Set after the call above, so that nothing it does to the damage replaces the value the test
    // asked for.
    levels->damage = damage;
    world.Step();
  }

  /// One tap on the screen in the next frame.
  void Tap() {
    // Press and release are both queued before the step, so a single frame brings the whole tap.
    world.pointer->Queue(ScriptedInput::Press({270, 480}));
    world.pointer->Queue(ScriptedInput::Release());
    world.Step();
  }

  Material& Paint() {
    // Made at the first call and then shared by the walls, so the path is adopted only once.
    if (!paint_) {
      auto material = std::make_unique<Material>();
      material->name = "WallPaint";
      paint_ = static_cast<Material*>(&engine().AdoptAsset("materials/WallPaint.json", std::move(material)));
    }
    return *paint_;
  }

  /// A wall with a renderer, a solid collider and a caption, standing at x.
  Wall& MakeWall(const std::string& name, float x, GameObject* parent = nullptr) {
    GameObject& object = world.Make(name, parent);
    // This is a world position, so x does not depend on where the parent stands.
    object.transform().SetPosition({x, 1.5f, 0});
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.sharedMaterials = {&Paint()};
    object.AddComponent<BoxCollider>();
    Wall& wall = object.AddComponent<Wall>();
    wall.rend = {&renderer};
    GameObject& caption = world.Make("Caption", &object);
    wall.label = &caption.AddComponent<TextLabel>();
    return wall;
  }

  /// A row of walls 4 units apart along -X, with a carrier at the villain's hips.
  void MakeRow(size_t count, float secondsPerWall) {
    GameObject& object = world.Make("WallRow");
    row = &object.AddComponent<FinalWall>();
    for (size_t i = 0; i < count; ++i) {
      // Wall 0 stands at x = -6, wall 1 at -10 and wall 2 at -14. Their multipliers are 1.5, 2.5
      // and 3.5, and red rises by 0.1 per wall, so neighbours differ in both label and colour.
      Wall& wall = MakeWall("Wall" + std::to_string(i), -6.0f - 4.0f * static_cast<float>(i), &object);
      row->walls.push_back(
          {1.5f + static_cast<float>(i), Color(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1), &wall.gameObject()});
    }
    GameObject& carrier = world.Make("Carrier");
    // The carrier's height differs from the walls' 1.5, so a flight that climbed to its wall would
    // be noticed.
    carrier.transform().SetPosition({0, 1.2f, 0});
    row->mainObjectHolder = &carrier.transform();
    row->timeToMoveBetweenOneWall = secondsPerWall;
    // The entries are complete before this frame, in which the row paints and labels its walls.
    world.Step();
  }

 private:
  Material* paint_ = nullptr;
};

}  // namespace chimera::testing
