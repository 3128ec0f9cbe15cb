/*
 * Registers the core's own types, with their bases, fields, methods and easing curves, under the
 * names the reflection knows them by. Nothing here creates an object; the engine later relies on
 * such descriptions when it clones components field by field and calls operations by name. The
 * strings are therefore part of the contract: renaming one changes what a lookup by that name
 * finds, even though the C++ member keeps its own name.
 */
#include "platform/core/CoreTypes.h"

#include "platform/core/Asset.h"
#include "platform/core/Easing.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/SlowMotion.h"

namespace chimera {

void RegisterCoreTypes() {
  // The flag outlives the call, so a second call returns before describing any type twice.
  static bool done = false;
  if (done) return;
  done = true;

  Reflect<Object>("Object");
  Reflect<GameObject>("GameObject").Base<Object>().Method<&GameObject::SetActive>("SetActive");
  Reflect<Component>("Component").Base<Object>().Method<&Component::SetEnabled>("SetEnabled");
  Reflect<Transform>("Transform").Base<Component>();
  Reflect<SlowMotion>("SlowMotion")
      .Base<Component>()
      .Field<&SlowMotion::scale>("scale")
      .Field<&SlowMotion::hold>("hold")
      .Field<&SlowMotion::recover>("recover")
      .Method<&SlowMotion::Play>("Play");
  Reflect<Asset>("Asset").Base<Object>();

  // Each name is paired with its enumerator explicitly, so reordering Ease does not mix up the
  // names. A curve added to Ease needs its own pair here to be known by name.
  ReflectEnum<Ease>("Ease", {{"Linear", Ease::Linear},          {"InSine", Ease::InSine},
                             {"OutSine", Ease::OutSine},        {"InOutSine", Ease::InOutSine},
                             {"InQuad", Ease::InQuad},          {"OutQuad", Ease::OutQuad},
                             {"InOutQuad", Ease::InOutQuad},    {"InCubic", Ease::InCubic},
                             {"OutCubic", Ease::OutCubic},      {"InOutCubic", Ease::InOutCubic},
                             {"InQuart", Ease::InQuart},        {"OutQuart", Ease::OutQuart},
                             {"InOutQuart", Ease::InOutQuart},  {"InQuint", Ease::InQuint},
                             {"OutQuint", Ease::OutQuint},      {"InOutQuint", Ease::InOutQuint},
                             {"InExpo", Ease::InExpo},          {"OutExpo", Ease::OutExpo},
                             {"InOutExpo", Ease::InOutExpo},    {"InCirc", Ease::InCirc},
                             {"OutCirc", Ease::OutCirc},        {"InOutCirc", Ease::InOutCirc},
                             {"InBack", Ease::InBack},          {"OutBack", Ease::OutBack},
                             {"InOutBack", Ease::InOutBack},    {"InElastic", Ease::InElastic},
                             {"OutElastic", Ease::OutElastic},  {"InOutElastic", Ease::InOutElastic},
                             {"InBounce", Ease::InBounce},      {"OutBounce", Ease::OutBounce},
                             {"InOutBounce", Ease::InOutBounce}});
}

}  // namespace chimera
