/*
 * Gathers the walker, gates and buttons by walking every root's hierarchy, but only when the
 * engine's load count differs from the one last seen; the old references are dropped first.
 */
#include "autoplay/SceneWatch.h"

#include "locomotion/ControllerScript.h"
#include "locomotion/MultiLegWalkerCode.h"
#include "platform/ui/Button.h"
#include "track/Gate.h"

namespace chimera {

void SceneWatch::Refresh(Engine& engine) {
  if (engine.sceneLoads() == sceneLoads_) return;
  sceneLoads_ = engine.sceneLoads();
  walker_ = nullptr;
  gates_.clear();
  buttons_.clear();
  for (GameObject* root : engine.Roots()) {
    for (ControllerScript* driver : root->GetComponentsInChildren<ControllerScript>()) {
      if (MultiLegWalkerCode* walker = driver->gameObject().GetComponent<MultiLegWalkerCode>()) {
        // The first driven walker in root order is kept; later ones are ignored.
        if (!walker_) walker_ = walker;
      }
    }
    for (Gate* gate : root->GetComponentsInChildren<Gate>(true)) {
      if (gate->AdjacentGate) gates_.push_back(gate);
    }
    for (Button* button : root->GetComponentsInChildren<Button>(true)) buttons_.push_back(button);
  }
}

MultiLegWalkerCode* SceneWatch::walker() const { return walker_.Get(); }

}  // namespace chimera
