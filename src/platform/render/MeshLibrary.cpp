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

MeshLibrary& MeshLibrary::Of(Engine& engine) {
  if (MeshLibrary* library = engine.FindService<MeshLibrary>()) return *library;
  return engine.EmplaceService<MeshLibrary>();
}

std::shared_ptr<const Mesh> MeshLibrary::Get(const MeshShape& shape, std::string& error) {
  std::string key = KeyOf(shape);
  auto found = meshes_.find(key);
  if (found != meshes_.end()) {
    if (std::shared_ptr<const Mesh> mesh = found->second.lock()) return mesh;
  }
  auto mesh = std::make_shared<Mesh>();
  error = BuildShapeMesh(shape, {}, *mesh);
  if (!error.empty()) return nullptr;
  // Forget meshes nobody holds any more before remembering a new one.
  std::erase_if(meshes_, [](const auto& entry) { return entry.second.expired(); });
  meshes_[key] = mesh;
  return mesh;
}

}  // namespace chimera
