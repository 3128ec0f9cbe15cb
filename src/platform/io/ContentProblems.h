#pragma once
// Private to the file-format library: where a content problem is, and how it is worded.

#include <string>
#include <vector>

namespace chimera::io {

/// A place in a content file: the file, the object path inside it and the field, each optional.
struct Place {
  /// The content path of the file.
  std::string file;
  /// Names from the root down, joined by '/'.
  std::string object;
  /// The field, with the parts of a value: "Widget.slots[1].holder".
  std::string field;

  /// The same place, at a field (or a part of the current field: ".x", "[2]").
  Place At(const std::string& name) const;
  /// The same file, at another object.
  Place AtObject(const std::string& path) const { return {file, path, {}}; }
};

/// Collects problems worded "file: object path: field: what is wrong".
class ProblemList {
 public:
  /// Appends to out.
  explicit ProblemList(std::vector<std::string>& out) : out_(out) {}
  /// Adds one problem at a place.
  void Add(const Place& place, const std::string& what);
  /// How many problems there are so far, to tell whether a step added any.
  size_t count() const { return out_.size(); }
  /// The lines themselves, for loads that report into the same list.
  std::vector<std::string>& lines() { return out_; }

 private:
  std::vector<std::string>& out_;
};

}  // namespace chimera::io
