#pragma once
// Shows the first newly unlocked part the player has not claimed yet, on a display holder in
// front of its own camera, and claims it for good when asked.

#include "common/PartData.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class Settings;
class TextLabel;

/// The part has been claimed: its stored integer is 1.
bool IsClaimed(const Settings& settings, const BodyPart& part);

/// One per game scene. A part's claimed flag is the stored integer named after its asset (1: claimed).
class ShowUnlockedPart : public Component {
 public:
  /// The reveal panel; scene data, as is every field here but currentItem.
  Ref<GameObject> m_panel;
  /// The camera object that looks at the display holder.
  Ref<GameObject> m_camera;
  /// The display holder; the shown copy becomes its child.
  Ref<Transform> m_objectHolder;
  /// Shows the part's name.
  Ref<TextLabel> m_nameLabel;
  /// Copied to show a torso.
  Ref<GameObject> bodyObject;
  /// Copied to show a leg.
  Ref<GameObject> legObject;
  /// Copied to show an arm.
  Ref<GameObject> handObject;
  /// Copied to show a head.
  Ref<GameObject> headObject;
  /// The part shown now; the one ClaimItem claims.
  Ref<BodyPart> currentItem;
  /// Added to the holder's world position for heads and torsos.
  Vector3 headAndBodyOffset;
  /// Added to the holder's world position for arms and legs.
  Vector3 handAndLegOffset;

  /// Shows the part unless it is claimed (or has no template); true if it was shown.
  bool ShowPart(BodyPart* bodyPart);
  /// The template for the part's kind, or null for kinds without one.
  GameObject* GetPart(const BodyPart& bodyPart) const;
  /// The display offset for the part's kind.
  Vector3 GetOffset(const BodyPart& bodyPart) const;
  /// Claims the shown part for good and shows the next unclaimed one.
  void ClaimItem();
};

}  // namespace chimera
