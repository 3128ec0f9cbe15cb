#include "platform/io/ContentProblems.h"

namespace chimera::io {

Place Place::At(const std::string& name) const {
  Place place = *this;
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

void ProblemList::Add(const Place& place, const std::string& what) {
  std::string line;
  for (const std::string* part : {&place.file, &place.object, &place.field}) {
    if (part->empty()) continue;
    line += *part;
    line += ": ";
  }
  out_.push_back(line + what);
}

}  // namespace chimera::io
