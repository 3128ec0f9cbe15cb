/*
 * Turns the parsed JSON of one content file into live objects, components or a data asset, in two
 * steps. The Create calls build the tree and queue the fields of components, overrides and assets
 * in pending_; ReadFields fills them afterwards, when the ids of the file are registered, so a
 * field may refer to an object further down. The queue points into the JSON document, which must
 * stay alive and unchanged until ReadFields is done. A faulty part is reported and left out while
 * its siblings are still built. Roots still listed in roots_ are destroyed with the builder.
 */
#include "platform/io/FileBuilder.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace chimera::io {

using Json = nlohmann::ordered_json;

namespace {

const std::vector<std::string_view> kComponentKeys{"type", "enabled"};
// An override is found by its component key, so "type" has no special meaning inside it, unlike in
// a component of the file.
const std::vector<std::string_view> kOverrideKeys{"enabled"};
const std::vector<std::string_view> kAssetKeys{"type"};

// What to call an object in messages before it exists.
std::string LabelOf(const Json& json) {
  if (!json.is_object()) return "?";
  auto name = json.find("name");
  if (name != json.end() && name->is_string()) return name->get<std::string>();
  auto prefab = json.find("prefab");
  if (prefab != json.end() && prefab->is_string()) {
    // The file's name without its extension, as a path's stem, without building a path.
    std::string_view file = prefab->get_ref<const std::string&>();
    // "prefabs/ui/Button.json" is cut to "Button.json" here and to "Button" below.
    if (const size_t slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    const size_t dot = file.rfind('.');
    // Only the last extension goes, so "a.b.json" gives "a.b". A leading dot belongs to the name:
    // ".hidden" stays whole.
    if (dot != std::string_view::npos && dot != 0 && file != "..") file = file.substr(0, dot);
    return std::string(file);
  }
  return kDefaultObjectName;
}

// Counts the object itself and everything below it: a root with two childless children gives 3.
size_t ObjectCount(const GameObject& object) {
  size_t count = 1;
  for (const Transform* child : object.transform().children()) count += ObjectCount(child->gameObject());
  return count;
}

// Counts levels, the object's own included: 1 without children, 3 with a grandchild as the
// deepest.
int Height(const GameObject& object) {
  int tallest = 0;
  for (const Transform* child : object.transform().children()) tallest = std::max(tallest, Height(child->gameObject()));
  return tallest + 1;
}

}  // namespace

// The problem list is shared and may already hold entries, so its length is noted before this file
// adds its own.
FileBuilder::FileBuilder(ContentSource& source, std::string path, ProblemList& problems)
    : source_(source),
      engine_(source.engine()),
      path_(std::move(path)),
      problems_(problems),
      problemsAtStart_(problems.count()),
      reader_(*this, problems, source.eulers()) {}

// The expectation stays a literal until it is worded: nearly every check of a load holds.
bool FileBuilder::Expect(bool condition, const FieldPlace& place, const char* expected, const Json& json) {
  if (!condition) problems_.Add(place, ExpectedMessage(expected, json));
  return condition;
}

// Roots destroyed since they were built are left out, so callers get live objects only.
std::vector<GameObject*> FileBuilder::Roots() const {
  std::vector<GameObject*> roots;
  for (const Ref<GameObject>& root : roots_) {
    if (GameObject* object = root.Get()) roots.push_back(object);
  }
  return roots;
}

// Roots() gives a separate list, so destroying an object cannot disturb the walk.
FileBuilder::~FileBuilder() {
  for (GameObject* root : Roots()) engine_.DestroyImmediate(*root);
}

// ---- documents ------------------------------------------------------------------------------

void FileBuilder::CreateScene(const Json& document) {
  Place file{path_, {}, {}};
  if (!Expect(document.is_object(), file, "a scene, {\"objects\": [...]}", document)) return;
  // An unknown key is reported but does not end the load, so the same run also finds the problems
  // in the objects.
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "objects") problems_.Add(file.At(it.key()), "a scene has only \"objects\"");
  }
  auto objects = document.find("objects");
  if (objects == document.end()) {
    problems_.Add(file, "a scene needs \"objects\"");
    return;
  }
  if (!Expect(objects->is_array(), file.At("objects"), "a list of objects", *objects)) return;
  // Roots are level 1, which makes level 64 the deepest that BuildObject accepts.
  for (const Json& object : *objects) BuildObject(object, nullptr, 1, file.AtObject(LabelOf(object)));
}

