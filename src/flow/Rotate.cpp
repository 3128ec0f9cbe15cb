/*
 * Scales the turn by the frame's length, so the spin keeps its speed at any frame rate.
 */
#include "flow/Rotate.h"

#include "platform/core/Engine.h"

namespace chimera {

void Rotate::Update() { transform().Rotate(rotation * engine().time().deltaTime, Space::Self); }

}  // namespace chimera
