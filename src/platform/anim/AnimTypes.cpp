/*
 * Describes the animation data to the reflection system, pairing a text name with each listed
 * member, enum value and method. It works upward from keys and curves to clips, then from
 * parameters, states and transitions to the controller, and ends with the Animator component that
 * refers to one. The names are strings apart from the C++ identifiers, so renaming a member in
 * code leaves its registered name unchanged until the string is edited too.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"

namespace chimera {

// Repeated calls return at once, so several callers may ask for these types without registering
// them twice.
void RegisterAnimTypes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations rather than after, so a call made while they are running returns
  // as well.
  done = true;

  Reflect<Vector3Key>("Vector3Key").Field<&Vector3Key::time>("time").Field<&Vector3Key::value>("value");
  Reflect<BoneCurve>("BoneCurve")
      .Field<&BoneCurve::path>("path")
      .Field<&BoneCurve::position>("position")
      .Field<&BoneCurve::rotation>("rotation")
      .Field<&BoneCurve::scale>("scale");
  // Each text is tied to its enumerator by name, so reordering the enumerators does not alter
  // which text means which.
  ReflectEnum<AnimationEventArgument>("AnimationEventArgument", {{"None", AnimationEventArgument::None},
                                                                 {"Float", AnimationEventArgument::Float},
                                                                 {"Int", AnimationEventArgument::Int},
                                                                 {"String", AnimationEventArgument::String}});
  // The float, int and string values are all registered side by side, whichever of them argument
  // selects.
  Reflect<AnimationEvent>("AnimationEvent")
      .Field<&AnimationEvent::time>("time")
      .Field<&AnimationEvent::operation>("operation")
      .Field<&AnimationEvent::argument>("argument")
      .Field<&AnimationEvent::floatValue>("floatValue")
      .Field<&AnimationEvent::intValue>("intValue")
      .Field<&AnimationEvent::stringValue>("stringValue");
  // The clip, like the controller further down, is registered with Asset as its base; the keys,
  // curves and events it is built from are registered without one.
  Reflect<AnimationClip>("AnimationClip")
      .Base<Asset>()
      .Field<&AnimationClip::length>("length")
      .Field<&AnimationClip::loop>("loop")
      .Field<&AnimationClip::curves>("curves")
      .Field<&AnimationClip::events>("events");

  ReflectEnum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                               {"Int", AnimatorParameterType::Int},
                                                               {"Bool", AnimatorParameterType::Bool},
                                                               {"Trigger", AnimatorParameterType::Trigger}});
  Reflect<AnimatorParameter>("AnimatorParameter")
      .Field<&AnimatorParameter::name>("name")
      .Field<&AnimatorParameter::type>("type")
      .Field<&AnimatorParameter::defaultFloat>("defaultFloat")
      .Field<&AnimatorParameter::defaultInt>("defaultInt")
      .Field<&AnimatorParameter::defaultBool>("defaultBool");
  Reflect<AnimatorState>("AnimatorState")
      .Field<&AnimatorState::name>("name")
      .Field<&AnimatorState::clip>("clip")
      .Field<&AnimatorState::speed>("speed");
  ReflectEnum<AnimatorConditionMode>("AnimatorConditionMode", {{"If", AnimatorConditionMode::If},
                                                               {"IfNot", AnimatorConditionMode::IfNot},
                                                               {"Greater", AnimatorConditionMode::Greater},
                                                               {"Less", AnimatorConditionMode::Less},
                                                               {"Equals", AnimatorConditionMode::Equals},
                                                               {"NotEqual", AnimatorConditionMode::NotEqual}});
  Reflect<AnimatorCondition>("AnimatorCondition")
      .Field<&AnimatorCondition::parameter>("parameter")
      .Field<&AnimatorCondition::mode>("mode")
      .Field<&AnimatorCondition::threshold>("threshold");
  Reflect<AnimatorTransition>("AnimatorTransition")
      .Field<&AnimatorTransition::from>("from")
      .Field<&AnimatorTransition::fromAnyState>("fromAnyState")
      .Field<&AnimatorTransition::to>("to")
      .Field<&AnimatorTransition::conditions>("conditions")
      .Field<&AnimatorTransition::hasExitTime>("hasExitTime")
      .Field<&AnimatorTransition::exitTime>("exitTime")
      .Field<&AnimatorTransition::duration>("duration");
  Reflect<AnimatorController>("AnimatorController")
      .Base<Asset>()
      .Field<&AnimatorController::parameters>("parameters")
      .Field<&AnimatorController::states>("states")
      .Field<&AnimatorController::defaultState>("defaultState")
      .Field<&AnimatorController::transitions>("transitions");

  // Controller is the one field listed, so other state of an Animator is not described here. The
  // three methods are registered under text names, which lets them be found by name.
  Reflect<Animator>("Animator")
      .Base<Component>()
      .Field<&Animator::controller>("controller")
      .Method<&Animator::SetTrigger>("SetTrigger")
      .Method<&Animator::ResetTrigger>("ResetTrigger")
      .Method<&Animator::Rebind>("Rebind");
}

}  // namespace chimera
