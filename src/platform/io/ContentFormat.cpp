/*
 * Small stateless helpers that name a component within its object, check ids and pick the class of
 * an operation's argument.
 */
#include "platform/io/ContentFormat.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace chimera::io {

std::string ComponentKey(const GameObject& object, const Component& component) {
  int index = 0;
  for (const auto& other : object.components()) {
    if (other.get() == &component) break;
    // Only the exact type counts, not a base or derived one; the third Light gets index 2 and the
    // key Light#2.
    if (&other->Type() == &component.Type()) ++index;
  }
  return index == 0 ? component.Type().name : component.Type().name + "#" + std::to_string(index);
}

bool IsValidId(const std::string& text) {
  return !text.empty() && text.front() != '#' && text.find('/') == std::string::npos;
}

const TypeInfo& ParameterTypeOf(const MethodInfo& method) {
  return method.parameterType ? *method.parameterType() : TypeOf<Object>();
}

}  // namespace chimera::io
