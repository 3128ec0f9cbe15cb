/*
 * Turns live object trees back into scene or prefab text, writing property and field values only
 * where they differ from the defaults or from the instanced prefab. FileWriter first surveys the
 * trees to learn how each object can be named, then emits the document twice: the first run finds
 * the objects that need an id, the second produces the result. Prefab instances are compared with
 * the templates held by the JsonContentLoader, so their prefabs must be loaded there. SceneWriter
 * hands out text only if no problem was added on the way.
 */
#include "platform/io/SceneWriter.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/io/ContentFormat.h"
#include "platform/io/EulerMemory.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/JsonText.h"
#include "platform/io/ValueReader.h"
#include "platform/io/ValueWriter.h"

namespace chimera {

using Json = nlohmann::ordered_json;
using io::Place;

namespace {

// The const is cast away only to form field addresses; the fields are just read here.
void* FieldsOf(const Object& object) { return static_cast<void*>(const_cast<Object*>(&object)); }

// Each byte that is not a letter, digit, underscore or hyphen becomes a hyphen, so Red Door gives
// Red-Door. Different names can end up the same; GenerateIds tells them apart. The cast is needed
// because isalnum is undefined for negative values.
std::string IdFromName(const std::string& name) {
  std::string id;
  for (char c : name) id += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '-';
  return id.empty() ? "object" : id;
}

// Writes one file. References are named in two passes: the first finds the objects that are
// referred to but have no id yet, the second writes with the ids they are given.
class FileWriter {
 public:
  FileWriter(const JsonContentLoader& loader, const io::EulerMemory* eulers, std::string file,
             std::vector<std::string>& problems)
      : loader_(loader),
        eulers_(eulers),
        file_(std::move(file)),
        realProblems_(problems),
        scratchProblems_(scratch_),
        problems_(&realProblems_) {}

  // All roots are surveyed before anything is emitted, since an object may refer to one under a
  // later root. The first run reports to the scratch list, as the second meets the same problems
  // again and would double them. Survey runs once and so reports to realProblems_ directly.
  Json Document(const std::vector<const GameObject*>& roots, bool prefab) {
    for (const GameObject* root : roots) Survey(*root);
    problems_ = &scratchProblems_;
    Emit(roots, prefab);
    GenerateIds();
    problems_ = &realProblems_;
    return Emit(roots, prefab);
  }

 private:
  // How an object of the file is named: from an object that is written with an id (itself, or
  // the prefab instance it lies in) along child names.
  struct Naming {
    const GameObject* anchor;
    // Child names below the anchor joined with slashes; empty for the anchor itself.
    std::string path;
    // False if Find leads from the anchor along path to another object, as when siblings share a
    // name.
    bool reachable;
    // The place in the survey, which makes generated ids independent of pointer values.
    size_t order;
  };

  Place At(const GameObject& object) const { return {file_, object.Path(), {}}; }
  const io::EulerMemory* eulers() const { return eulers_; }

  // ---- the shape of the file ----------------------------------------------------------------

  static bool SameShape(const GameObject& object, const GameObject& prefab, bool root) {
    // Components and children are matched by position, which is what lets Pair and AddOverrides
    // index both trees with the same i.
    const auto& mine = object.components();
    const auto& theirs = prefab.components();
    if (mine.size() != theirs.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i) {
      if (&mine[i]->Type() != &theirs[i]->Type()) return false;
    }
    int children = prefab.transform().childCount();
    // Only the root may have more children than the prefab, because a file can add its own after
    // the prefab's. For a prefab root with two children, an instance with three passes and one
    // with a single child does not.
    if (root ? object.transform().childCount() < children : object.transform().childCount() != children) return false;
    for (int i = 0; i < children; ++i) {
      if (!SameShape(object.transform().GetChild(i)->gameObject(), prefab.transform().GetChild(i)->gameObject(), false))
        return false;
    }
    return true;
  }