GameObject* FileBuilder::CreatePrefab(const Json& document) {
  Place file{path_, {}, {}};
  if (!Expect(document.is_object(), file, "a prefab, {\"root\": {...}}", document)) return nullptr;
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "root") problems_.Add(file.At(it.key()), "a prefab has only \"root\"");
  }
  auto root = document.find("root");
  if (root == document.end()) {
    problems_.Add(file, "a prefab needs \"root\"");
    return nullptr;
  }
  return BuildObject(*root, nullptr, 1, file.AtObject(LabelOf(*root)));
}

// The asset comes back with its name and path set but its fields unread. The queue keeps a plain
// pointer to it, so the caller must keep it alive until ReadFields has run.
std::unique_ptr<Asset> FileBuilder::CreateAsset(const Json& document) {
  Place file{path_, {}, {}};
  if (!Expect(document.is_object(), file, "a data asset, {\"type\": ...}", document)) return nullptr;
  auto typeName = document.find("type");
  if (typeName == document.end() || !typeName->is_string()) {
    problems_.Add(file.At("type"), "a data asset needs the name of its type");
    return nullptr;
  }
  const TypeInfo* type = TypeRegistry::Find(typeName->get<std::string>());
  if (!type || type->category != TypeCategory::Asset) {
    problems_.Add(file.At("type"), "unknown asset type \"" + typeName->get<std::string>() + "\"");
    return nullptr;
  }
  if (!type->create) {
    problems_.Add(file.At("type"), type->name + " is an abstract asset type");
    return nullptr;
  }
  std::unique_ptr<Asset> asset(static_cast<Asset*>(type->create()));
  // The name is the file's stem: "data/items/Sword.json" gives "Sword".
  asset->name = std::filesystem::path(path_).stem().string();
  asset->path = path_;
  pending_.push_back({asset.get(), type, &document, file.At(type->name), &kAssetKeys});
  return asset;
}

// To be called after a Create call, once the whole tree stands: references are looked up in ids_,
// which is filled during building.
void FileBuilder::ReadFields() {
  for (const PendingFields& fields : pending_) {
    source_.Pace();
    const bool read = reader_.ReadFields(*fields.type, static_cast<void*>(fields.target), *fields.json, fields.place,
                                         *fields.reserved);
    // The check judges the component as a whole, so it runs only when its fields were read; a bad
    // field does not bring a second message about its consequences.
    if (read && fields.type->category == TypeCategory::Component)
      CheckComponent(*static_cast<const Component*>(fields.target), *fields.type, fields.place);
  }
  pending_.clear();
  // Costs are worked out from component values, so they can be counted only after the fields are
  // in.
  CountCosts();
}

// Goes from the exact type up through its bases and stops at the first complaint, so a component
// gives at most one problem here.
void FileBuilder::CheckComponent(const Component& component, const TypeInfo& type, const Place& place) {
  for (const TypeInfo* t = &type; t; t = t->base) {
    if (!t->checkObject) continue;
    if (std::string problem = t->checkObject(component); !problem.empty()) {
      problems_.Add(place, problem);
      return;
    }
  }
}

// After the first refused cost the flag stays false: no further cost is counted for this
// component, the remaining ones or the remaining roots.
void FileBuilder::CountCosts() {
  for (GameObject* root : Roots()) {
    bool within = true;
    root->ForEachInHierarchy(true, [&](const GameObject& object) {
      for (const auto& component : object.components()) {
        for (const TypeInfo* t = &component->Type(); within && t; t = t->base) {
          if (t->cost) within = source_.CountCost(t->cost(*component), At(object).At(ComponentKey(object, *component)));
        }
      }
      return within;
    });
    if (!within) return;
  }
}

// ---- objects --------------------------------------------------------------------------------

GameObject* FileBuilder::BuildObject(const Json& json, Transform* parent, int depth, const Place& place) {
  source_.Pace();
  if (!Expect(json.is_object(), place, "an object", json)) return nullptr;
  // Checked before anything is created, which also bounds the recursion through BuildChildren.
  if (depth > kMaxObjectNesting) {
    problems_.Add(place, "objects nest deeper than " + std::to_string(kMaxObjectNesting) + " levels");
    return nullptr;
  }
  const auto prefab = json.find("prefab");
  const bool instance = prefab != json.end();
  // A plain object counts as one. An instance is counted in BuildInstance, where the size of its
  // prefab is known.
  if (!instance && !source_.CountObjects(1, place)) return nullptr;
  GameObject* object = instance ? BuildInstance(*prefab, json, parent, depth, place) : BuildPlain(json, parent, depth);
  // The children are built by now and have registered their ids first. If a parent and its child
  // both use "a", the child keeps it and the parent is reported.
  if (object) RegisterId(*object, json);
  return object;
}

