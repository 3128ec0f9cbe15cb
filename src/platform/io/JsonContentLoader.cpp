/*
 * Turns content files into engine objects and makes each load all-or-nothing. An outermost
 * BuildScene or LoadAsset opens a Session, and a FileBuilder then creates the objects and reads
 * their fields, asking Source for the other files they name. Source sends those through the
 * engine, so LoadAsset is entered again with the session open and goes straight to LoadFile,
 * sharing its lists, limits and failure flag. Finish closes the session and either records the
 * prefabs and has the engine adopt and wake the assets, or drops them all.
 */
#include "platform/io/JsonContentLoader.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/CoreTypes.h"
#include "platform/io/ContentPath.h"
#include "platform/io/EulerMemory.h"
#include "platform/io/FileBuilder.h"
#include "platform/io/JsonDocument.h"

namespace chimera {

using Json = nlohmann::ordered_json;

// The scene files read, each kept with its text: a scene is built again on every reload (Play
// again), and its file, the largest there is, need not be parsed again while it is unchanged.
struct JsonContentLoader::KeptScenes {
  // Keyed by normalized path. BuildScene holds a reference to an entry while it builds, which a
  // std::map keeps valid when other entries are added.
  std::map<std::string, io::KeptDocument> byPath;
};

// What one outermost load has loaded so far. Nothing of it is kept until that load succeeds.
struct JsonContentLoader::Session {
  // Serves both the check for prefabs that contain themselves and the limit on how deep files may
  // nest.
  std::vector<std::string> loading;                                    // files being built, outermost first
  // Holds a file's object just while its fields are read. The pointers own nothing, so an entry
  // has to go before its object can be destroyed.
  std::map<std::string, Object*> inProgress;                           // their objects, for references back into them
  std::vector<std::pair<std::string, std::unique_ptr<Asset>>> assets;  // sound, adopted at the end
  std::vector<std::pair<std::string, Ref<GameObject>>> prefabs;        // sound prefab templates
  std::set<std::string> failed;                                        // files already reported
  size_t objectsBuilt = 0;
  ContentCost built;
  // Set by a LoadFile that fails. It makes Finish refuse the load even when the file that named
  // the failed one has no problem of its own.
  bool broken = false;
};

// Each file being built gets its own, with that file's problem list; what has to be shared between
// files is in the loader's session.
class JsonContentLoader::Source final : public io::ContentSource {
 public:
  Source(JsonContentLoader& loader, Engine& engine, io::ProblemList& problems)
      : loader_(loader), engine_(engine), problems_(problems) {}

  Engine& engine() override { return engine_; }
  io::EulerMemory& eulers() override { return *loader_.eulers_; }

  Object* ReferencedAsset(const std::string& text, const io::FieldPlace& place) override {
    // Most references name, in its written form, an asset loaded before: it was found then.
    if (Object* loaded = engine_.FindLoadedAsset(text)) return loaded;
    // One loaded earlier in this load joins that cache only when the whole load succeeds.
    for (auto& [path, asset] : loader_.session_->assets) {
      // Compares the text as written. Another spelling of the same path falls through to Locate,
      // and LoadFile searches again with the normalized form.
      if (path == text) return asset.get();
    }
    std::string path;
    return Locate(text, place, path) ? Load(path, place) : nullptr;
  }

  GameObject* InstancedPrefab(const std::string& text, const io::FieldPlace& place, std::string& path) override {
    // As with references: most instances name, in its written form, a prefab loaded before, and
    // a prefab that has finished loading is none of the files being built.
    if (auto* loaded = dynamic_cast<GameObject*>(engine_.FindLoadedAsset(text))) {
      // The text matched a cached path exactly, so it already is the written form the caller wants
      // back.
      path = text;
      return loaded;
    }
    if (!Locate(text, place, path)) return nullptr;
    const std::vector<std::string>& loading = loader_.session_->loading;
    auto first = std::find(loading.begin(), loading.end(), path);
    // With a, b and c loading and c instantiating b, the message reads "b contains itself (b -> c
    // -> b)". This has to come before Load, which could return b's root from inProgress with its
    // fields still half read.
    if (first != loading.end()) {
      std::string chain;
      for (auto it = first; it != loading.end(); ++it) chain += *it + " -> ";
      problems_.Add(place, path + " contains itself (" + chain + path + ")");
      return nullptr;
    }
    Object* loaded = Load(path, place);
    auto* root = dynamic_cast<GameObject*>(loaded);
    if (loaded && !root) problems_.Add(place, path + " is a data asset, not a prefab");
    return root;
  }

  void Pace() override { engine_.PaceBuild(); }

  bool CountCost(const ContentCost& cost, const io::Place& place) override {
    ContentCost& built = loader_.session_->built;
    const bool within = built.vertices <= io::kMaxVerticesPerLoad && built.triangles <= io::kMaxTrianglesPerLoad;
    // The totals stay over the limit once they pass it, so later calls end here and the problem is
    // reported once. Reaching a limit exactly is still allowed.
    if (!within) return false;
    built.vertices += cost.vertices;
    built.triangles += cost.triangles;
    if (built.vertices <= io::kMaxVerticesPerLoad && built.triangles <= io::kMaxTrianglesPerLoad) return true;
    problems_.Add(place, "the load's generated meshes hold more than " + std::to_string(io::kMaxVerticesPerLoad) +
                             " vertices or " + std::to_string(io::kMaxTrianglesPerLoad) + " triangles here");
    return false;
  }

