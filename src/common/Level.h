#pragma once

#include <vector>

#include "common/PartData.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

/// The root of one level in the game scene: where its offer of parts is laid out, and its creature.
class Level : public Component {
 public:
  std::vector<Ref<Transform>> bodyHolders;
  std::vector<Ref<Transform>> legHolders;
  std::vector<Ref<Transform>> handHolders;
  std::vector<Ref<Transform>> headHolders;
  std::vector<Ref<Transform>> extraPartsHolders;
  /// Marks where the chosen torso goes: it moves under this object's parent.
  Ref<GameObject> mainBody;
  /// The level's creature, switched on once a torso is chosen.
  Ref<GameObject> mainReferenceBody;
  /// Switched off once a torso is chosen.
  Ref<GameObject> mainBodyHolder;
};

/// One entry of the level catalogue.
struct LevelData {
  Ref<Level> level;
  Ref<BodyObject> partObject;
};

}  // namespace chimera
