#pragma once
// Shows the first newly unlocked part the player has not claimed yet, on a display holder in
// front of its own camera, and claims it for good when asked.

#include "common/PartData.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class TextLabel;

class ShowUnlockedPart : public Component {
 public:
  Ref<GameObject> m_panel;
  Ref<GameObject> m_camera;
  Ref<Transform> m_objectHolder;
  Ref<TextLabel> m_nameLabel;
  Ref<GameObject> bodyObject;
  Ref<GameObject> legObject;
  Ref<GameObject> handObject;
  Ref<GameObject> headObject;
  /// The part shown now; the one ClaimItem claims.
  Ref<BodyPart> currentItem;
  Vector3 headAndBodyOffset;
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
