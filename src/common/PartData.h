#pragma once
// The descriptions of body parts and of a level's part set. Both are data assets: filled in
// files, shared by reference and never changed while the game runs.

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"

namespace chimera {

/// The kind of a body part.
enum class PartType : int { LEG = 0, HAND = 1, HEAD = 2, TORSO = 3, OTHERS = 4 };

/// One selectable body part; its asset name keys its claimed flag in the settings store.
class BodyPart : public Asset {
 public:
  /// The part's kind; it picks the template that shows the part. Content data.
  PartType partType = PartType::LEG;
  /// The name the reveal shows; content data.
  std::string partName;
};

/// The part set of one level.
class BodyObject : public Asset {
 public:
  /// Presented as newly unlocked, in order, until claimed. Content data, as is every list here.
  std::vector<Ref<BodyPart>> unlockedParts;
  /// Torso candidates, one per torso holder.
  std::vector<Ref<BodyPart>> bodyUsed;
  /// Leg variants, each laid out twice.
  std::vector<Ref<BodyPart>> legUsed;
  /// Arm variants, each laid out twice.
  std::vector<Ref<BodyPart>> handUsed;
  /// Head variants, one per head holder.
  std::vector<Ref<BodyPart>> headUsed;
  /// Extra-part templates, one per extra-part holder.
  std::vector<Ref<GameObject>> otherParts;
};

}  // namespace chimera
