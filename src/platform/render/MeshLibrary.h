#pragma once
// The engine's store of built procedural meshes. Renderers with the same shape share one mesh,
// which saves memory and lets the graphics service draw them together in one call.

#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/MeshShape.h"

namespace chimera {

class MeshLibrary : public Service {
 public:
  explicit MeshLibrary(Engine&) {}

  /// The engine's library, added on first use.
  static MeshLibrary& Of(Engine& engine);
  /// The mesh of a shape that needs no nodes (every kind but Tube), built once and kept while
  /// anyone holds it. Null with the problem in error when the shape cannot be built.
  std::shared_ptr<const Mesh> Get(const MeshShape& shape, std::string& error);

 private:
  std::map<std::string, std::weak_ptr<const Mesh>> meshes_;
};

}  // namespace chimera
