#pragma once

#include <vector>

#include "common/PartData.h"
#include "platform/core/Component.h"

namespace chimera {

class Select3DObject;

/// One variant a part template can show.
struct SimpleBodyData {
  /// The part the variant shows; scene data.
  Ref<BodyPart> body;
  /// The template's child that shows it; inactive in the template. Scene data.
  Ref<GameObject> part;
};

/// On every part template: shows the variant of the part it is asked to stand for.
class Body : public Component {
 public:
  /// Every variant the template can show; scene data.
  std::vector<SimpleBodyData> simpleBodyDatas;
  /// The torso candidate's chooser on the same object, or none; looked up when created.
  Ref<Select3DObject> button;

  /// Looks the torso chooser up.
  void Awake() override;
  /// Shows every variant of the part and tells the torso chooser, if any, which part it offers.
  void ActivateBody(BodyPart* body);
};

}  // namespace chimera
