#include "flow/LevelLabel.h"

#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextLabel.h"

namespace chimera {

void LevelLabel::Update() {
  const LevelManager* levels = LevelManager::instance.Get();
  // Before the level manager has started there is no level to name yet.
  if (!levels || !levels->currentLevel) return;
  const int number = levels->LevelNumber();
  if (number == shown_) return;
  TextLabel* label = gameObject().GetComponent<TextLabel>();
  if (!label) return;
  label->SetText(prefix + std::to_string(number));
  shown_ = number;
}

}  // namespace chimera
