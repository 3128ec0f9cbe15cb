/*
 * Registers the tween enumerations with the reflection by name; a static flag set on the first
 * call turns every later call into a no-op.
 */
#include "platform/tween/TweenTypes.h"

#include "platform/core/Reflection.h"
#include "platform/tween/Tween.h"

namespace chimera {

void RegisterTweenTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  ReflectEnum<LoopType>(
      "LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
  ReflectEnum<RotateMode>("RotateMode", {{"Shortest", RotateMode::Shortest}, {"Euler", RotateMode::Euler}});
}

}  // namespace chimera