  // Gives object and all below it a Naming and decides how each is written. A plain object is its
  // own anchor; an instance is the anchor for the objects that came with its prefab. If the prefab
  // is missing or no longer matches, that is reported and the object is surveyed as a plain one,
  // so that problems further down are still found.
  void Survey(const GameObject& object) {
    // An id the file could not read back, or one taken already, is dropped (and made anew if needed).
    if (io::IsValidId(object.fileId) && usedIds_.insert(object.fileId).second) ids_[&object] = object.fileId;
    const GameObject* prefab = nullptr;
    if (!object.prefabSource.empty()) {
      prefab = loader_.FindPrefab(object.prefabSource);
      if (!prefab) {
        realProblems_.Add(At(object).At("prefab"), "the prefab " + object.prefabSource + " is not loaded");
      } else if (!SameShape(object, *prefab, true)) {
        realProblems_.Add(At(object).At("prefab"),
                          "its components or children no longer match the prefab " + object.prefabSource);
        prefab = nullptr;
      }
    }
    if (!prefab) {
      naming_[&object] = {&object, {}, true, naming_.size()};
      for (const Transform* child : object.transform().children()) Survey(child->gameObject());
      return;
    }
    // An entry here makes WriteObject treat the object as an instance, so only a prefab that
    // passed SameShape may be entered.
    instances_[&object] = prefab;
    Cover(object, object, {}, prefab->transform().childCount());
    // Children past the prefab's own were added by the file and are its objects again.
    for (int i = prefab->transform().childCount(); i < object.transform().childCount(); ++i)
      Survey(object.transform().GetChild(i)->gameObject());
  }

  // Names the objects an instance got from its prefab, which have no entry of their own in the
  // file, by their path: a Hand under an Arm becomes Arm/Hand. The children count keeps the walk
  // at the instance to the prefab's own; further down the counts are known to match, so all
  // children are taken.
  void Cover(const GameObject& anchor, const GameObject& object, const std::string& path, int children) {
    bool reachable = path.empty() || anchor.transform().Find(path) == &object.transform();
    naming_[&object] = {&anchor, path, reachable, naming_.size()};
    for (int i = 0; i < children; ++i) {
      const GameObject& child = object.transform().GetChild(i)->gameObject();
      Cover(anchor, child, path.empty() ? child.name : path + "/" + child.name, child.transform().childCount());
    }
  }

  // needIds_ is ordered by pointer, which differs between runs of the program, so it is sorted by
  // survey order first. Two objects named Door, with no such id in use, become Door and Door-2.
  void GenerateIds() {
    std::vector<const GameObject*> needed(needIds_.begin(), needIds_.end());
    std::sort(needed.begin(), needed.end(),
              [&](const GameObject* a, const GameObject* b) { return naming_[a].order < naming_[b].order; });
    for (const GameObject* object : needed) {
      std::string base = IdFromName(object->name);
      std::string id = base;
      for (int n = 2; usedIds_.count(id); ++n) id = base + "-" + std::to_string(n);
      usedIds_.insert(id);
      ids_[object] = id;
    }
  }

  // ---- references ---------------------------------------------------------------------------

  Json Name(const Object* target, const TypeInfo& referenced, const Place& place) {
    // The forms are tried in turn: null, an asset's path, #id or #id/child/path for an object of
    // this file, and last the file of a prefab whose template root is meant.
    if (!target) return nullptr;
    if (auto* asset = dynamic_cast<const Asset*>(target)) {
      // The empty path is still returned, but the reported problem keeps the text from being
      // handed out.
      if (asset->path.empty()) problems_->Add(place, "refers to the asset " + asset->name + ", which has no file");
      return asset->path;
    }
    auto* component = dynamic_cast<const Component*>(target);
    // A file names game objects, so a component is written as the object it sits on.
    const GameObject* object = component ? &component->gameObject() : dynamic_cast<const GameObject*>(target);
    if (!object) {
      problems_->Add(place, "refers to a " + target->Type().name + ", which no file can name");
      return nullptr;
    }
    std::string error;
    // Checks what the bare object converts to for the referenced type. If that is not the target
    // itself, the written name would mean another object.
    if (io::ConvertReference(*const_cast<GameObject*>(object), referenced, error) != target) {
      if (&referenced == &TypeOf<Object>()) {
        problems_->Add(place, "refers to a " + target->Type().name + " of " + object->Path() +
                                  ", but a reference to any object names whole objects");
      } else {
        problems_->Add(place, "refers to a " + target->Type().name + " of " + object->Path() +
                                  " that is not the first " + referenced.name + " there, so the file cannot name it");
      }
      return nullptr;
    }
    auto naming = naming_.find(object);
    if (naming != naming_.end()) {
      if (!naming->second.reachable) {
        problems_->Add(place,
                       "refers to " + object->Path() + ", which a child path cannot reach: a sibling has its name");
        return nullptr;
      }
      // In the first run the id may still be empty; that text is thrown away with the run.
      std::string text = "#" + IdOf(*naming->second.anchor);
      return naming->second.path.empty() ? text : text + "/" + naming->second.path;
    }
    std::string prefab = loader_.PrefabPath(*object);
    if (!prefab.empty()) return prefab;
    problems_->Add(place, "refers to " + object->Path() + ", which is neither in this file nor the root of a prefab");
    return nullptr;
  }

