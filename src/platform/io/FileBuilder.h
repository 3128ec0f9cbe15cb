#pragma once
// Private to the file-format library: builds the objects of one scene, prefab or data-asset
// file in two phases. The first creates every object and component (as templates that do not
// run); the second reads the fields, when every object a reference may name exists.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Engine.h"
#include "platform/io/ContentFormat.h"
#include "platform/io/ContentProblems.h"
#include "platform/io/ValueReader.h"

namespace chimera::io {

/// What building a file needs from the loader: the other files it names.
class ContentSource {
 public:
  virtual ~ContentSource() = default;
  /// The engine the objects are built in.
  virtual Engine& engine() = 0;
  /// Where the rotations read are noted.
  virtual EulerMemory& eulers() = 0;
  /// The asset or prefab root an asset path names, loaded if need be; null with the problem
  /// reported at place.
  virtual Object* ReferencedAsset(const std::string& path, const FieldPlace& place) = 0;
  /// The template root of a prefab to instantiate and its path in written form; null with the
  /// problem reported (a prefab that contains itself, too).
  virtual GameObject* InstancedPrefab(const std::string& path, const FieldPlace& place, std::string& normalized) = 0;
  /// Counts objects the load is about to build; false once that passes kMaxObjectsPerLoad,
  /// reported at place the first time.
  virtual bool CountObjects(size_t count, const Place& place) = 0;
  /// Adds what a component will build to the load's count; false once that passes the load's
  /// limits (kMaxVerticesPerLoad, kMaxTrianglesPerLoad), reported at place the first time.
  virtual bool CountCost(const ContentCost& cost, const Place& place) = 0;
  /// Called between the steps of the build, where a build ahead may stop until the next frame.
  virtual void Pace() = 0;
};

/// Builds one file; see the top of this header.
class FileBuilder final : public ReferenceFinder {
 public:
  /// Reports into problems; the objects it makes are templates of source's engine.
  FileBuilder(ContentSource& source, std::string path, ProblemList& problems);
  /// Destroys what was built unless it was kept.
  ~FileBuilder() override;
  FileBuilder(const FileBuilder&) = delete;
  FileBuilder& operator=(const FileBuilder&) = delete;

  /// First phase of a scene, {"objects": [...]}.
  void CreateScene(const nlohmann::ordered_json& document);
  /// First phase of a prefab, {"root": {...}}: its template root, or null.
  GameObject* CreatePrefab(const nlohmann::ordered_json& document);
  /// First phase of a data asset, {"type": ..., fields}: the asset named after the file, or null.
  std::unique_ptr<Asset> CreateAsset(const nlohmann::ordered_json& document);
  /// Second phase: reads every field, resolving references and binding event entries, then asks
  /// each component read what its type checks once it is read, and counts what it will build.
  void ReadFields();
  /// No problem was reported since the build began (by this file or a file it named).
  bool sound() const { return problems_.count() == problemsAtStart_; }
  /// The root objects created, in file order.
  std::vector<GameObject*> Roots() const;
  /// Hands the objects built over to the caller.
  void Keep() { roots_.clear(); }

  /// "#id" and "#id/Child" name objects of this file; anything else is an asset path.
  Object* Find(const std::string& text, const FieldPlace& place) override;

 private:
  struct PendingFields {
    Object* target;
    const TypeInfo* type;
    const nlohmann::ordered_json* json;
    Place place;
    const std::vector<std::string_view>* reserved;
  };

  Place At(const GameObject& object) const { return {path_, {}, {}, &object}; }
  bool Expect(bool condition, const FieldPlace& place, const char* expected, const nlohmann::ordered_json& json);
  GameObject* BuildObject(const nlohmann::ordered_json& json, Transform* parent, int depth, const Place& place);
  GameObject* BuildPlain(const nlohmann::ordered_json& json, Transform* parent, int depth);
  /// prefab is the instance's "prefab" value.
  GameObject* BuildInstance(const nlohmann::ordered_json& prefab, const nlohmann::ordered_json& json, Transform* parent,
                            int depth, const Place& place);
  void BuildComponent(GameObject& object, const nlohmann::ordered_json& json, const FieldPlace& place,
                      const Place& here);
  void BuildChildren(GameObject& object, const nlohmann::ordered_json& json, int depth, const Place& here);
  void ApplyOverride(GameObject& target, const nlohmann::ordered_json& json, const Place& place);
  GameObject* OverrideTarget(GameObject& instance, const GameObject& prefab, const std::string& path,
                             const Place& place);
  /// Applies name, tag, layer, active, position, rotation or scale; false if key is none of them.
  /// here is the object's place as it is named now.
  bool ApplyProperty(GameObject& object, const std::string& key, const nlohmann::ordered_json& value,
                     const Place& here);
  void ReadEnabled(Component& component, const nlohmann::ordered_json& json, const FieldPlace& place);
  void RegisterId(GameObject& object, const nlohmann::ordered_json& json);
  /// What the component's type and its bases find wrong with it now that its fields are read.
  void CheckComponent(const Component& component, const TypeInfo& type, const Place& place);
  /// Counts what every component of the objects built will build.
  void CountCosts();
  void Adopt(GameObject& object, Transform* parent);

  ContentSource& source_;
  Engine& engine_;
  std::string path_;
  ProblemList& problems_;
  size_t problemsAtStart_;
  ValueReader reader_;
  std::vector<Ref<GameObject>> roots_;
  std::map<std::string, GameObject*> ids_;
  std::vector<PendingFields> pending_;
};

}  // namespace chimera::io
