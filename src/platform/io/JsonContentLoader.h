#pragma once
// Scene, prefab and data-asset files in JSON (comments allowed) under one assets folder.
//
//   scene       {"objects": [<object>, ...]}
//   prefab      {"root": <object>}                 loaded as template objects that never run
//   data asset  {"type": "<asset type>", "<field>": <value>, ...}
//
// A file is loaded in two phases: every object and component is created, then fields are read,
// references resolved and event entries bound and checked. Only a file that is sound with every
// prefab and asset it names is handed back; otherwise all it built is destroyed and every
// problem found is reported as "file: object path: field: what is wrong". Prefabs and assets
// first loaded for a file that fails are dropped with it, so a failed load leaves nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/io/ContentPath.h"

namespace chimera {

namespace io {
class EulerMemory;
}  // namespace io

/// The engine's content loader over one assets folder.
class JsonContentLoader final : public ContentLoader {
 public:
  /// Reads content under assetsRoot. It must be the engine's content loader, through which the
  /// files a file names are loaded and cached.
  explicit JsonContentLoader(std::string assetsRoot);
  /// Prefabs and assets stay with the engine that adopted them.
  ~JsonContentLoader() override;

  /// Builds a scene file's objects as templates; on failure nothing it loaded is left behind.
  bool BuildScene(Engine& engine, const std::string& path, std::vector<GameObject*>& roots,
                  std::vector<std::string>& problems) override;
  /// Loads a data asset (adopted by the engine, then woken with OnLoaded) or a prefab's template root.
  Object* LoadAsset(Engine& engine, const std::string& path, std::vector<std::string>& problems) override;

  /// The folder the content is read from.
  const std::string& assetsRoot() const { return assetsRoot_; }
  /// The prefab file a template root was loaded from, or empty if it is none.
  std::string PrefabPath(const GameObject& root) const;
  /// The template root of a prefab file this loader has loaded, or null.
  GameObject* FindPrefab(const std::string& path) const;

 private:
  friend class SceneWriter;  // writes rotations as the angles they were read from
  struct Session;
  struct KeptScenes;
  class Source;

  Object* LoadFile(Engine& engine, const std::string& path, std::vector<std::string>& problems);
  bool Finish(Engine& engine, bool succeeded);
  /// What a read paces itself with: nothing, unless the build is one ahead.
  static std::function<void()> Pace(Engine& engine);

  std::string assetsRoot_;
  ContentFiles files_;  // every file look-up of every load
  std::unique_ptr<KeptScenes> keptScenes_;
  std::unique_ptr<Session> session_;  // while a file is being loaded
  std::vector<std::pair<Ref<GameObject>, std::string>> prefabPaths_;
  std::unique_ptr<io::EulerMemory> eulers_;
};

}  // namespace chimera
