/*
 * Switches the game's panels and moves the progress bar and both life meters towards their
 * targets. UpdateSlider only stores a target; Update closes the gap and passes each new life value
 * on to the level manager. The panels follow the order of play: StartFinalFight hides what
 * StartGame showed, and GameWin or GameLose hides the fight panel in turn.
 */
#include "flow/UIManager.h"

#include "common/Switch.h"
#include "flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace chimera {

void UIManager::Awake() {
  instance = this;
  enemyTotalLife = 100;
  playerTotalLife = 100;
}

void UIManager::Start() { SetActiveIfSet(FinalPunchPanel(), false); }

// The panel is found as the slider's parent, so the result is null without a slider or when the
// slider has no parent.
GameObject* UIManager::FinalPunchPanel() const {
  if (!finalPunchSlider) return nullptr;
  Transform* parent = finalPunchSlider->transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

bool UIManager::StepMeter(Slider* meter, float target, float t, float& written) {
  if (!meter || !meter->gameObject().activeInHierarchy()) return false;
  float v = meter->value();
  if (v == target) return false;
  written = v + (target - v) * t;
  return true;
}

void UIManager::Update() {
  // In frames of 0.01 s or longer t is 1 and a bar reaches its target in one step. At 0.004 s it
  // closes 0.4 of the gap, so a meter at 100 with target 50 goes to 80. While game time stands
  // still t is 0 and nothing moves.
  const float t = Mathf::Clamp(100.0f * engine().time().deltaTime, 0.0f, 1.0f);
  if (progresSlider && progresSlider->gameObject().activeInHierarchy()) {
    float fill = progresSlider->fillAmount();
    float goal = ProgressGoal();
    if (fill != goal) progresSlider->SetFillAmount(fill + (goal - fill) * t);
  }
  // The level manager keeps the value as computed, before the meter limits it to its range.
  float written = 0;
  if (StepMeter(enemyLife.Get(), enemyTotalLife, t, written)) {
    if (LevelManager::instance) LevelManager::instance->enemyLife = written;
    enemyLife->SetValue(written);
  }
  if (StepMeter(playerLife.Get(), playerTotalLife, t, written)) {
    if (LevelManager::instance) LevelManager::instance->playerLife = written;
    playerLife->SetValue(written);
  }
}

void UIManager::SetSlider(float min, float max) {
  progressMin_ = min;
  progressMax_ = max;
  if (progresSlider) progresSlider->SetFillAmount(0.0f);
}

float UIManager::ProgressGoal() const {
  // The points are shown as the share of the range collected; a range of one value is all or nothing.
  float span = progressMax_ - progressMin_;
  // With a range of 10 to 30, a target of 15 gives 5 / 20 = 0.25. The span test also keeps a range
  // of one value from dividing by zero.
  float fraction = span > 0 ? (targetValue - progressMin_) / span : (targetValue >= progressMax_ ? 1.0f : 0.0f);
  return Mathf::Clamp01(fraction);
}

void UIManager::UpdateSlider(float val) { targetValue = val; }

void UIManager::StartGame() {
  SetActiveIfSet(createMonsterPanel.Get(), false);
  SetActiveIfSet(inGamePanel.Get(), true);
}

void UIManager::StartFinalFight() {
  SetActiveIfSet(finalFightPanel.Get(), true);
  SetActiveIfSet(inGamePanel.Get(), false);
}

void UIManager::GameWin() {
  SetActiveIfSet(finalFightPanel.Get(), false);
  SetActiveIfSet(FinalPunchPanel(), true);
}

// Takes down the panel that GameWin brought up.
void UIManager::ShowFinalPunch() { SetActiveIfSet(FinalPunchPanel(), false); }

void UIManager::ShowGameWinPanel() { Invoke("RevealGameWinPanel", outcomePanelDelay); }

void UIManager::RevealGameWinPanel() { SetActiveIfSet(gameWinPanel.Get(), true); }

void UIManager::GameLose() {
  SetActiveIfSet(finalFightPanel.Get(), false);
  Invoke("RevealGameLosePanel", outcomePanelDelay);
}

void UIManager::RevealGameLosePanel() { SetActiveIfSet(gameLosePanel.Get(), true); }

void UIManager::TellWhyLost(bool hadArms) {
  if (loseReason) loseReason->SetText(hadArms ? noLifeReason : noArmsReason);
}

}  // namespace chimera