  std::string IdOf(const GameObject& anchor) {
    auto id = ids_.find(&anchor);
    if (id != ids_.end()) return id->second;
    // Noted for GenerateIds, which runs between the two passes. The second pass asks for the same
    // anchors and finds their ids.
    needIds_.insert(&anchor);
    return {};
  }

  // A form for comparing values only: a reference becomes its target's handle, after the map.
  io::ValueWriter Tokens(const std::map<const Object*, const Object*>* map) {
    // Its output is never written to the file, so its problems go to the scratch list. The map is
    // held by pointer and must outlive the writer.
    return io::ValueWriter(
        [map](const Object* target, const TypeInfo&, const Place&) -> Json {
          // A prefab's reference to one of its own parts is turned into the instance's
          // counterpart. It then equals the instance's reference to that part, and the field does
          // not count as changed.
          if (map) {
            auto it = map->find(target);
            if (it != map->end()) target = it->second;
          }
          if (!target) return nullptr;
          return "@" + std::to_string(target->HandleIndex()) + ":" + std::to_string(target->HandleGeneration());
        },
        scratchProblems_, eulers());
  }

  io::ValueWriter Real() {
    return io::ValueWriter([this](const Object* target, const TypeInfo& referenced,
                                  const Place& place) { return Name(target, referenced, place); },
                           *problems_, eulers());
  }

  // ---- objects ------------------------------------------------------------------------------

  Json Emit(const std::vector<const GameObject*>& roots, bool prefab) {
    Json document = Json::object();
    // A prefab has a single root, and front needs roots not to be empty; WritePrefab passes
    // exactly one.
    if (prefab) {
      document["root"] = WriteObject(*roots.front());
      return document;
    }
    Json objects = Json::array();
    for (const GameObject* root : roots) objects.push_back(WriteObject(*root));
    document["objects"] = std::move(objects);
    return document;
  }

  Json WriteObject(const GameObject& object) {
    auto instance = instances_.find(&object);
    return instance == instances_.end() ? WritePlain(object) : WriteInstance(object, *instance->second);
  }

  Json Properties(const GameObject& object, io::ProblemList& problems) {
    // None of the values written here is a reference, so the writer gets no function to name one.
    io::ValueWriter writer(nullptr, problems, eulers());
    Place place = At(object);
    const Transform& node = object.transform();
    Json properties = Json::object();
    properties["name"] = object.name;
    properties["tag"] = object.tag;
    properties["layer"] = object.layer;
    properties["active"] = object.activeSelf();
    properties["position"] = writer.Write(ValueTypeOf<Vector3>(), &node.localPosition(), place.At("position"));
    properties["rotation"] = writer.Write(ValueTypeOf<Quaternion>(), &node.localRotation(), place.At("rotation"));
    const Vector3& scale = node.localScale();
    // A uniform scale is written as one number, the form the default has too: (2, 2, 2) becomes 2,
    // while (1, 2, 1) is written as a vector.
    bool uniform = scale.x == scale.y && scale.y == scale.z;
    properties["scale"] = uniform ? writer.Write(ValueTypeOf<float>(), &scale.x, place.At("scale"))
                                  : writer.Write(ValueTypeOf<Vector3>(), &scale, place.At("scale"));
    return properties;
  }

  // Must hold each key that Properties sets, because AddChanged looks them up with at(), which
  // throws for a missing one.
  static const Json& DefaultProperties() {
    static const Json defaults = [] {
      Json properties = Json::object();
      properties["name"] = io::kDefaultObjectName;
      properties["tag"] = "Untagged";
      properties["layer"] = 0;
      properties["active"] = true;
      properties["position"] = Json::array({0.0, 0.0, 0.0});
      properties["rotation"] = Json::array({0.0, 0.0, 0.0});
      properties["scale"] = 1.0;
      return properties;
    }();
    return defaults;
  }

