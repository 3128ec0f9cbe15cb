#pragma once

#include <vector>

#include "common/PartData.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

/// The root of one level in the game scene: where its offer of parts is laid out, and its creature.
class Level : public Component {
 public:
  /// Places of the torso candidates, one per torso of the part set; scene data, as is every field here.
  std::vector<Ref<Transform>> bodyHolders;
  /// Places of the leg candidates: two per leg variant (i and i + the variant count).
  std::vector<Ref<Transform>> legHolders;
  /// Places of the arm candidates, laid out like the legs.
  std::vector<Ref<Transform>> handHolders;
  /// Places of the head candidates, one per head variant.
  std::vector<Ref<Transform>> headHolders;
  /// Places of the extra parts, one per extra-part template.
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
  /// The level's root in the game scene; scene data.
  Ref<Level> level;
  /// The level's part set; scene data.
  Ref<BodyObject> partObject;
};

}  // namespace chimera
