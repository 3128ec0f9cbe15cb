/*
 * Builds the objects a level test needs in the order that wires them: parts first, because
 * templates and levels point at them, then templates, then levels, then the managers, which take
 * over the template pointers as they stand. The created objects live in the world member; the raw
 * pointers beside it are views for the tests to read. After stepping the world, a test reads back
 * what was laid out with ShownAt, which looks at the scene itself and not at the manager's
 * records.
 */
#pragma once
// A small game scene: part templates with one variant child per part, a level with holders,
// the level manager and the reveal, built in code.

#include <map>

#include "flow/Body.h"
#include "flow/LevelManager.h"
#include "flow/ShowUnlockedPart.h"
#include "game/GameWorld.h"
#include "platform/ui/TextLabel.h"

namespace chimera::testing {

class LevelFixture {
 public:
  explicit LevelFixture(const std::filesystem::path& data = {}) : world(data) {}

  GameWorld world;
  // Filled by Part. Using [] with a name never added inserts a null pointer, so parts have to
  // exist before a template or level names them.
  std::map<std::string, BodyPart*> parts;
  GameObject* bodyTemplate = nullptr;
  GameObject* legTemplate = nullptr;
  GameObject* handTemplate = nullptr;
  GameObject* headTemplate = nullptr;
  LevelManager* manager = nullptr;
  ShowUnlockedPart* reveal = nullptr;
  GameObject* revealPanel = nullptr;
  GameObject* revealCamera = nullptr;
  GameObject* revealHolder = nullptr;

  Engine& engine() { return world.engine; }

  BodyPart& Part(const std::string& name, PartType type) {
    auto asset = std::make_unique<BodyPart>();
    asset->name = name;
    asset->partType = type;
    asset->partName = name + " display";
    // The unique_ptr is given up here and asset is null afterwards, so the reference returned by
    // AdoptAsset is the one to keep.
    BodyPart& part = static_cast<BodyPart&>(engine().AdoptAsset("data/parts/" + name + ".json", std::move(asset)));
    parts[name] = &part;
    return part;
  }

  /// A template with a Body showing one inactive child per given part.
  GameObject& Template(const std::string& name, const std::vector<BodyPart*>& variants) {
    GameObject& root = world.MakeTemplate(name);
    Body& body = root.AddComponent<Body>();
    for (BodyPart* part : variants) {
      GameObject& child = world.MakeTemplate(part->name, &root);
      // Hidden at first, so a variant found active later was switched on by the code under test.
      child.SetActive(false);
      body.simpleBodyDatas.push_back({part, &child});
    }
    return root;
  }

  /// Holders under one parent, spaced along x.
  std::vector<Ref<Transform>> Holders(GameObject& levelRoot, const std::string& name, int count) {
    // A shelf for each kind keeps kinds apart: body0 and leg0 have the same local place and turn,
    // and ShownAt tells them apart only by searching under the holder's own parent.
    GameObject& shelf = world.Make(name + "Shelf", &levelRoot);
    std::vector<Ref<Transform>> holders;
    for (int i = 0; i < count; ++i) {
      GameObject& holder = world.Make(name + std::to_string(i), &shelf);
      holder.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
      // The turn grows with the index (holder 2 stands at x = 2, turned 60 degrees), so a copy
      // that takes the place but not the rotation is noticed.
      holder.transform().SetLocalEulerAngles({0, 30.0f * static_cast<float>(i), 0});
      holders.emplace_back(&holder.transform());
    }
    return holders;
  }

