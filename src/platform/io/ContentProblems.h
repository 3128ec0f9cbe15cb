#pragma once
// Private to the file-format library: where a content problem is, and how it is worded.

#include <string>
#include <string_view>
#include <vector>

namespace chimera {
class GameObject;
}

namespace chimera::io {

/// A place in a content file: the file, the object path inside it and the field, each optional.
struct Place {
  /// The content path of the file; the text lives as long as the place (the file being read).
  std::string_view file;
  /// Names from the root down, joined by '/'; below node when there is one.
  std::string object;
  /// The field, with the parts of a value: "Widget.slots[1].holder".
  std::string field;
  /// The object whose path leads the object part, worded only when a problem is reported: every
  /// object and component of a load has a place, and nearly none is ever worded.
  const GameObject* node = nullptr;

  /// The same place, at a field (or a part of the current field: ".x", "[2]").
  Place At(const std::string& name) const;
  /// The same file, at another object.
  Place AtObject(const std::string& path) const { return {file, path, {}, nullptr}; }
  /// The same file, at a child of node that does not exist yet, named label.
  Place Below(const GameObject& parent, std::string label) const { return {file, std::move(label), {}, &parent}; }
  /// The object part in words.
  std::string ObjectText() const;
  /// The same place with its object part worded now, to be kept while names may still change.
  Place Worded() const { return {file, ObjectText(), field, nullptr}; }
};

/// A place below a Place, worded only when a problem is reported there: reading a value passes
/// one down for each field, list element and part it reads, and nearly all of them are never
/// worded. It refers to its outer place and to its name, so it lives only as long as the read
/// of its value: a parameter, never kept.
class FieldPlace {
 public:
  /// The place itself.
  FieldPlace(const Place& place) : place_(&place) {}  // implicit: a Place is the outermost of them
  /// A place at a field, or at a part of the current field (".x", "[2]"), as Place::At.
  FieldPlace(const Place& outer, std::string_view name) : place_(&outer), name_(name), hasPart_(true) {}
  FieldPlace(const FieldPlace& outer, std::string_view name) : outer_(&outer), name_(name), hasPart_(true) {}
  /// A place at an element of a list: "[index]".
  FieldPlace(const Place& outer, size_t index) : place_(&outer), index_(index), hasPart_(true), isIndex_(true) {}
  FieldPlace(const FieldPlace& outer, size_t index) : outer_(&outer), index_(index), hasPart_(true), isIndex_(true) {}

  /// The place in words, as the Place::At steps that lead to it would give it.
  Place Worded() const;

 private:
  const Place* place_ = nullptr;       // the outer place when it is a Place
  const FieldPlace* outer_ = nullptr;  // otherwise
  std::string_view name_;
  size_t index_ = 0;
  bool hasPart_ = false;
  bool isIndex_ = false;
};

/// Collects problems worded "file: object path: field: what is wrong".
class ProblemList {
 public:
  /// Appends to out.
  explicit ProblemList(std::vector<std::string>& out) : out_(out) {}
  /// Adds one problem at a place.
  void Add(const Place& place, const std::string& what);
  /// Adds one problem at a place below a Place.
  void Add(const FieldPlace& place, const std::string& what) { Add(place.Worded(), what); }
  /// How many problems there are so far, to tell whether a step added any.
  size_t count() const { return out_.size(); }
  /// The lines themselves, for loads that report into the same list.
  std::vector<std::string>& lines() { return out_; }

 private:
  std::vector<std::string>& out_;
};

}  // namespace chimera::io
