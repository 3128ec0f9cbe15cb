#pragma once
// Data assets: objects filled in data files, loaded once, shared by reference and outliving
// scenes. An asset's name is its file's base name.

#include <string>

#include "platform/core/Object.h"

namespace chimera {

class Engine;

class Asset : public Object {
 public:
  /// The file's base name.
  std::string name;
  /// The path relative to the assets folder, as references write it.
  std::string path;

  std::string DisplayName() const override { return name; }
  /// Runs once, when the asset is first loaded.
  virtual void OnLoaded(Engine& engine) {}
};

}  // namespace chimera