  bool CountObjects(size_t count, const io::Place& place) override {
    Session& session = *loader_.session_;
    if (session.objectsBuilt > io::kMaxObjectsPerLoad) return false;
    // Added even when it goes over the limit, which is what keeps later calls silent.
    session.objectsBuilt += count;
    if (session.objectsBuilt <= io::kMaxObjectsPerLoad) return true;
    problems_.Add(place, "the load builds more than " + std::to_string(io::kMaxObjectsPerLoad) +
                             " objects (prefab instances counted with all their objects)");
    return false;
  }

 private:
  // Leaves the normalized path in path. The file name found is dropped, as the look-up just proves
  // that the file exists.
  bool Locate(const std::string& text, const io::FieldPlace& place, std::string& path) {
    std::string error;
    std::string file;
    if (NormalizeContentPath(text, path, error) && loader_.files_.Locate(path, file, error)) return true;
    problems_.Add(place, error);
    return false;
  }

  Object* Load(const std::string& path, const io::FieldPlace& place) {
    Session& session = *loader_.session_;
    // The object may still have unread fields; that is enough for a reference, and it lets files
    // refer to each other in a circle.
    if (auto it = session.inProgress.find(path); it != session.inProgress.end()) return it->second;
    if (session.loading.size() >= static_cast<size_t>(io::kMaxObjectNesting)) {
      problems_.Add(place, "files nest deeper than " + std::to_string(io::kMaxObjectNesting) + " levels at " + path);
      return nullptr;
    }
    // Through the engine, which caches what loads.
    return engine_.LoadAsset(path, &problems_.lines());
  }