// An object either hangs under a parent or is listed in roots_, so the destructor reaches each
// tree through its root.
void FileBuilder::Adopt(GameObject& object, Transform* parent) {
  if (parent)
    object.transform().SetParent(parent, false);
  else
    roots_.emplace_back(&object);
}

GameObject* FileBuilder::BuildPlain(const Json& json, Transform* parent, int depth) {
  // The default name stays when the file gives none.
  GameObject& object = engine_.CreateTemplateObject(kDefaultObjectName);
  Adopt(object, parent);
  // The name first, so that every message about this object names it.
  if (auto name = json.find("name"); name != json.end()) ApplyProperty(object, "name", *name, At(object));
  const Place here = At(object);
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (key == "id" || key == "components" || key == "children" || key == "name") continue;
    // False means an unknown key only. A known key with a bad value gives true, since its problem
    // has already been reported.
    if (!ApplyProperty(object, key, it.value(), here))
      problems_.Add(FieldPlace(here, key), "an object has no property \"" + key + "\"");
  }
  if (auto components = json.find("components"); components != json.end()) {
    const FieldPlace list(here, "components");
    if (Expect(components->is_array(), list, "a list of components", *components)) {
      for (size_t i = 0; i < components->size(); ++i)
        BuildComponent(object, (*components)[i], FieldPlace(list, i), here);
    }
  }
  BuildChildren(object, json, depth, here);
  return &object;
}

void FileBuilder::BuildComponent(GameObject& object, const Json& json, const FieldPlace& place, const Place& here) {
  if (!Expect(json.is_object(), place, "a component, {\"type\": ...}", json)) return;
  auto typeName = json.find("type");
  const FieldPlace typePlace(place, "type");
  if (typeName == json.end() || !typeName->is_string()) {
    problems_.Add(typePlace, "a component needs the name of its type");
    return;
  }
  const std::string& typeText = typeName->get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::Find(typeText);
  if (!type || type->category != TypeCategory::Component) {
    problems_.Add(typePlace, "unknown component type \"" + typeText + "\"");
    return;
  }
  // Null means that the type cannot be added this way; nothing is queued for it then.
  Component* component = object.AddComponent(*type);
  if (!component) {
    problems_.Add(typePlace,
                  type->name + " is not a component that data can add (abstract, or the node every object has)");
    return;
  }
  // The key is taken after adding, so a second Widget on the object is already worded as
  // "Widget#1".
  Place at = here.At(ComponentKey(object, *component));
  ReadEnabled(*component, json, at);
  pending_.push_back({component, type, &json, at, &kComponentKeys});
}

// Applied at once instead of waiting for the other fields. Without the key the component keeps its
// state, which for an override is the one from the prefab.
void FileBuilder::ReadEnabled(Component& component, const Json& json, const FieldPlace& place) {
  auto enabled = json.find("enabled");
  if (enabled == json.end()) return;
  bool value = true;
  if (reader_.Read(ValueTypeOf<bool>(), &value, *enabled, FieldPlace(place, "enabled"))) component.SetEnabled(value);
}

void FileBuilder::BuildChildren(GameObject& object, const Json& json, int depth, const Place& here) {
  auto children = json.find("children");
  if (children == json.end()) return;
  if (!Expect(children->is_array(), FieldPlace(here, "children"), "a list of objects", *children)) return;
  for (size_t i = 0; i < children->size(); ++i) {
    const Json& child = (*children)[i];
    // A child that could not be built has reported its own problem; the result is ignored so that
    // its siblings still follow.
    BuildObject(child, &object.transform(), depth + 1, here.Below(object, LabelOf(child)));
  }
}

