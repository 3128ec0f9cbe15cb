#include "platform/render/MeshLibrary.h"

#include <cstring>

namespace chimera {

namespace {

template <class T>
void Append(std::string& key, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

// Every value a node-free shape is built from, bit for bit.
std::string KeyOf(const MeshShape& shape) {
  std::string key;
  Append(key, shape.kind);
  Append(key, shape.size);
  Append(key, shape.radius);
  Append(key, shape.height);
  Append(key, shape.segments);
  Append(key, shape.rings);
  Append(key, shape.offset);
  Append(key, shape.rotation);
  return key;
}

}  // namespace

MeshLibrary::MeshLibrary(Engine& engine) : engine_(engine), loadsSwept_(engine.sceneLoads()) {
  engine.AddHook(
      FramePhase::Cleanup, [this] { ForgetUnwanted(); }, this);
}

MeshLibrary& MeshLibrary::Of(Engine& engine) {
  if (MeshLibrary* library = engine.FindService<MeshLibrary>()) return *library;
  return engine.EmplaceService<MeshLibrary>();
}

std::shared_ptr<const Mesh> MeshLibrary::Get(const MeshShape& shape, std::string& error) {
  std::string key = KeyOf(shape);
  if (auto found = meshes_.find(key); found != meshes_.end()) {
    found->second.asked = engine_.sceneLoads();
    return found->second.mesh;
  }
  auto mesh = std::make_shared<Mesh>();
  error = BuildShapeMesh(shape, {}, *mesh);
  if (!error.empty()) return nullptr;
  meshes_.emplace(std::move(key), Kept{mesh, engine_.sceneLoads()});
  return mesh;
}

void MeshLibrary::ForgetUnwanted() {
  // The old scene is gone by the end of the frame that loads the next one. Much of a level is
  // made as it is played, so the new scene has not asked for all it will want yet; what the
  // scene before asked for waits for one more load.
  if (engine_.sceneLoads() == loadsSwept_) return;
  loadsSwept_ = engine_.sceneLoads();
  std::erase_if(meshes_, [&](const auto& entry) {
    return entry.second.mesh.use_count() == 1 && entry.second.asked < loadsSwept_ - 1;
  });
}

}  // namespace chimera
