/*
 * Registers the render and UI types for reflection, then ClickCounter with its two handlers, so
 * that they can be found by name.
 */
#include "UiFixture.h"
#include "platform/core/Reflection.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {

void RegisterTestTypes() {
  RegisterRenderTypes();
  RegisterUiTypes();
  Reflect<ClickCounter>("ClickCounter")
      .Base<Component>()
      .Method<&ClickCounter::Count>("Count")
      .Method<&ClickCounter::Fail>("Fail");
}

}  // namespace chimera::testing
