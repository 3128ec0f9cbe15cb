/*
 * Applies each edit to the live object, then remembers it under a key that can be found again in a
 * freshly built copy of the scene: a path of names and ordinals, a component index and a field
 * path. SaveScene builds that copy from the file, looks up each edit's target with Find, changes
 * it through Apply, runs the derivations and writes the result. The copy is destroyed afterwards,
 * and the running scene is not touched by saving. An edit lands only where the file's hierarchy
 * has the same names in the same sibling order.
 */
#include "platform/inspector/SceneEditor.h"

#include "platform/io/BakeContent.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/SceneWriter.h"

namespace chimera {

namespace {

// Counts the siblings of the same name that come before the object: among Crate, Lamp, Crate the
// last gets 1 and Lamp gets 0. The result is -1 if the object is not in the list, which Find can
// never match because it counts from 0.
int OrdinalAmong(const std::vector<const GameObject*>& siblings, const GameObject& object) {
  int ordinal = 0;
  for (const GameObject* sibling : siblings) {
    if (sibling == &object) return ordinal;
    if (sibling->name == object.name) ++ordinal;
  }
  return -1;
}

std::vector<const GameObject*> ChildrenOf(const Transform& node) {
  std::vector<const GameObject*> children;
  for (const Transform* child : node.children()) children.push_back(&child->gameObject());
  return children;
}

}  // namespace

bool SceneEditor::SetField(Component& component, std::string_view path, const EditValue& value, std::string& error) {
  FieldSlot slot;
  if (!FindFieldSlot(component, path, slot, error)) return false;
  if (!WriteSlot(slot, value, error)) return false;
  component.OnValidate();
  Edit edit;
  edit.kind = Edit::Kind::Field;
  edit.place = PlaceOf(component.gameObject());
  edit.componentIndex = component.gameObject().ComponentIndex(component);
  edit.fieldPath = std::string(path);
  // The value as it was asked for is kept, not what OnValidate made of it; saving runs the
  // derivation again on the file's object.
  edit.value = value;
  Remember(std::move(edit));
  return true;
}

void SceneEditor::SetActive(GameObject& object, bool active) {
  object.SetActive(active);
  Edit edit;
  edit.kind = Edit::Kind::Active;
  edit.place = PlaceOf(object);
  edit.on = active;
  Remember(std::move(edit));
}

void SceneEditor::SetEnabled(Component& component, bool enabled) {
  component.SetEnabled(enabled);
  Edit edit;
  edit.kind = Edit::Kind::Enabled;
  edit.place = PlaceOf(component.gameObject());
  edit.componentIndex = component.gameObject().ComponentIndex(component);
  edit.on = enabled;
  Remember(std::move(edit));
}

void SceneEditor::SetLocalPose(Transform& node, const Vector3& position, const Vector3& eulerDegrees,
                               const Vector3& scale) {
  node.SetLocalPosition(position);
  node.SetLocalEulerAngles(eulerDegrees);
  node.SetLocalScale(scale);
  Edit edit;
  edit.kind = Edit::Kind::Pose;
  edit.place = PlaceOf(node.gameObject());
  edit.position = position;
  edit.euler = eulerDegrees;
  edit.scale = scale;
  Remember(std::move(edit));
}

bool SceneEditor::RunCommand(Component& component, std::string_view command) {
  for (const MethodInfo* method : component.Type().DebugCommands()) {
    if (method->name == command) {
      method->invoke(component, Argument::None());
      return true;
    }
  }
  return false;
}

void SceneEditor::Remember(Edit edit) {
  // The scene file is part of the key, so objects at the same place in two scenes keep separate
  // edits.
  edit.sceneFile = ActiveSceneFile();
  // A later edit of the same thing replaces the earlier one.
  std::erase_if(edits_, [&](const Edit& old) {
    // The kind is compared as well, so a pose and an active switch on one object both stay.
    // Setting a field to 3 and then to 5 leaves one edit holding 5, at the end of the list, which
    // is also the order in which saving applies them.
    if (old.kind != edit.kind || old.sceneFile != edit.sceneFile || old.componentIndex != edit.componentIndex ||
        old.fieldPath != edit.fieldPath || old.place.size() != edit.place.size())
      return false;
    for (size_t i = 0; i < old.place.size(); ++i) {
      if (old.place[i].name != edit.place[i].name || old.place[i].ordinal != edit.place[i].ordinal) return false;
    }
    return true;
  });
  edits_.push_back(std::move(edit));
}

// Empty when the active index is outside the scene list; SaveScene takes that as having nothing to
// save to.
std::string SceneEditor::ActiveSceneFile() const {
  const int index = engine_.activeSceneIndex();
  if (index < 0 || static_cast<size_t>(index) >= engine_.sceneList.size()) return {};
  return engine_.sceneList[static_cast<size_t>(index)];
}

// Walks from the object up to its root and inserts each step at the front, so the path reads from
// the root down. A root has no parent to list its siblings, so its ordinal is counted among the
// engine's roots.
std::vector<SceneEditor::Step> SceneEditor::PlaceOf(const GameObject& object) const {
  std::vector<Step> place;
  for (const GameObject* at = &object; at;) {
    const Transform* parent = at->transform().parent();
    std::vector<const GameObject*> siblings;
    if (parent) {
      siblings = ChildrenOf(*parent);
    } else {
      for (const GameObject* root : engine_.Roots()) siblings.push_back(root);
    }
    place.insert(place.begin(), Step{at->name, OrdinalAmong(siblings, *at)});
    at = parent ? &parent->gameObject() : nullptr;
  }
  return place;
}

// Follows the path one level at a time, with the children of each match as the candidates for the
// next step. For the step Crate with ordinal 1, the first Crate is passed over and the second
// taken. An empty path, or a step without a match, gives null.
GameObject* SceneEditor::Find(const std::vector<GameObject*>& roots, const std::vector<Step>& place) {
  std::vector<const GameObject*> candidates(roots.begin(), roots.end());
  GameObject* found = nullptr;
  for (const Step& step : place) {
    found = nullptr;
    int ordinal = 0;
    for (const GameObject* candidate : candidates) {
      if (candidate->name != step.name) continue;
      if (ordinal++ == step.ordinal) {
        found = const_cast<GameObject*>(candidate);
        break;
      }
    }
    if (!found) return nullptr;
    candidates = ChildrenOf(found->transform());
  }
  return found;
}

std::string SceneEditor::Describe(const std::vector<Step>& place) {
  std::string text;
  for (const Step& step : place) {
    if (!text.empty()) text += "/";
    text += step.name;
    // The first of a name carries no number, so a path reads like Room/Crate[1].
    if (step.ordinal > 0) text += "[" + std::to_string(step.ordinal) + "]";
  }
  return text;
}

// The index was taken on the live object, so it means the same component only if the file's object
// lists its components in the same order.
Component* SceneEditor::ComponentOf(const Edit& edit, GameObject& target, std::string& error) {
  const auto& components = target.components();
  if (edit.componentIndex < 0 || static_cast<size_t>(edit.componentIndex) >= components.size()) {
    error = "its component " + std::to_string(edit.componentIndex) + " is not in the file";
    return nullptr;
  }
  return components[static_cast<size_t>(edit.componentIndex)].get();
}

bool SceneEditor::Apply(const Edit& edit, GameObject& target, std::string& error) {
  switch (edit.kind) {
    case Edit::Kind::Active:
      target.SetActive(edit.on);
      return true;
    case Edit::Kind::Pose:
      target.transform().SetLocalPosition(edit.position);
      target.transform().SetLocalEulerAngles(edit.euler);
      target.transform().SetLocalScale(edit.scale);
      return true;
    case Edit::Kind::Enabled: {
      Component* component = ComponentOf(edit, target, error);
      if (component) component->SetEnabled(edit.on);
      return component != nullptr;
    }
    case Edit::Kind::Field: {
      Component* component = ComponentOf(edit, target, error);
      if (!component) return false;
      FieldSlot slot;
      // OnValidate is not called here; SaveScene runs it over the whole copy once all edits are
      // in, so derived values see every changed field.
      if (!FindFieldSlot(*component, edit.fieldPath, slot, error) || !WriteSlot(slot, edit.value, error)) {
        error = component->Type().name + "." + edit.fieldPath + ": " + error;
        return false;
      }
      return true;
    }
  }
  return false;
}

bool SceneEditor::SaveScene(std::vector<std::string>& problems, std::string& savedPath) {
  savedPath = ActiveSceneFile();
  auto* loader = dynamic_cast<JsonContentLoader*>(engine_.contentLoader());
  if (savedPath.empty() || !loader) {
    problems.push_back("no scene file is loaded to save");
    return false;
  }
  std::vector<GameObject*> roots;
  if (!loader->BuildScene(engine_, savedPath, roots, problems)) return false;
  std::vector<Edit> kept;
  for (const Edit& edit : edits_) {
    if (edit.sceneFile != savedPath) {
      kept.push_back(edit);  // waits until its own scene is saved
      continue;
    }
    std::string error;
    // An edit without a target, or one that fails to apply, is reported but not put in kept, so a
    // successful save drops it.
    GameObject* target = Find(roots, edit.place);
    if (!target)
      problems.push_back(savedPath + ": " + Describe(edit.place) +
                         ": not in the scene file (made or moved while the game ran); the edit is not saved");
    else if (!Apply(edit, *target, error))
      problems.push_back(savedPath + ": " + Describe(edit.place) + ": " + error + "; the edit is not saved");
  }
  for (GameObject* root : roots) RunDerivations(*root);
  std::string text;
  // The file is replaced only if the whole scene could first be turned into text.
  const bool written = SceneWriter(*loader).WriteScene(savedPath, roots, text, problems) &&
                       WriteContentFile(loader->assetsRoot(), savedPath, text, problems);
  for (GameObject* root : roots) engine_.DestroyImmediate(*root);
  // After a failed write the list stays as it was, so the same edits can be saved again.
  if (written) edits_ = std::move(kept);
  return written;
}

}  // namespace chimera
