/*
 * Blends the states of the virtual cameras on a node's direct children into one, each counted by
 * its weight. The children are walked afresh on each lookup, so an index follows the present child
 * order, while weights is a separate list tied to it by index alone. SetWeight fills that list;
 * Compute reads it through GetWeight, brings each contributing child up to date and folds its
 * state into the mix.
 */
#include "platform/vcam/MixingCamera.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"

namespace chimera {

namespace {

// Calls visit(camera, index) for each child camera in index order; visit returns false to stop.
template <class F>
void ForEachChildCamera(const Transform& node, F&& visit) {
  int index = 0;
  for (Transform* child : node.children()) {
    if (auto* camera = child->gameObject().GetComponent<VirtualCamera>()) {
      if (!visit(*camera, index++)) return;
    }
  }
}

}  // namespace

VirtualCamera* MixingCamera::ChildCamera(int index) const {
  VirtualCamera* found = nullptr;
  ForEachChildCamera(transform(), [&](VirtualCamera& camera, int i) {
    if (i == index) found = &camera;
    return found == nullptr;
  });
  return found;
}

int MixingCamera::ChildCameraCount() const {
  int count = 0;
  ForEachChildCamera(transform(), [&](VirtualCamera&, int) { return ++count > 0; });
  return count;
}

void MixingCamera::SetWeight(int index, float weight) {
  if (index < 0 || index >= ChildCameraCount() || !std::isfinite(weight)) {
    if (!warned_) {
      warned_ = true;
      engine().log().Warning("the mixing camera " + gameObject().Path() + " cannot give child camera " +
                             std::to_string(index) + " the weight " + FormatGeneral(weight) + " (it has " +
                             std::to_string(ChildCameraCount()) + " child cameras)");
    }
    return;
  }
  // The gap is filled with zeros: setting index 2 on an empty list leaves three entries, the first
  // two 0.
  if (static_cast<size_t>(index) >= weights.size()) weights.resize(static_cast<size_t>(index) + 1, 0.0f);
  weights[static_cast<size_t>(index)] = std::fmax(weight, 0.0f);
}

float MixingCamera::GetWeight(int index) const {
  return index >= 0 && static_cast<size_t>(index) < weights.size() ? weights[static_cast<size_t>(index)] : 0.0f;
}

CameraState MixingCamera::Compute(float) {
  // A running weighted mean: each camera pulls the mix toward itself by its share of the total so far.
  CameraState mix;
  float total = 0;
  ForEachChildCamera(transform(), [&](VirtualCamera& camera, int index) {
    float weight = GetWeight(index);
    // Negated so that a NaN written straight into the public list is skipped too.
    if (!(weight > 0) || !camera.isActiveAndEnabled()) return true;
    camera.UpdateState();
    total += weight;
    // The first contributor is taken whole, since mix is still a default state. Positions weighted
    // 1, 1 and 2 then use t = 1/2 and 2/4, which leaves shares of 1/4, 1/4 and 1/2.
    mix = total == weight ? camera.state() : CameraState::Lerp(mix, camera.state(), weight / total);
    return true;
  });
  return total > 0 ? mix : OwnState();
}

}  // namespace chimera
