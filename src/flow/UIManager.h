#pragma once
// The game scene's screens and meters: switches the panels and moves the progress bar and the
// two life meters toward their targets, feeding the shown lives back to the level manager.

#include "platform/core/Component.h"

namespace chimera {

class Image;
class Slider;

class UIManager : public Component {
 public:
  Ref<GameObject> inGamePanel;
  Ref<GameObject> createMonsterPanel;
  Ref<GameObject> finalFightPanel;
  Ref<GameObject> gameWinPanel;
  Ref<GameObject> gameLosePanel;
  /// The evolution progress bar (a filled image).
  Ref<Image> progresSlider;
  /// The villain's life meter.
  Ref<Slider> enemyLife;
  float enemyTotalLife = 100;
  /// The player's life meter.
  Ref<Slider> playerLife;
  float playerTotalLife = 100;
  static inline Ref<UIManager> instance;
  /// The final punch charge meter; the panel operations switch its parent object.
  Ref<Slider> finalPunchSlider;
  /// The progress bar's target fill.
  float targetValue = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// Sets the range of points the progress bar spans, and empties it.
  void SetSlider(float min, float max);
  /// Sets the points the progress bar moves toward.
  void UpdateSlider(float val);
  /// The fill the progress bar moves toward: targetValue as a fraction of the bar's range.
  float ProgressGoal() const;
  float ENEMEY_LIFE() const { return enemyTotalLife; }
  void ENEMEY_LIFE(float value) { enemyTotalLife = value; }
  float PLAYER_LIFE() const { return playerTotalLife; }
  void PLAYER_LIFE(float value) { playerTotalLife = value; }

  void StartGame();
  void StartFinalFight();
  void GameWin();
  void ShowFinalPunch();
  void ShowGameWinPanel();
  void GameLose();

 private:
  GameObject* FinalPunchPanel() const;
  // The bar spans [0, 1] until SetSlider gives it the range of points.
  float progressMin_ = 0;
  float progressMax_ = 1;
  /// Moves a life meter toward its target; returns the value written, or false if it did not move.
  bool StepMeter(Slider* meter, float target, float t, float& written);
};

}  // namespace chimera
