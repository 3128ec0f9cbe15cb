/*
 * Adds the light to the graphics service on enable and takes it out on disable, if the service
 * exists.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace chimera {

void Light::OnEnable() {
  if (Graphics* graphics = engine().FindService<Graphics>()) graphics->Add(*this);
}

void Light::OnDisable() {
  if (Graphics* graphics = engine().FindService<Graphics>()) graphics->Remove(*this);
}

}  // namespace chimera
