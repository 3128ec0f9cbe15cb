#pragma once

#include "platform/core/Event.h"

namespace chimera {

/// An event list whose handlers take one object argument (possibly none). It adds nothing to the
/// engine's one-argument event list; each raiser says what it passes.
using CallbackEvent = ObjectEvent;

}  // namespace chimera
