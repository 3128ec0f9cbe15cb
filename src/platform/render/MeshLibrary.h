#pragma once
// The engine's store of built procedural meshes. Renderers with the same shape share one mesh,
// which saves memory and lets the graphics service draw them together in one call. A mesh is
// kept through a scene load, so the next scene's renderers of the same shape (a reload's, all of
// them) get the mesh and its GPU copy that are already there rather than building and uploading
// them again.

#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/MeshShape.h"

namespace chimera {

class MeshLibrary : public Service {
 public:
  /// Hooks into the end of the frame, where meshes no scene holds are let go.
  explicit MeshLibrary(Engine& engine);

  /// The engine's library, added on first use.
  static MeshLibrary& Of(Engine& engine);
  /// The mesh of a shape that needs no nodes (every kind but Tube), built once and kept while
  /// anyone holds it. Null with the problem in error when the shape cannot be built.
  std::shared_ptr<const Mesh> Get(const MeshShape& shape, std::string& error);

 private:
  /// Once a frame that loaded a scene has drawn, lets go of the meshes nobody took again.
  void ForgetUnheld();

  Engine& engine_;
  std::map<std::string, std::shared_ptr<const Mesh>> meshes_;
  int loadsSwept_ = 0;  // the engine's scene loads when meshes were last let go
};

}  // namespace chimera
