/*
 * Captures the walker's stance and stride once at start and scales those stored values each frame,
 * so the scaling never compounds.
 */
#include "locomotion/WalkCodePropertyAdjuster.h"

#include "locomotion/MultiLegWalkerCode.h"
#include "platform/core/GameObject.h"

namespace chimera {

void WalkCodePropertyAdjuster::Start() {
  walkerCode = gameObject().GetComponent<MultiLegWalkerCode>();
  if (!walkerCode) return;
  realStance = walkerCode->stance;
  realGiantLength = walkerCode->gaitLength;
}

void WalkCodePropertyAdjuster::Update() {
  MultiLegWalkerCode* walker = walkerCode.Get();
  if (!walker) return;
  const float sx = transform().lossyScale().x;
  // A stored stance of 1.65 with scale 2 and stanceFac 0 gives 3.3.
  walker->stance = realStance * (sx + stanceFac);
  walker->gaitLength = realGiantLength * (sx + gaintLenFac);
}

}  // namespace chimera
