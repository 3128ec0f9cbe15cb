#pragma once
// Chooses the level to play from the stored number of levels won, switches it on and lays out
// its offer of parts; also carries the fight's state.

#include <vector>

#include "common/CallbackEvent.h"
#include "common/Level.h"
#include "platform/core/Component.h"

namespace chimera {

class ShowUnlockedPart;

/// One per game scene; it lives for one attempt, as the scene is loaded afresh for each.
class LevelManager : public Component {
 public:
  /// The level catalogue; an entry's position is its level number. Scene data.
  std::vector<LevelData> levels;
  /// The live manager; set when it is created.
  static inline Ref<LevelManager> instance;
  /// The camera object switched on when the fight starts; scene data.
  Ref<GameObject> finalCamera;
  /// The villain life one tap removes; set when the fight starts from the evolution percentage.
  float damage = 0;
  /// The torso template copied into the level's holders; scene data.
  Ref<GameObject> bodyObject;
  /// The leg template; scene data.
  Ref<GameObject> legObject;
  /// The arm template; scene data.
  Ref<GameObject> handObject;
  /// The head template; scene data.
  Ref<GameObject> headObject;
  /// The reveal of newly unlocked parts; scene data.
  Ref<ShowUnlockedPart> showUnlocked;
  /// Raised at the loss; bound in the scene, as are the events below.
  EventList GameLose;
  /// Raised at the end of the run-out after a win.
  EventList GameWin;
  /// Raised when the fight starts.
  EventList EnemyFightState1;
  /// Raised at the win.
  EventList EnemyFightState2;
  /// Raised with this manager on every hit of the villain.
  CallbackEvent EnemyGotHit;
  /// Raised with this manager on every hit of the player.
  CallbackEvent PlayerGotHit;
  /// The strength of the villain's latest punch on the player; set by DamagePlayer.
  float lastPunch = 0;
  /// The villain life the latest tap removed: the tap's damage as much as the villain takes of
  /// it; set by DamageEnemy.
  float lastBlow = 0;
  /// The player's life, from 100; hits take from it and the shown meter writes back into it.
  float playerLife = 100;
  /// The villain's life as its meter shows it, from 100; only the meter step writes it.
  float enemyLife = 100;
  /// The fight is decided, by a win or a loss.
  bool gameover = false;
  /// The active level; set by the level set-up.
  Ref<Level> currentLevel;
  /// The active level's number, an index into levels; fixed for the attempt.
  int level = 0;

  /// The level as the player counts it: 1 for the first, one more for every level won before
  /// this attempt, counting on after the catalogue's last level, where levels are drawn at random.
  int LevelNumber() const { return won_ + 1; }

  /// Becomes the live manager with full lives.
  void Awake() override;
  /// Reads the levels won, reports the start, and switches on and lays out the level to play.
  void Start() override;
  /// Shows the first part of the active level's unlock list that is not claimed yet.
  void ShowNextUnlockedPart();
  /// Loads the game scene afresh for the next attempt.
  void ReloadScene();
  /// Starts building the next attempt's game scene ahead; called when the outcome is shown.
  void PrepareReload();

  // ---- the fight ----
  /// Starts the fight once the creature stands before the villain; called by the stop region.
  void PlayerReachedEnd();
  /// damage = (maxDamage - minDamage) * per / 100 + minDamage, for a percentage per.
  void CalculateDamage(float per, float maxDamage, float minDamage);
  /// One tap's hit on the villain; the tap after its shown life has run out wins.
  void DamageEnemy();
  /// One villain punch of strength dm; an armless creature, or one without life, loses.
  void DamagePlayer(float dm);
  /// Ends both fighters' fight behaviour.
  void GameOver();
  /// The final punch with strength val, 0 to 1; called when the punch meter stops.
  void SliderStopped(float val);
  /// The run-out has ended: the win is reported and the stored level goes up.
  void EnemyReachedEnd();

 private:
  /// Switches the entry's level on and copies the part templates into its holders.
  void LayOut(const LevelData& entry);
  /// Copies a template at a holder's pose under the holder's parent; null if either is missing.
  GameObject* CopyAt(GameObject* original, const std::vector<Ref<Transform>>& holders, size_t index, const char* list);
  /// The parts of one kind the level offers: its part set's list, where every claimed part that
  /// the list lacks takes the place of a part that no level unlocks, so that a claimed part is on
  /// every table of its kind, also on a level played again at random.
  std::vector<BodyPart*> Offered(const std::vector<Ref<BodyPart>>& listed, PartType kind) const;
  /// CopyAt, then shows the part's variant on the copy.
  void CopyAndShow(GameObject* original, const std::vector<Ref<Transform>>& holders, size_t index, const char* list,
                   BodyPart* part);

  int won_ = 0;  // the levels won before this attempt
};

}  // namespace chimera