  /// One level whose part set lists the given parts, holders sized for them.
  LevelData AddLevel(const std::string& name, std::vector<BodyPart*> torsos, std::vector<BodyPart*> legs,
                     std::vector<BodyPart*> arms, std::vector<BodyPart*> heads, std::vector<BodyPart*> unlocked) {
    GameObject& root = world.Make(name);
    Level& level = root.AddComponent<Level>();
    level.bodyHolders = Holders(root, "body", static_cast<int>(torsos.size()));
    // Legs and arms stand in pairs: three legs need six holders, with leg i at holders i and i +
    // 3.
    level.legHolders = Holders(root, "leg", static_cast<int>(legs.size() * 2));
    level.handHolders = Holders(root, "hand", static_cast<int>(arms.size() * 2));
    level.headHolders = Holders(root, "head", static_cast<int>(heads.size()));
    auto set = std::make_unique<BodyObject>();
    set->name = name + "Parts";
    auto refs = [](const std::vector<BodyPart*>& list) {
      std::vector<Ref<BodyPart>> out;
      for (BodyPart* p : list) out.emplace_back(p);
      return out;
    };
    set->bodyUsed = refs(torsos);
    set->legUsed = refs(legs);
    set->handUsed = refs(arms);
    set->headUsed = refs(heads);
    set->unlockedParts = refs(unlocked);
    auto& asset = static_cast<BodyObject&>(engine().AdoptAsset("data/levels/" + name + ".json", std::move(set)));
    return {&level, &asset};
  }

  /// The level manager and the reveal over the given catalogue; they start with the next frame.
  void AddManagers(std::vector<LevelData> catalogue) {
    GameObject& revealRoot = world.Make("Reveal");
    revealPanel = &world.Make("RevealPanel", &revealRoot);
    revealPanel->SetActive(false);
    revealCamera = &world.Make("RevealCamera", &revealRoot);
    revealCamera->SetActive(false);
    revealHolder = &world.Make("RevealHolder", &revealRoot);
    revealHolder->transform().SetPosition({0, 10, 0});
    GameObject& label = world.Make("Name", revealPanel);
    reveal = &revealRoot.AddComponent<ShowUnlockedPart>();
    reveal->m_panel = revealPanel;
    reveal->m_camera = revealCamera;
    reveal->m_objectHolder = &revealHolder->transform();
    reveal->m_nameLabel = &label.AddComponent<TextLabel>();
    // Templates are copied as they are now. One created after this call reaches neither the reveal
    // nor the manager.
    reveal->bodyObject = bodyTemplate;
    reveal->legObject = legTemplate;
    reveal->handObject = handTemplate;
    reveal->headObject = headTemplate;
    // The offsets differ so that the choice shows in the height: with the holder at y = 10, a head
    // or torso belongs at 11, an arm or leg at 12.
    reveal->headAndBodyOffset = {0, 1, 0};
    reveal->handAndLegOffset = {0, 2, 0};

    GameObject& object = world.Make("LevelManager");
    manager = &object.AddComponent<LevelManager>();
    manager->levels = std::move(catalogue);
    manager->bodyObject = bodyTemplate;
    manager->legObject = legTemplate;
    manager->handObject = handTemplate;
    manager->headObject = headTemplate;
    manager->showUnlocked = reveal;
  }

  /// For each holder, the shown variants of the copy standing on it ("" when none does).
  static std::vector<std::string> ShownAt(const std::vector<Ref<Transform>>& holders) {
    std::vector<std::string> shown;
    for (const Ref<Transform>& holder : holders) {
      std::string names;
      for (Transform* child : holder->parent()->children()) {
        // Holders are children of the same parent and would match their own pose; requiring a Body
        // leaves just the copies.
        if (!child->gameObject().GetComponent<Body>()) continue;
        if (!(child->position() == holder->position()) || !(child->rotation() == holder->rotation())) continue;
        for (Transform* variant : child->children()) {
          // Two active variants at one holder, in one copy or in two stacked ones, join as
          // "L1+L2", so a surplus fails the comparison. activeSelf keeps the result independent of
          // whether the level is switched on.
          if (variant->gameObject().activeSelf()) names += (names.empty() ? "" : "+") + variant->gameObject().name;
        }
      }
      shown.push_back(names);
    }
    return shown;
  }
};

}  // namespace chimera::testing
