#pragma once
// Chooses the level to play from the stored number of levels won, switches it on and lays out
// its offer of parts; also carries the fight's state.

#include <vector>

#include "common/CallbackEvent.h"
#include "common/Level.h"
#include "platform/core/Component.h"

namespace chimera {

class ShowUnlockedPart;

class LevelManager : public Component {
 public:
  /// The level catalogue; an entry's position is its level number.
  std::vector<LevelData> levels;
  static inline Ref<LevelManager> instance;
  /// Switched on when the fight starts.
  Ref<GameObject> finalCamera;
  /// The villain life one tap removes.
  float damage = 0;
  Ref<GameObject> bodyObject;
  Ref<GameObject> legObject;
  Ref<GameObject> handObject;
  Ref<GameObject> headObject;
  Ref<ShowUnlockedPart> showUnlocked;
  EventList GameLose;
  EventList GameWin;
  EventList EnemyFightState1;
  EventList EnemyFightState2;
  CallbackEvent EnemyGotHit;
  CallbackEvent PlayerGotHit;
  float playerLife = 100;
  float enemyLife = 100;
  bool gameover = false;
  Ref<Level> currentLevel;
  /// The active level's number, an index into levels.
  int level = 0;

  void Awake() override;
  void Start() override;
  /// Shows the first part of the active level's unlock list that is not claimed yet.
  void ShowNextUnlockedPart();
  /// Loads the game scene afresh for the next attempt.
  void ReloadScene();

 private:
  void LayOut(const LevelData& entry);
  /// Copies a template at a holder's pose under the holder's parent; null if either is missing.
  GameObject* CopyAt(GameObject* original, const std::vector<Ref<Transform>>& holders, size_t index, const char* list);
  void CopyAndShow(GameObject* original, const std::vector<Ref<Transform>>& holders, size_t index, const char* list,
                   BodyPart* part);
};

}  // namespace chimera
