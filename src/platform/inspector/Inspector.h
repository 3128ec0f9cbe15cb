#pragma once
// The in-game inspector: an overlay on Dear ImGui over the running game, off until F1 (or
// --inspector) opens it. It shows the scene tree with activation switches, the selected
// object's components with their reflected fields (edited live, each edit running the
// component's edit-time derivation), a button for each debug command of a component, the debug
// drawing switch, time scale, pause and single-frame step, a graph of the frame times with the
// counts of objects, bodies and draw calls, saving the edited scene, and recording and
// replaying input. It works only through the object model and the reflection.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/inspector/RecordingControl.h"
#include "platform/inspector/SceneEditor.h"
#include "platform/render/GuiLayer.h"

namespace chimera {

class Inspector final : public Service, public GuiLayer {
 public:
  /// Joins the graphics service as its interface layer when there is one; hidden until shown.
  explicit Inspector(Engine& engine, bool visible = false);
  ~Inspector() override;

  bool visible() const override { return visible_; }
  void SetVisible(bool value) override { visible_ = value; }
  void Build() override;

  /// The edits and their saving.
  SceneEditor& editor() { return editor_; }
  /// Recording and replaying.
  RecordingControl& recordings() { return recordings_; }
  /// The object whose components are shown, or null.
  GameObject* selected() const { return selected_.Get(); }
  void Select(GameObject* object) { selected_ = Ref<GameObject>(object); }

 private:
  void ControlsWindow(float width, float height);
  void ObjectWindow(float width, float height);
  void FrameGraph();
  void RecordingControls();
  void SceneTree(GameObject& object);
  void PoseWidgets(GameObject& object);
  void ComponentWidgets(Component& component, int index);
  void FieldWidgets(Component& component, const TypeInfo& type, void* instance, const std::string& prefix);
  void ValueWidget(Component& component, const std::string& path, const std::string& label, const ValueType& type,
                   void* value);
  void QueueField(Component& component, const std::string& path, EditValue value);
  /// The first object that offers debug commands, shown when nothing is selected yet.
  GameObject* FirstWithCommands() const;

  Engine& engine_;
  SceneEditor editor_;
  RecordingControl recordings_;
  Ref<GameObject> selected_;
  bool visible_;
  bool picked_ = false;        // someone picked an object in the tree
  uint64_t lookedAt_ = ~0ull;  // the hierarchy version the first object with commands was looked for at
  std::string recordingPath_ = "chimera-recording.txt";
  std::string status_;
  std::vector<float> graph_;
  // Changes asked for while the widgets are built, made once the tree is no longer walked.
  std::vector<std::function<void()>> pending_;
};

}  // namespace chimera
