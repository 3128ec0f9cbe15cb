/*
 * Defines the Watcher's update and registers the inspector tests' types, so that scene files,
 * field edits and commands can reach them by name.
 */
#include "InspectorTestTypes.h"

#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {

void Watcher::Update() {
  ++updates;
  // The list belongs to the test and must outlive its use here; without one only the count goes
  // up.
  if (seen) seen->push_back(gameObject().engine().Get<Input>().frame());
}

void RegisterTestTypes() {
  ReflectEnum<Sign>("Sign", {{"Plus", Sign::Plus}, {"Minus", Sign::Minus}});
  Reflect<Badge>("Badge").Field<&Badge::text>("text").Field<&Badge::weight>("weight");
  Reflect<Tally>("Tally")
      .Base<Component>()
      .Field<&Tally::a>("a")
      .Field<&Tally::b>("b")
      .Field<&Tally::steps>("steps")
      .Field<&Tally::badge>("badge")
      .Field<&Tally::sign>("sign")
      .Field<&Tally::total>("total")
      .Field<&Tally::label>("label");
  // SwitchOn is registered twice, as a plain method and as a command with its own label, so tests
  // can tell the two apart. SwitchOff is a command only.
  Reflect<Lamp>("Lamp")
      .Base<Component>()
      .Field<&Lamp::lit>("lit")
      .Method<&Lamp::SwitchOn>("SwitchOn")
      .Method<&Lamp::Dim>("Dim")
      .Command<&Lamp::SwitchOn>("SWITCH ON")
      .Command<&Lamp::SwitchOff>("SWITCH OFF");
  // It has no fields to offer, but a scene file can name its type only once it is registered.
  Reflect<Watcher>("Watcher").Base<Component>();
  Reflect<BlinkingLamp>("BlinkingLamp").Base<Lamp>().Command<&BlinkingLamp::Blink>("Blink");
}

}  // namespace chimera::testing
