#pragma once
// The game scene's screens and meters: switches the panels and moves the progress bar and the
// two life meters toward their targets, feeding the shown lives back to the level manager.

#include <string>

#include "platform/core/Component.h"

namespace chimera {

class Image;
class Slider;
class TextLabel;

/// One per game scene.
class UIManager : public Component {
 public:
  /// The panel shown on the run; scene data, as are all the panels and meters here.
  Ref<GameObject> inGamePanel;
  /// The panel shown during the assembly.
  Ref<GameObject> createMonsterPanel;
  /// The panel shown during the tap fight.
  Ref<GameObject> finalFightPanel;
  /// Shown once the run-out after a win has ended.
  Ref<GameObject> gameWinPanel;
  /// Shown at the loss.
  Ref<GameObject> gameLosePanel;
  /// The evolution progress bar (a filled image, fill 0 to 1).
  Ref<Image> progresSlider;
  /// The villain's life meter.
  Ref<Slider> enemyLife;
  /// The villain meter's target, from 100; read and written as ENEMEY_LIFE.
  float enemyTotalLife = 100;
  /// The player's life meter.
  Ref<Slider> playerLife;
  /// The player meter's target, from 100; read and written as PLAYER_LIFE.
  float playerTotalLife = 100;
  /// The live manager; set when it is created.
  static inline Ref<UIManager> instance;
  /// The final punch charge meter; the panel operations switch its parent object.
  Ref<Slider> finalPunchSlider;
  /// The progress bar's target, in evolution points; set through UpdateSlider by the evolution logic.
  float targetValue = 0;
  /// Seconds the win and lose panels wait once they are asked for, so that the player sees the
  /// walls break or the creature fly before a panel covers them; scene data.
  float outcomePanelDelay = 0;
  /// The lose panel's line that says why the fight was lost; scene data, may be empty.
  Ref<TextLabel> loseReason;
  /// What it says of a creature that had no arms to fight with, and of one whose life ran out.
  std::string noArmsReason = "No arms to fight with!";
  std::string noLifeReason = "Your life ran out!";

  /// Becomes the live manager with full meter targets.
  void Awake() override;
  /// Hides the final punch panel.
  void Start() override;
  /// Moves the shown meters and the progress bar toward their targets.
  void Update() override;

  /// Sets the range of points the progress bar spans, and empties it.
  void SetSlider(float min, float max);
  /// Sets the points the progress bar moves toward.
  void UpdateSlider(float val);
  /// The fill the progress bar moves toward: targetValue as a fraction of the bar's range.
  float ProgressGoal() const;
  /// The villain meter's target.
  float ENEMEY_LIFE() const { return enemyTotalLife; }
  /// Sets the villain meter's target; the level manager sets it to the villain's life after each hit.
  void ENEMEY_LIFE(float value) { enemyTotalLife = value; }
  /// The player meter's target.
  float PLAYER_LIFE() const { return playerTotalLife; }
  /// Sets the player meter's target; the level manager sets it to the player's life after each hit.
  void PLAYER_LIFE(float value) { playerTotalLife = value; }

  /// The assembly panel gives way to the run's panel.
  void StartGame();
  /// The run's panel gives way to the fight panel.
  void StartFinalFight();
  /// The fight panel gives way to the final punch panel.
  void GameWin();
  /// Hides the final punch panel once the punch is thrown.
  void ShowFinalPunch();
  /// Shows the win panel, after the outcome delay; the level manager calls it when the run-out ends.
  void ShowGameWinPanel();
  /// The fight panel gives way to the lose panel, shown after the outcome delay.
  void GameLose();
  /// Writes on the lose panel why the fight was lost.
  void TellWhyLost(bool hadArms);
  /// Shows the win panel now; called by name once the delay has passed.
  void RevealGameWinPanel();
  /// Shows the lose panel now; called by name once the delay has passed.
  void RevealGameLosePanel();

 private:
  /// The final punch slider's parent object, or null.
  GameObject* FinalPunchPanel() const;
  // The bar spans [0, 1] until SetSlider gives it the range of points.
  float progressMin_ = 0;
  float progressMax_ = 1;
  /// Moves a life meter toward its target; returns the value written, or false if it did not move.
  bool StepMeter(Slider* meter, float target, float t, float& written);
};

}  // namespace chimera
