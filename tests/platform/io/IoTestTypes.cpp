/*
 * Describes the test enumeration, struct, asset and components to the reflection system under the
 * names that content files use. Slot and Mood are registered before Widget, which has fields of
 * both.
 */
#include "IoTestTypes.h"

#include "platform/render/RenderTypes.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {

void RegisterTestTypes() {
  RegisterRenderTypes();
  // The order matters to tests: the message for an unknown value lists Calm, Angry, Sleepy.
  ReflectEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}});
  Reflect<Slot>("Slot")
      .Field<&Slot::label>("label")
      .Field<&Slot::weight>("weight")
      .Field<&Slot::holder>("holder")
      .Field<&Slot::marks>("marks");
  // loadedCalls is left out because it counts calls and is not content.
  Reflect<PartData>("PartData")
      .Base<Asset>()
      .Field<&PartData::size>("size")
      .Field<&PartData::color>("color")
      .Field<&PartData::next>("next")
      .Field<&PartData::prefab>("prefab");
  // The names given to Method are what an event's "call" uses after the type, as in "Widget.Add".
  // taken has no entry, so tests read it from the object directly.
  Reflect<Widget>("Widget")
      .Base<Component>()
      .Field<&Widget::flag>("flag")
      .Field<&Widget::count>("count", {"amount"})
      .Field<&Widget::speed>("speed")
      .Field<&Widget::label>("label")
      .Field<&Widget::size>("size")
      .Field<&Widget::offset>("offset")
      .Field<&Widget::tint>("tint")
      .Field<&Widget::turn>("turn")
      .Field<&Widget::mood>("mood")
      .Field<&Widget::ease>("ease")
      .Field<&Widget::mask>("mask")
      .Field<&Widget::target>("target")
      .Field<&Widget::node>("node")
      .Field<&Widget::peer>("peer")
      .Field<&Widget::anything>("anything")
      .Field<&Widget::part>("part")
      .Field<&Widget::prefab>("prefab")
      .Field<&Widget::numbers>("numbers")
      .Field<&Widget::targets>("targets")
      .Field<&Widget::slot>("slot")
      .Field<&Widget::slots>("slots")
      .Field<&Widget::onUse>("onUse")
      .Field<&Widget::onPick>("onPick")
      .Method<&Widget::Ping>("Ping")
      .Method<&Widget::Add>("Add")
      .Method<&Widget::Scale>("Scale")
      .Method<&Widget::Toggle>("Toggle")
      .Method<&Widget::Say>("Say")
      .Method<&Widget::Take>("Take");
  // Only sparkle is listed; the rest comes through the base, Widget.
  Reflect<FancyWidget>("FancyWidget").Base<Widget>().Field<&FancyWidget::sparkle>("sparkle");
  // total is registered although it is derived, so baked files can store it.
  Reflect<Summer>("Summer").Base<Component>().Field<&Summer::a>("a").Field<&Summer::b>("b").Field<&Summer::total>(
      "total");
}

}  // namespace chimera::testing
