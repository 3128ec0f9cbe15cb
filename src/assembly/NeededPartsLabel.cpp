#include "assembly/NeededPartsLabel.h"

#include <algorithm>

#include "assembly/CreateMonsterManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextLabel.h"

namespace chimera {

namespace {
/// The parts the running part phase needs before its minimum is reached; 0 outside one.
int StillNeeded() {
  const CreateMonsterManager* manager = CreateMonsterManager::instance.Get();
  // Entry 0 is the torso choice; past the last entry the assembly is done.
  if (!manager || manager->index < 1 || manager->index >= static_cast<int>(manager->monsterData.size())) return 0;
  return std::max(0, manager->currentPhase.minimumNumberOfPartsNeeded - manager->count);
}
}  // namespace

void NeededPartsLabel::LateUpdate() {
  const int needed = StillNeeded();
  if (badge && badge->activeSelf() != (needed > 0)) badge->SetActive(needed > 0);
  if (needed <= 0 || !label) return;
  std::string text = std::to_string(needed) + suffix;
  if (label->text() != text) label->SetText(std::move(text));
}

}  // namespace chimera
