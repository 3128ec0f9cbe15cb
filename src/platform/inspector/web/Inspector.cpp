// The browser build has no interface layer to draw the inspector with: opening it says so once,
// and the scene editor and the recordings stay available to the rest of the engine.

#include "platform/inspector/Inspector.h"

namespace chimera {

Inspector::Inspector(Engine& engine, bool visible)
    : engine_(engine), editor_(engine), recordings_(engine), visible_(false) {
  if (visible) engine.log().Warning("the inspector is not part of the web build");
}

Inspector::~Inspector() = default;

void Inspector::Build() {}

}  // namespace chimera