  JsonContentLoader& loader_;
  Engine& engine_;
  io::ProblemList& problems_;
};

JsonContentLoader::JsonContentLoader(std::string assetsRoot)
    : assetsRoot_(std::move(assetsRoot)),
      files_(assetsRoot_),
      keptScenes_(std::make_unique<KeptScenes>()),
      eulers_(std::make_unique<io::EulerMemory>()) {
  RegisterCoreTypes();
}

// Defined here because KeptScenes, Session and EulerMemory are incomplete types in the header, and
// unique_ptr needs them complete to delete them.
JsonContentLoader::~JsonContentLoader() = default;

// An empty function makes the JSON read run without pauses. The other one refers to engine, so it
// must not outlive it.
std::function<void()> JsonContentLoader::Pace(Engine& engine) {
  if (!engine.buildingAhead()) return {};
  return [&engine] { engine.PaceBuild(); };
}

std::string JsonContentLoader::PrefabPath(const GameObject& root) const {
  for (const auto& [prefab, path] : prefabPaths_) {
    if (prefab.Get() == &root) return path;
  }
  return {};
}

GameObject* JsonContentLoader::FindPrefab(const std::string& path) const {
  for (const auto& [prefab, prefabPath] : prefabPaths_) {
    // Entries stay in the list after their template is gone, so a dead one is passed over in
    // favour of a later one with the same path. The path must be in normalized form.
    if (prefabPath == path && prefab) return prefab.Get();
  }
  return nullptr;
}

bool JsonContentLoader::BuildScene(Engine& engine, const std::string& path, std::vector<GameObject*>& roots,
                                   std::vector<std::string>& problems) {
  io::ProblemList list(problems);
  io::Place file{path, {}, {}};
  // Only the frame can ask while a build ahead waits for its next slice; the build goes first.
  if (session_ && engine.buildingAhead()) engine.FinishPreparedScene();
  if (session_) {
    list.Add(file, "a scene cannot be built while another file loads");
    return false;
  }
  if (engine.contentLoader() != this) {
    list.Add(file, "the loader is not the engine's content loader");
    return false;
  }
  session_ = std::make_unique<Session>();
  bool built = false;
  try {
    std::string normalized;
    std::string error;
    if (!NormalizeContentPath(path, normalized, error)) {
      list.Add(file, error);
    } else if (io::KeptDocument& kept = keptScenes_->byPath[normalized];
               ReadJsonDocument(files_, normalized, kept, list, Pace(engine))) {
      session_->loading.push_back(normalized);
      Source source(*this, engine, list);
      io::FileBuilder builder(source, normalized, list);
      // The builder keeps pointers into this document until ReadFields is done, so the kept entry
      // must not change in between.
      builder.CreateScene(kept.document);
      builder.ReadFields();
      if (builder.sound() && !session_->broken) {
        // Roots must be taken before Keep, which clears the builder's list. Without Keep, the
        // builder's destructor destroys the objects.
        roots = builder.Roots();
        builder.Keep();
        built = true;
      }
    }
  } catch (const std::exception& e) {
    list.Add(file, std::string("cannot be loaded: ") + e.what());
  }
  return Finish(engine, built);
}

Object* JsonContentLoader::LoadAsset(Engine& engine, const std::string& path, std::vector<std::string>& problems) {
  bool outermost = !session_;
  // A nested load returns a provisional result and catches nothing: an exception travels on
  // towards the outermost call, which then fails the whole load.
  if (!outermost) return LoadFile(engine, path, problems);
  if (engine.contentLoader() != this) {
    problems.push_back(path + ": the loader is not the engine's content loader");
    return nullptr;
  }
  session_ = std::make_unique<Session>();
  Object* loaded = nullptr;
  try {
    loaded = LoadFile(engine, path, problems);
  } catch (const std::exception& e) {
    problems.push_back(path + ": cannot be loaded: " + e.what());
    loaded = nullptr;
  }
  // When Finish refuses, the object has been destroyed or is about to be, so the pointer must not
  // get out.
  return Finish(engine, loaded != nullptr) ? loaded : nullptr;
}

Object* JsonContentLoader::LoadFile(Engine& engine, const std::string& path, std::vector<std::string>& problems) {
  io::ProblemList list(problems);
  Session& session = *session_;
  std::string normalized;
  std::string error;
  if (!NormalizeContentPath(path, normalized, error)) {
    list.Add({path, {}, {}}, error);
    session.broken = true;
    return nullptr;
  }
  if (Object* loaded = engine.FindLoadedAsset(normalized)) return loaded;
  if (auto it = session.inProgress.find(normalized); it != session.inProgress.end()) return it->second;
  for (auto& [assetPath, asset] : session.assets) {
    if (assetPath == normalized) return asset.get();
  }
  auto fail = [&]() -> Object* {
    session.failed.insert(normalized);
    session.broken = true;
    return nullptr;
  };
  // Fails again without repeating the report. The file asking may then look sound to its own
  // builder, and broken is what still sinks the load.
  if (session.failed.count(normalized)) return fail();

  Json document;
  if (!ReadJsonDocument(files_, normalized, document, list, Pace(engine))) return fail();
  session.loading.push_back(normalized);
  // Takes the file off the list on each way out, exceptions included. Being declared before the
  // builder, it runs after the builder's destructor.
  struct Pop {
    std::vector<std::string>& loading;
    ~Pop() { loading.pop_back(); }
  } pop{session.loading};

  Source source(*this, engine, list);
  io::FileBuilder builder(source, normalized, list);
  io::Place file{normalized, {}, {}};
  // The keys decide the kind of file, and "root" is tested first: a file with both "root" and
  // "type" is a prefab.
  if (document.is_object() && document.contains("root")) {
    GameObject* root = builder.CreatePrefab(document);
    // Entered between the two phases, so that a data asset named by this prefab's fields can refer
    // back to the prefab. ReadFields runs even without a root, to report what else is wrong.
    if (root) session.inProgress[normalized] = root;
    builder.ReadFields();
    session.inProgress.erase(normalized);
    if (!root || !builder.sound()) return fail();
    // From here the session answers for the template, and Finish destroys it if the load fails
    // later.
    builder.Keep();
    session.prefabs.emplace_back(normalized, root);
    return root;
  }
  if (document.is_object() && document.contains("type")) {
    std::unique_ptr<Asset> asset = builder.CreateAsset(document);
    if (asset) session.inProgress[normalized] = asset.get();
    builder.ReadFields();
    session.inProgress.erase(normalized);
    if (!asset || !builder.sound()) return fail();
    // Taken before the move below empties asset.
    Asset* loaded = asset.get();
    session.assets.emplace_back(normalized, std::move(asset));
    return loaded;
  }
  if (document.is_object() && document.contains("objects"))
    list.Add(file, "is a scene, not a prefab or a data asset");
  else
    list.Add(file, "is neither a prefab ({\"root\": ...}) nor a data asset ({\"type\": ...})");
  return fail();
}

bool JsonContentLoader::Finish(Engine& engine, bool succeeded) {
  // Clears session_ before anything else, so an OnLoaded that loads another file starts a load of
  // its own instead of joining this finished one. On failure the unadopted assets are freed with
  // this local.
  std::unique_ptr<Session> session = std::move(session_);
  if (!succeeded || session->broken) {
    for (auto& [path, root] : session->prefabs) {
      if (GameObject* object = root.Get()) engine.DestroyImmediate(*object);
    }
    return false;
  }
  for (auto& [path, root] : session->prefabs) prefabPaths_.emplace_back(root, path);
  // Assets were listed as each one finished, so one named by another is adopted and woken before
  // it; of two that name each other, the one begun last comes first.
  std::vector<Asset*> adopted;
  for (auto& [path, asset] : session->assets)
    adopted.push_back(static_cast<Asset*>(&engine.AdoptAsset(path, std::move(asset))));
  // Every asset of the load is in the cache before any of them wakes, so they may look each other up.
  for (Asset* asset : adopted) asset->OnLoaded(engine);
  return true;
}

}  // namespace chimera
