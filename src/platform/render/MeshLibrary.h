#pragma once
// The engine's store of built procedural meshes. Renderers with the same shape share one mesh,
// which saves memory and lets the graphics service draw them together in one call. A mesh no
// one holds is kept until a second scene has loaded without asking for it, so a reload, or a
// scene between two of the same level, gets the meshes it had instead of building them again.

#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/MeshShape.h"

namespace chimera {

class MeshLibrary : public Service {
 public:
  /// Hooks into the end of the frame, where meshes no scene wants are let go.
  explicit MeshLibrary(Engine& engine);

  /// The engine's library, added on first use.
  static MeshLibrary& Of(Engine& engine);
  /// The mesh of a shape that needs no nodes (every kind but Tube), built once and kept while
  /// a scene wants it. Null with the problem in error when the shape cannot be built.
  std::shared_ptr<const Mesh> Get(const MeshShape& shape, std::string& error);

 private:
  struct Kept {
    std::shared_ptr<const Mesh> mesh;
    int asked;  // the engine's scene loads when it was last asked for
  };
  /// Once a frame that loaded a scene has drawn, lets go of the meshes nobody holds that neither
  /// this scene nor the one before asked for.
  void ForgetUnwanted();

  Engine& engine_;
  std::map<std::string, Kept> meshes_;
  int loadsSwept_ = 0;  // the engine's scene loads when meshes were last let go
};

}  // namespace chimera