  // Goes through the keys of mine, so the written properties keep the order in which Properties
  // sets them. Values are compared exactly, without tolerance.
  static void AddChanged(Json& out, const Json& mine, const Json& base) {
    for (auto it = mine.begin(); it != mine.end(); ++it) {
      if (it.value() != base.at(it.key())) out[it.key()] = it.value();
    }
  }

  // The fields of value that differ from base, compared in the two forms and written for real.
  void AddChangedFields(Json& out, const Component& value, const Component& base, const Place& place,
                        const std::map<const Object*, const Object*>* baseMap) {
    io::ValueWriter valueForm = Tokens(nullptr);
    io::ValueWriter baseForm = Tokens(baseMap);
    io::ValueWriter real = Real();
    value.Type().ForEachField([&](const FieldInfo& field) {
      const ValueType& type = *field.type();
      const void* mine = field.address(FieldsOf(value));
      // Comparing the JSON forms spares the field types a comparison of their own. An unchanged
      // field returns here and never reaches the real writer, so a reference inherited from the
      // prefab or left at its default neither asks for an id nor raises a naming problem.
      if (valueForm.Write(type, mine, place) == baseForm.Write(type, field.address(FieldsOf(base)), place)) return;
      out[field.name] = real.Write(type, mine, place.At(field.name));
    });
  }

  // Keeps one new component per type as the source of default field values. The category is tested
  // before creating, because the result is cast to Component. A type that cannot be created gives
  // null, which WritePlain reports.
  const Component* Fresh(const TypeInfo& type) {
    auto& fresh = fresh_[&type];
    if (!fresh && type.create && type.category == TypeCategory::Component) fresh.reset(type.create());
    return static_cast<const Component*>(fresh.get());
  }

  Json WritePlain(const GameObject& object) {
    Json json = Json::object();
    if (auto id = ids_.find(&object); id != ids_.end()) json["id"] = id->second;
    AddChanged(json, Properties(object, *problems_), DefaultProperties());
    Json components = Json::array();
    for (const auto& component : object.components()) {
      const TypeInfo& type = component->Type();
      Place place = At(object).At(io::ComponentKey(object, *component));
      const Component* fresh = Fresh(type);
      if (!fresh) {
        problems_->Add(place, "a " + type.name +
                                  " cannot be written: its type is not registered as a component that can be created");
        // The component is left out of a document that the problem above already keeps from being
        // handed out.
        continue;
      }
      Json written = Json::object();
      // Written even if no field differs, since the list itself says which components the object
      // has.
      written["type"] = type.name;
      if (!component->enabled()) written["enabled"] = false;
      AddChangedFields(written, *component, *fresh, place, nullptr);
      components.push_back(std::move(written));
    }
    if (!components.empty()) json["components"] = std::move(components);
    Json children = Json::array();
    for (const Transform* child : object.transform().children()) children.push_back(WriteObject(child->gameObject()));
    if (!children.empty()) json["children"] = std::move(children);
    return json;
  }

  // Maps each object, transform and component of the prefab to the one at the same position in the
  // instance. The loops run over the prefab's sizes, so children added by the file stay out; the
  // instance must have passed SameShape for the indices to hold.
  static void Pair(const GameObject& prefab, const GameObject& instance, std::map<const Object*, const Object*>& map) {
    map[&prefab] = &instance;
    map[&prefab.transform()] = &instance.transform();
    for (size_t i = 0; i < prefab.components().size(); ++i)
      map[prefab.components()[i].get()] = instance.components()[i].get();
    for (int i = 0; i < prefab.transform().childCount(); ++i) {
      Pair(prefab.transform().GetChild(i)->gameObject(), instance.transform().GetChild(i)->gameObject(), map);
    }
  }