// Copies the prefab, then applies the instance's own properties, then the overrides, and adds the
// file's children last. The overrides must precede the children because OverrideTarget relies on
// the copy still having the prefab's child order.
GameObject* FileBuilder::BuildInstance(const Json& prefab, const Json& json, Transform* parent, int depth,
                                       const Place& place) {
  const FieldPlace prefabPlace(place, "prefab");
  if (!Expect(prefab.is_string(), prefabPlace, "a prefab path", prefab)) return nullptr;
  std::string normalized;
  GameObject* original = source_.InstancedPrefab(prefab.get_ref<const std::string&>(), prefabPlace, normalized);
  if (!original) return nullptr;
  // The instance's root takes the current level, hence the minus one. At depth 60 a prefab of
  // height 5 reaches level 64 and passes; one of height 6 reaches 65 and is refused.
  if (depth - 1 + Height(*original) > kMaxObjectNesting) {
    problems_.Add(prefabPlace,
                  "objects nest deeper than " + std::to_string(kMaxObjectNesting) + " levels with " + normalized);
    return nullptr;
  }
  // Counted before the copy is made, so an instance over the limit is refused without building it.
  if (!source_.CountObjects(ObjectCount(*original), place)) return nullptr;
  GameObject& instance = engine_.InstantiateTemplate(*original, parent);
  // InstantiateTemplate was given the parent, so only an instance without one has to be listed
  // here.
  if (!parent) roots_.emplace_back(&instance);
  // The normalized path is kept, so different spellings of one file give the same source.
  instance.prefabSource = normalized;
  if (auto name = json.find("name"); name != json.end()) ApplyProperty(instance, "name", *name, At(instance));
  const Place here = At(instance);
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (key == "prefab" || key == "id" || key == "overrides" || key == "children" || key == "name") continue;
    if (!ApplyProperty(instance, key, it.value(), here))
      problems_.Add(FieldPlace(here, key), "a prefab instance has no property \"" + key + "\"");
  }
  if (auto overrides = json.find("overrides"); overrides != json.end()) {
    if (Expect(overrides->is_object(), FieldPlace(here, "overrides"), "an object of overrides by object path",
               *overrides)) {
      for (auto it = overrides->begin(); it != overrides->end(); ++it) {
        Place at = At(instance).At("overrides[\"" + it.key() + "\"]");
        // A path that leads nowhere is reported and skipped; the other overrides still apply.
        if (GameObject* target = OverrideTarget(instance, *original, it.key(), at))
          ApplyOverride(*target, it.value(), at);
      }
    }
  }
  // An override may have renamed the instance.
  BuildChildren(instance, json, depth, At(instance));
  return &instance;
}

// Looks the path up in the prefab, not in the copy: an earlier override may have renamed objects
// in the copy, while the file's paths use the prefab's names. An empty path means the instance
// itself.
GameObject* FileBuilder::OverrideTarget(GameObject& instance, const GameObject& prefab, const std::string& path,
                                        const Place& place) {
  if (path.empty()) return &instance;
  const Transform* inPrefab = prefab.transform().Find(path);
  if (!inPrefab) {
    problems_.Add(place, "the prefab " + instance.prefabSource + " has no object \"" + path + "\"");
    return nullptr;
  }
  // The copy has the prefab's shape, so the same child indices lead to the same object.
  std::vector<int> indices;
  // Collected from the target upwards and then followed backwards. If Body is child 0 and Arm its
  // child 2, "Body/Arm" collects 2, 0 and is walked down as 0, 2.
  for (const Transform* t = inPrefab; t != &prefab.transform(); t = t->parent())
    indices.push_back(t->GetSiblingIndex());
  Transform* node = &instance.transform();
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) node = node->GetChild(*it);
  return &node->gameObject();
}

void FileBuilder::ApplyOverride(GameObject& target, const Json& json, const Place& place) {
  if (!Expect(json.is_object(), place, "an object of properties and components", json)) return;
  Place here = At(target);
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (ApplyProperty(target, key, it.value(), here)) {
      // The object's path has changed with its name, so the following messages must use the new
      // one.
      if (key == "name") here = At(target);
      continue;
    }
    // Any other key names a component of the object: "Type", or "Type#1" for its second one.
    std::string typeName = key.substr(0, key.find('#'));
    // For "Widget#1" the name is "Widget"; a key without '#' is used whole.
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->category != TypeCategory::Component) {
      problems_.Add(here.At(key), "no property or component type \"" + typeName + "\"");
      continue;
    }
    Component* component = nullptr;
    for (const auto& c : target.components()) {
      // The whole key is compared, number included, so "Widget#1" cannot match the first Widget.
      if (ComponentKey(target, *c) == key) component = c.get();
    }
    if (!component) {
      problems_.Add(here.At(key), target.Path() + " has no component \"" + key + "\"");
      continue;
    }
    // Worded now: a later override may rename the object before its fields are read.
    Place at = here.At(key).Worded();
    ReadEnabled(*component, it.value(), at);
    pending_.push_back({component, type, &it.value(), std::move(at), &kOverrideKeys});
  }
}

