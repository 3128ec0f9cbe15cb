/*
 * Words the place of a content problem and appends it to the caller's list as one line. A
 * FieldPlace chain unwinds to its outermost Place first, then each step adds its part through At
 * on the way back.
 */
#include "platform/io/ContentProblems.h"

#include "platform/core/GameObject.h"

namespace chimera::io {

Place Place::At(const std::string& name) const {
  Place place = *this;
  // Parts starting with a bracket or dot attach directly: "slots" at "[1]" gives "slots[1]", then
  // "holder" gives "slots[1].holder".
  if (place.field.empty() || name.empty())
    place.field += name;
  else if (name.front() == '[' || name.front() == '.')
    place.field += name;
  else
    place.field += "." + name;
  return place;
}

Place FieldPlace::Worded() const {
  Place outer = place_ ? *place_ : outer_->Worded();
  if (!hasPart_) return outer;
  return isIndex_ ? outer.At("[" + std::to_string(index_) + "]") : outer.At(std::string(name_));
}

std::string Place::ObjectText() const {
  if (!node) return object;
  return object.empty() ? node->Path() : node->Path() + "/" + object;
}

void ProblemList::Add(const Place& place, const std::string& what) {
  std::string line;
  const std::string object = place.ObjectText();
  for (std::string_view part : {place.file, std::string_view(object), std::string_view(place.field)}) {
    if (part.empty()) continue;
    line += part;
    line += ": ";
  }
  out_.push_back(line + what);
}

}  // namespace chimera::io
