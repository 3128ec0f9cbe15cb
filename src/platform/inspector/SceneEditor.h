#pragma once
// What the inspector changes in the running scene, and how those changes reach the scene file.
//
// Every edit is made at once on the live object (a field edit then runs that component's
// edit-time derivation, so derived values follow) and is also remembered by where it was made:
// the object's place in the hierarchy, the component's index on it and the field path. Saving
// builds the scene anew from its file, makes the remembered edits there, runs the derivations
// as baking does and writes the file through the same writer as baking. So what the game did
// while it ran (copies it made, objects it moved) stays out of the file; only the edits go in.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/inspector/FieldPath.h"

namespace chimera {

class SceneEditor {
 public:
  explicit SceneEditor(Engine& engine) : engine_(engine) {}

  /// Writes value at the field path of the component, runs its edit-time derivation and keeps
  /// the edit for saving; false with what is wrong, leaving the component as it was.
  bool SetField(Component& component, std::string_view path, const EditValue& value, std::string& error);
  /// Switches the object on or off and keeps the edit for saving.
  void SetActive(GameObject& object, bool active);
  /// Enables or disables the component and keeps the edit for saving.
  void SetEnabled(Component& component, bool enabled);
  /// Sets the node's local position, rotation (Euler degrees) and scale and keeps the edit.
  void SetLocalPose(Transform& node, const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale);
  /// Calls the debug command of that name on the component; false if its type has none.
  static bool RunCommand(Component& component, std::string_view command);

  /// How many edits wait to be saved.
  size_t pendingEdits() const { return edits_.size(); }
  /// Writes the active scene's file with the edits made since the last save. Edits whose object
  /// is not in the file (made or moved while the game ran) are left out and named in problems;
  /// false when the file could not be written at all, which leaves it as it was.
  bool SaveScene(std::vector<std::string>& problems, std::string& savedPath);

 private:
  /// An object's place: from the scene root down, each step a name and which of the siblings of
  /// that name it is.
  struct Step {
    std::string name;
    int ordinal;
  };
  struct Edit {
    std::string sceneFile;
    std::vector<Step> place;
    int componentIndex = -1;  // -1: the object itself or its node
    std::string fieldPath;    // empty: a switch or the pose
    EditValue value;
    bool on = true;  // active or enabled
    Vector3 position, euler, scale;
    enum class Kind { Field, Active, Enabled, Pose } kind = Kind::Field;
  };

  std::string ActiveSceneFile() const;
  std::vector<Step> PlaceOf(const GameObject& object) const;
  static GameObject* Find(const std::vector<GameObject*>& roots, const std::vector<Step>& place);
  static bool Apply(const Edit& edit, GameObject& target, std::string& error);
  /// The component an edit names on the file's object, or null with what is wrong.
  static Component* ComponentOf(const Edit& edit, GameObject& target, std::string& error);
  static std::string Describe(const std::vector<Step>& place);
  void Remember(Edit edit);

  Engine& engine_;
  std::vector<Edit> edits_;
};

}  // namespace chimera
