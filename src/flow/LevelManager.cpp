/*
 * Sets up one attempt at a level: the stored number of levels won picks a catalogue entry, or a
 * random one once the catalogue is used up. Start switches every level off, then LayOut turns the
 * chosen one on, makes it currentLevel and copies the part templates to its holders. Which variant
 * each copy shows comes from Offered, which works claimed parts into the level's own lists. The
 * scene for the next attempt can be built ahead and is then loaded afresh, so this state starts
 * over each time.
 */
#include "flow/LevelManager.h"

#include <algorithm>

#include "flow/Body.h"
#include "flow/GameAnalytics.h"
#include "flow/ShowUnlockedPart.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"

namespace chimera {

namespace {
// PrepareReload and ReloadScene must name the same scene, or the one built ahead is not the one
// loaded.
constexpr int kGameScene = 1;
}  // namespace

void LevelManager::Awake() {
  instance = this;
  playerLife = 100;
  enemyLife = 100;
  gameover = false;
}

void LevelManager::Start() {
  level = engine().Get<Settings>().GetInt("level", 0);
  if (GameAnalytics::instance) GameAnalytics::instance->OnLevelStart(level, nullptr);
  const int count = static_cast<int>(levels.size());
  // A stored number below zero can only come from a damaged store: play as if nothing was won.
  if (level < 0) level = 0;
  // Kept before the random draw, so LevelNumber keeps counting: with 5 levels and 7 won, it gives
  // 8 whichever level is drawn.
  won_ = level;
  if (level >= count) level = engine().random().Range(0, count);
  for (LevelData& entry : levels) {
    if (entry.level) entry.level->gameObject().SetActive(false);
  }
  if (count == 0) {
    engine().log().Error(gameObject().Path() + ": LevelManager.levels is empty; there is no level to play");
    return;
  }
  LayOut(levels[static_cast<size_t>(level)]);
}

void LevelManager::LayOut(const LevelData& entry) {
  if (!entry.level) return;
  entry.level->gameObject().SetActive(true);
  // Must be set before any copying, since CopyAt reads the level's name from it for its warning.
  currentLevel = entry.level;
  Level& root = *entry.level;
  BodyObject* parts = entry.partObject.Get();
  if (!parts) return;

  if (showUnlocked) {
    for (Ref<BodyPart>& part : parts->unlockedParts) {
      if (showUnlocked->ShowPart(part.Get())) break;
    }
  }
  const std::vector<BodyPart*> torsos = Offered(parts->bodyUsed, PartType::TORSO);
  for (size_t i = 0; i < torsos.size(); ++i)
    CopyAndShow(bodyObject.Get(), root.bodyHolders, i, "bodyHolders", torsos[i]);
  // Each arm and leg variant is laid out twice: at holder i and at holder i + n.
  const std::vector<BodyPart*> arms = Offered(parts->handUsed, PartType::HAND);
  for (size_t i = 0; i < arms.size(); ++i) {
    CopyAndShow(handObject.Get(), root.handHolders, i, "handHolders", arms[i]);
    // With three arms, arm 1 goes to holders 1 and 4, so the level needs six hand holders.
    CopyAndShow(handObject.Get(), root.handHolders, i + arms.size(), "handHolders", arms[i]);
  }
  const std::vector<BodyPart*> legs = Offered(parts->legUsed, PartType::LEG);
  for (size_t i = 0; i < legs.size(); ++i) {
    CopyAndShow(legObject.Get(), root.legHolders, i, "legHolders", legs[i]);
    CopyAndShow(legObject.Get(), root.legHolders, i + legs.size(), "legHolders", legs[i]);
  }
  const std::vector<BodyPart*> heads = Offered(parts->headUsed, PartType::HEAD);
  for (size_t i = 0; i < heads.size(); ++i) CopyAndShow(headObject.Get(), root.headHolders, i, "headHolders", heads[i]);
  for (size_t i = 0; i < parts->otherParts.size(); ++i) {
    CopyAt(parts->otherParts[i].Get(), root.extraPartsHolders, i, "extraPartsHolders");
  }
}

GameObject* LevelManager::CopyAt(GameObject* original, const std::vector<Ref<Transform>>& holders, size_t index,
                                 const char* list) {
  if (!original) return nullptr;
  Transform* holder = index < holders.size() ? holders[index].Get() : nullptr;
  if (!holder) {
    // Too few holders is a content mistake; lay out what fits rather than stop the level.
    engine().log().Warning(gameObject().Path() + ": " + currentLevel->gameObject().name + " has no " + list +
                           " entry " + std::to_string(index) + " for " + original->name);
    return nullptr;
  }
  // The copy becomes the holder's sibling, not its child.
  return &engine().Instantiate(*original, holder->position(), holder->rotation(), holder->parent());
}

void LevelManager::CopyAndShow(GameObject* original, const std::vector<Ref<Transform>>& holders, size_t index,
                               const char* list, BodyPart* part) {
  GameObject* copy = CopyAt(original, holders, index, list);
  if (!copy) return;
  if (Body* body = copy->GetComponent<Body>()) body->ActivateBody(part);
}

// Starts from the listed parts and swaps claimed ones in by place, so the number of entries never
// changes. Say the list is A, B, C and the levels unlock B, X and Y: with X and Y claimed, X
// replaces A, B stays, and Y replaces C.
std::vector<BodyPart*> LevelManager::Offered(const std::vector<Ref<BodyPart>>& listed, PartType kind) const {
  std::vector<BodyPart*> offered;
  for (const Ref<BodyPart>& part : listed) offered.push_back(part.Get());
  std::vector<BodyPart*> unlockable;
  for (const LevelData& entry : levels) {
    // An entry without a part set counts as unlocking nothing.
    for (const Ref<BodyPart>& part :
         entry.partObject ? entry.partObject->unlockedParts : std::vector<Ref<BodyPart>>{}) {
      if (part && std::find(unlockable.begin(), unlockable.end(), part.Get()) == unlockable.end())
        unlockable.push_back(part.Get());
    }
  }
  auto among = [](const std::vector<BodyPart*>& list, BodyPart* part) {
    return std::find(list.begin(), list.end(), part) != list.end();
  };
  const Settings& settings = engine().Get<Settings>();
  for (BodyPart* part : unlockable) {
    if (part->partType != kind || !IsClaimed(settings, *part) || among(offered, part)) continue;
    // Only a part that no level unlocks gives way: one still to be claimed keeps its place.
    auto place = std::find_if(offered.begin(), offered.end(), [&](BodyPart* p) { return !among(unlockable, p); });
    // The newcomer is itself unlockable, so a later claimed part cannot push it out again. When no
    // place is left to give way, the part is left out.
    if (place != offered.end()) *place = part;
  }
  return offered;
}

void LevelManager::ShowNextUnlockedPart() {
  // With an empty catalogue no value of level is a valid index, so the range is checked before the
  // lookup.
  if (!showUnlocked || level < 0 || level >= static_cast<int>(levels.size())) return;
  BodyObject* parts = levels[static_cast<size_t>(level)].partObject.Get();
  if (!parts) return;
  // Each call walks the list from its start and stops at the first part ShowPart accepts.
  for (Ref<BodyPart>& part : parts->unlockedParts) {
    if (showUnlocked->ShowPart(part.Get())) break;
  }
}

void LevelManager::PrepareReload() {
  // The next attempt's scene is built while the outcome is shown, so the button that starts it
  // finds it ready rather than building it all in one frame.
  engine().PrepareScene(kGameScene);
}

void LevelManager::ReloadScene() { engine().LoadScene(kGameScene); }

}  // namespace chimera
