/*
 * Looks the graphics service up on both enabling and disabling, so an engine without one simply
 * skips the registration.
 */
#include "platform/render/Environment.h"

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace chimera {

void Environment::OnEnable() {
  if (Graphics* graphics = engine().FindService<Graphics>()) graphics->Add(*this);
}

void Environment::OnDisable() {
  if (Graphics* graphics = engine().FindService<Graphics>()) graphics->Remove(*this);
}

}  // namespace chimera