// Returns false only for a key it does not know, which callers report or take as a component key.
// Each value is read into a local first, so a failed read leaves the object as it was.
bool FileBuilder::ApplyProperty(GameObject& object, const std::string& key, const Json& value, const Place& here) {
  const FieldPlace place(here, key);
  if (key == "name" || key == "tag") {
    std::string text;
    if (reader_.Read(ValueTypeOf<std::string>(), &text, value, place))
      (key == "name" ? object.name : object.tag) = text;
  } else if (key == "layer") {
    int layer = 0;
    if (reader_.Read(ValueTypeOf<int>(), &layer, value, place)) {
      // Both ends are allowed; 32 or -1 is reported and the layer stays as it was.
      if (layer >= 0 && layer <= 31)
        object.layer = layer;
      else
        problems_.Add(place, "a layer is a number from 0 to 31, got " + std::to_string(layer));
    }
  } else if (key == "active") {
    bool active = true;
    if (reader_.Read(ValueTypeOf<bool>(), &active, value, place)) object.SetActive(active);
  } else if (key == "position") {
    Vector3 position;
    if (reader_.Read(ValueTypeOf<Vector3>(), &position, value, place)) object.transform().SetLocalPosition(position);
  } else if (key == "rotation") {
    Quaternion rotation;
    if (reader_.Read(ValueTypeOf<Quaternion>(), &rotation, value, place)) object.transform().SetLocalRotation(rotation);
  } else if (key == "scale") {
    float uniform = 1;
    Vector3 scale;
    // A single number scales all axes alike: 2 gives {2, 2, 2}.
    if (value.is_number()) {
      if (reader_.Read(ValueTypeOf<float>(), &uniform, value, place))
        object.transform().SetLocalScale({uniform, uniform, uniform});
    } else if (!value.is_array()) {
      // Neither form fits, so the message names both; the vector reader would mention only its
      // own.
      problems_.Add(place, ExpectedMessage("a number or [x, y, z]", value));
    } else if (reader_.Read(ValueTypeOf<Vector3>(), &scale, value, place)) {
      object.transform().SetLocalScale(scale);
    }
  } else {
    return false;
  }
  return true;
}

// An id is optional. The object takes it only after all checks have passed, so after a problem its
// fileId is not set.
void FileBuilder::RegisterId(GameObject& object, const Json& json) {
  auto id = json.find("id");
  if (id == json.end()) return;
  const Place here = At(object);
  const FieldPlace place(here, "id");
  if (!Expect(id->is_string(), place, "a string", *id)) return;
  const std::string& text = id->get_ref<const std::string&>();
  if (!IsValidId(text)) {
    problems_.Add(place, "an id is not empty, holds no '/' and does not begin with '#': \"" + text + "\"");
    return;
  }
  // A duplicate does not replace the entry: references keep leading to the object that registered
  // the id first.
  auto [it, added] = ids_.emplace(text, &object);
  if (!added) {
    problems_.Add(place, "the id \"" + text + "\" is already used by " + it->second->Path());
    return;
  }
  object.fileId = text;
}

// Text starting with '#' names an object of this file, by id or by id and child path. Anything
// else, empty text included, goes to the source as an asset reference.
Object* FileBuilder::Find(const std::string& text, const FieldPlace& place) {
  if (text.empty() || text.front() != '#') return source_.ReferencedAsset(text, place);
  size_t slash = text.find('/');
  // In "#hero/Body/Arm" the slash is at 5, so the id is the 4 characters "hero" and the child path
  // below is "Body/Arm". Ids hold no '/', so the first slash always ends the id.
  std::string id = text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  auto it = ids_.find(id);
  if (it == ids_.end()) {
    problems_.Add(place, "\"" + text + "\": no object of this file has the id \"" + id + "\"");
    return nullptr;
  }
  if (slash == std::string::npos) return it->second;
  std::string childPath = text.substr(slash + 1);
  // The path is followed in the tree as built, so it meets names as overrides have left them.
  Transform* child = it->second->transform().Find(childPath);
  if (!child) {
    problems_.Add(place, "\"" + text + "\": " + it->second->Path() + " has no child path \"" + childPath + "\"");
    return nullptr;
  }
  return &child->gameObject();
}

}  // namespace chimera::io