  // Walks prefab and instance in step and stores the differences under the object's path in the
  // prefab, with the empty path for the root's components. Objects without a difference get no
  // entry.
  void AddOverrides(Json& overrides, const GameObject& prefabRoot, const GameObject& prefab, const GameObject& instance,
                    const std::string& path, const std::map<const Object*, const Object*>& map) {
    Json entry = Json::object();
    // The root's own properties are written on the instance itself.
    if (&prefab != &prefabRoot)
      AddChanged(entry, Properties(instance, *problems_), Properties(prefab, scratchProblems_));
    for (size_t i = 0; i < instance.components().size(); ++i) {
      const Component& mine = *instance.components()[i];
      const Component& theirs = *prefab.components()[i];
      std::string key = io::ComponentKey(instance, mine);
      Json fields = Json::object();
      if (mine.enabled() != theirs.enabled()) fields["enabled"] = mine.enabled();
      AddChangedFields(fields, mine, theirs, At(instance).At(key), &map);
      if (!fields.empty()) entry[key] = std::move(fields);
    }
    if (!entry.empty()) {
      // The path matters only once there is something to store under it, so siblings with the same
      // name are accepted as long as the one Find misses is unchanged.
      if (!path.empty() && prefabRoot.transform().Find(path) != &prefab.transform()) {
        problems_->Add(At(instance),
                       "cannot be overridden by path \"" + path + "\": a sibling in the prefab has its name");
      }
      overrides[path] = std::move(entry);
    }
    for (int i = 0; i < prefab.transform().childCount(); ++i) {
      const GameObject& child = prefab.transform().GetChild(i)->gameObject();
      // The path is made of the prefab's names, not the instance's: a child renamed in the
      // instance keeps its old path, and the new name is stored there as an override.
      AddOverrides(overrides, prefabRoot, child, instance.transform().GetChild(i)->gameObject(),
                   path.empty() ? child.name : path + "/" + child.name, map);
    }
  }

  Json WriteInstance(const GameObject& instance, const GameObject& prefab) {
    Json json = Json::object();
    json["prefab"] = instance.prefabSource;
    if (auto id = ids_.find(&instance); id != ids_.end()) json["id"] = id->second;
    AddChanged(json, Properties(instance, *problems_), Properties(prefab, scratchProblems_));
    std::map<const Object*, const Object*> map;
    // The map must be complete before AddOverrides starts, because a field may refer to an object
    // that comes later in the tree.
    Pair(prefab, instance, map);
    Json overrides = Json::object();
    AddOverrides(overrides, prefab, prefab, instance, {}, map);
    if (!overrides.empty()) json["overrides"] = std::move(overrides);
    Json children = Json::array();
    // The prefab's own children are covered by the overrides; those after them were added by the
    // file and are written out, just as Survey treated them.
    for (int i = prefab.transform().childCount(); i < instance.transform().childCount(); ++i) {
      children.push_back(WriteObject(instance.transform().GetChild(i)->gameObject()));
    }
    if (!children.empty()) json["children"] = std::move(children);
    return json;
  }

  const JsonContentLoader& loader_;
  const io::EulerMemory* eulers_;
  std::string file_;
  io::ProblemList realProblems_;
  // Declared before scratchProblems_, which is constructed on it.
  std::vector<std::string> scratch_;
  io::ProblemList scratchProblems_;
  // Where the current run reports: scratchProblems_ in the first, realProblems_ in the second.
  io::ProblemList* problems_;
  std::map<const GameObject*, Naming> naming_;
  std::map<const GameObject*, const GameObject*> instances_;
  // Ids taken over from fileId or generated; an object missing here is written without one.
  std::map<const GameObject*, std::string> ids_;
  std::set<std::string> usedIds_;
  std::set<const GameObject*> needIds_;
  std::map<const TypeInfo*, std::unique_ptr<Object>> fresh_;
};

}  // namespace

bool SceneWriter::WriteScene(const std::string& file, const std::vector<GameObject*>& roots, std::string& text,
                             std::vector<std::string>& problems) const {
  return Write(file, std::vector<const GameObject*>(roots.begin(), roots.end()), false, text, problems);
}

bool SceneWriter::WritePrefab(const std::string& file, const GameObject& root, std::string& text,
                              std::vector<std::string>& problems) const {
  return Write(file, {&root}, true, text, problems);
}

bool SceneWriter::Write(const std::string& file, const std::vector<const GameObject*>& roots, bool prefab,
                        std::string& text, std::vector<std::string>& problems) const {
  // Earlier lines in problems do not count against this write, only new ones. If there are any,
  // text keeps what it held.
  size_t before = problems.size();
  FileWriter writer(loader_, loader_.eulers_.get(), file, problems);
  Json document = writer.Document(roots, prefab);
  if (problems.size() != before) return false;
  text = io::CanonicalText(document);
  return true;
}

}  // namespace chimera
