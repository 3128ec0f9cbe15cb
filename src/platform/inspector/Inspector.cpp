/*
 * Builds the inspector's two windows with Dear ImGui and turns clicks and drags into changes of
 * the running game. Build chooses a default object if nobody has picked one, then lays out the
 * controls with the scene tree, then the selected object's components and fields. Widgets work on
 * copies of the values; changes to objects and components go into pending_ as closures, which
 * Build runs after both windows are done, so the hierarchy is not altered while it is walked.
 * Those closures hold a Ref and do nothing if its target is gone by then.
 */
#include "platform/inspector/Inspector.h"

#include <algorithm>
#include <cstdio>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "platform/render/DebugDraw.h"
#include "platform/render/Graphics.h"

namespace chimera {

namespace {

constexpr float kMargin = 6;
const ImVec4 kInactiveText{0.55f, 0.55f, 0.55f, 1.0f};

bool HasCommands(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (!component->Type().DebugCommands().empty()) return true;
  }
  return false;
}

// The value is a reference field seen through RefBase, so one function serves references to
// different target types.
std::string ReferenceText(void* value) {
  const Object* target = static_cast<RefBase*>(value)->GetObject();
  if (!target) return "(none)";
  return target->DisplayName() + " (" + target->Type().name + ")";
}

}  // namespace

Inspector::Inspector(Engine& engine, bool visible)
    : engine_(engine), editor_(engine), recordings_(engine), visible_(visible) {
  if (Graphics* graphics = engine.FindService<Graphics>()) graphics->SetGuiLayer(this);
}

// The layer is cleared only while it is still this inspector; one that has been set since stays in
// place.
Inspector::~Inspector() {
  Graphics* graphics = engine_.FindService<Graphics>();
  if (graphics && graphics->guiLayer() == this) graphics->SetGuiLayer(nullptr);
}

void Inspector::Build() {
  // Until someone picks an object, the first one with debug commands is shown, so that they are
  // a click away; looked for again only when the hierarchy changes.
  if (!picked_ && !selected_.Get() && lookedAt_ != engine_.hierarchyVersion()) {
    lookedAt_ = engine_.hierarchyVersion();
    Select(FirstWithCommands());
  }
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  ControlsWindow(size.x, size.y);
  ObjectWindow(size.x, size.y);
  // The list is moved out before it runs, so a change that queues another one appends to pending_
  // for the next Build instead of growing the vector being iterated.
  auto changes = std::move(pending_);
  pending_.clear();
  for (auto& change : changes) change();
}

// Null when no object has a command. The callback returns false once found is set, and the break
// then skips the remaining roots. The walk passes const objects, while Select needs a mutable
// pointer, hence the cast.
GameObject* Inspector::FirstWithCommands() const {
  GameObject* found = nullptr;
  for (GameObject* root : engine_.Roots()) {
    root->ForEachInHierarchy(true, [&](const GameObject& object) {
      if (HasCommands(object)) found = const_cast<GameObject*>(&object);
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

// ---- the controls and the scene tree ---------------------------------------------------------

void Inspector::ControlsWindow(float width, float height) {
  ImGui::SetNextWindowPos({kMargin, kMargin}, ImGuiCond_FirstUseEver);
  // The two windows split the width with one margin at either edge and one between them. At a
  // width of 1200 this one spans 6 to 597 and the object window 603 to 1194. FirstUseEver leaves
  // windows the user has already placed alone.
  ImGui::SetNextWindowSize({width * 0.5f - 1.5f * kMargin, height * 0.42f}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.8f);
  // Begin returns false when the window is collapsed or fully clipped; ImGui wants End called in
  // that case too.
  if (!ImGui::Begin("Inspector (F1)")) {
    ImGui::End();
    return;
  }
  ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.55f);
  if (DebugDraw* debug = engine_.FindService<DebugDraw>()) {
    bool on = debug->enabled();
    if (ImGui::Checkbox("Debug drawing", &on)) debug->SetEnabled(on);
  }
  float scale = engine_.time().timeScale;
  if (ImGui::SliderFloat("Time scale", &scale, 0.0f, 4.0f, "%.2f")) engine_.time().timeScale = scale;
  bool paused = engine_.paused();
  if (ImGui::Checkbox("Pause", &paused)) engine_.SetPaused(paused);
  ImGui::SameLine();
  // The checkbox has already updated paused, so Step becomes usable in the same frame in which
  // Pause is ticked.
  ImGui::BeginDisabled(!paused);
  if (ImGui::Button("Step")) engine_.StepOneFrame();
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::Text("frame %d", engine_.time().frameCount);
  FrameGraph();

  ImGui::Separator();
  RecordingControls();
  ImGui::Separator();
  if (ImGui::Button("Save scene")) {
    std::vector<std::string> problems;
    std::string path;
    const bool saved = editor_.SaveScene(problems, path);
    status_ = saved ? "saved " + path : "not saved";
    // Problems are listed after a successful save as well, because edits whose object is not in
    // the file are left out without failing the save.
    for (const std::string& problem : problems) status_ += "\n" + problem;
  }
  ImGui::SameLine();
  ImGui::Text("%zu edit%s to save", editor_.pendingEdits(), editor_.pendingEdits() == 1 ? "" : "s");
  // The text goes through "%s" because paths and messages may contain percent signs.
  if (!status_.empty()) ImGui::TextWrapped("%s", status_.c_str());

  ImGui::Separator();
  ImGui::BeginChild("scene tree");
  for (GameObject* root : engine_.Roots()) SceneTree(*root);
  ImGui::EndChild();
  ImGui::PopItemWidth();
  ImGui::End();
}

void Inspector::FrameGraph() {
  // The frame being drawn is not over yet: the graph and the figures end with the one before.
  const FrameStats& stats = engine_.frameStats();
  // While running, the newest record is dropped: 120 records give 119 points. The min keeps the
  // unsigned subtraction from wrapping when there are no records yet.
  const size_t whole = engine_.paused() ? stats.size() : stats.size() - std::min<size_t>(stats.size(), 1);
  if (whole == 0) return;
  graph_.resize(whole);
  // Starting at 1 keeps the graph's top at 1.1 ms or more, so very short frames are not blown up
  // to full height. A peak of 20 ms gives a top of 22.
  float highest = 1;
  for (size_t i = 0; i < whole; ++i) {
    graph_[i] = stats.at(i).totalMilliseconds;
    highest = std::max(highest, graph_[i]);
  }
  const FrameRecord& last = stats.at(whole - 1);
  char overlay[64];
  std::snprintf(overlay, sizeof(overlay), "%.2f ms (update %.2f, render %.2f)", last.totalMilliseconds,
                last.updateMilliseconds, last.renderMilliseconds);
  ImGui::PlotLines("##frame times", graph_.data(), static_cast<int>(graph_.size()), 0, overlay, 0.0f, highest * 1.1f,
                   {ImGui::GetContentRegionAvail().x, 56});
  ImGui::Text("objects %d   bodies %d   draw calls %d", last.objects, last.bodies, last.drawCalls);
  ImGui::Text("triangles %lld   state changes %d   texture uploads %d", last.triangles, last.stateChanges,
              last.textureUploads);
  // The second test also guards the division. For example, 3,000,000 pixels drawn on a screen of
  // 2,000,000 read as 1.50x.
  if (last.pixels >= 0 && last.screenPixels > 0)
    ImGui::Text("overdraw %.2fx   shadow map %lld pixels",
                static_cast<double>(last.pixels) / static_cast<double>(last.screenPixels), last.shadowPixels);
}

void Inspector::RecordingControls() {
  ImGui::InputText("File", &recordingPath_);
  std::string error;
  if (recordings_.recording()) {
    if (ImGui::Button("Stop recording")) {
      recordings_.StopRecording();
      status_ = "recording saved to " + recordingPath_;
    }
  } else if (ImGui::Button("Record")) {
    status_ = recordings_.StartRecording(recordingPath_, error) ? "recording to " + recordingPath_ : error;
  }
  ImGui::SameLine();
  if (recordings_.replaying()) {
    if (ImGui::Button("Stop replay")) recordings_.StopReplay();
    ImGui::SameLine();
    ImGui::TextUnformatted("replaying");
  } else if (ImGui::Button("Replay")) {
    status_ = recordings_.StartReplay(recordingPath_, error) ? "replaying " + recordingPath_ : error;
  }
}

void Inspector::SceneTree(GameObject& object) {
  // The address as ID keeps the repeated "##active" and "##node" labels apart, even between
  // objects of the same name.
  ImGui::PushID(&object);
  bool active = object.activeSelf();
  if (ImGui::Checkbox("##active", &active)) {
    Ref<GameObject> target(&object);
    pending_.push_back([this, target, active] {
      if (GameObject* live = target.Get()) editor_.SetActive(*live, active);
    });
  }
  ImGui::SameLine();
  // With OpenOnArrow a single click on the name selects the object without unfolding it.
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (selected_.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  // The pop below tests the same condition. Both agree because a click on the checkbox above is
  // merely queued, so the object's state does not change in between.
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kInactiveText);
  const bool open = ImGui::TreeNodeEx("##node", flags, "%s", object.name.c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // Unfolding with the arrow does not count as picking. Once picked_ is set, Build stops choosing
  // an object by itself, even if the picked one later disappears.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
    picked_ = true;
    Select(&object);
  }
  // TreePop may be called only when the node reported itself open. A leaf does so too, and its
  // loop has nothing to visit.
  if (open) {
    for (Transform* child : object.transform().children()) SceneTree(child->gameObject());
    ImGui::TreePop();
  }
  ImGui::PopID();
}

// ---- the selected object ---------------------------------------------------------------------

void Inspector::ObjectWindow(float width, float height) {
  ImGui::SetNextWindowPos({width * 0.5f + 0.5f * kMargin, kMargin}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({width * 0.5f - 1.5f * kMargin, height * 0.42f}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.8f);
  if (!ImGui::Begin("Object")) {
    ImGui::End();
    return;
  }
  GameObject* object = selected_.Get();
  if (!object) {
    ImGui::TextWrapped("Pick an object in the scene tree.");
    ImGui::End();
    return;
  }
  ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.55f);
  ImGui::TextUnformatted(object->Path().c_str());
  ImGui::Text("tag %s   layer %d%s", object->tag.c_str(), object->layer,
              object->activeInHierarchy() ? "" : "   (not active)");
  PoseWidgets(*object);
  int index = 0;
  // The index serves as the ImGui ID, so two components of the same type on one object do not
  // share widget state.
  for (const auto& component : object->components()) ComponentWidgets(*component, index++);
  ImGui::PopItemWidth();
  ImGui::End();
}

void Inspector::PoseWidgets(GameObject& object) {
  if (!ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) return;
  Transform& node = object.transform();
  Vector3 position = node.localPosition(), euler = node.localEulerAngles(), scale = node.localScale();
  bool changed = ImGui::DragFloat3("position", &position.x, 0.01f);
  // The widget call stands left of the ||, since short-circuiting would otherwise leave it undrawn
  // in the frame where an earlier one changed.
  changed = ImGui::DragFloat3("rotation", &euler.x, 0.5f) || changed;
  changed = ImGui::DragFloat3("scale", &scale.x, 0.01f) || changed;
  if (!changed) return;
  Ref<GameObject> target(&object);
  // All three parts are sent together, so the ones that were not dragged are written back with the
  // values read this frame.
  pending_.push_back([this, target, position, euler, scale] {
    if (GameObject* live = target.Get()) editor_.SetLocalPose(live->transform(), position, euler, scale);
  });
}

void Inspector::ComponentWidgets(Component& component, int index) {
  const TypeInfo& type = component.Type();
  ImGui::PushID(index);
  bool enabled = component.enabled();
  if (ImGui::Checkbox("##enabled", &enabled)) {
    Ref<Component> target(&component);
    pending_.push_back([this, target, enabled] {
      if (Component* live = target.Get()) editor_.SetEnabled(*live, enabled);
    });
  }
  ImGui::SameLine();
  if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
    const auto commands = type.DebugCommands();
    for (size_t i = 0; i < commands.size(); ++i) {
      if (i > 0) ImGui::SameLine();
      if (ImGui::Button(commands[i]->name.c_str())) {
        Ref<Component> target(&component);
        std::string name = commands[i]->name;
        // RunCommand is static and has no editor to remember anything in, so pressing the button
        // adds no edit to be saved.
        pending_.push_back([target, name] {
          if (Component* live = target.Get()) SceneEditor::RunCommand(*live, name);
        });
      }
    }
    // A void pointer can only be cast back to the type it was made from, so the step through
    // Object matters: field addresses are worked out from that base.
    FieldWidgets(component, type, static_cast<void*>(static_cast<Object*>(&component)), "");
  }
  ImGui::PopID();
}

// Calls ValueWidget for the fields, which calls back here for records. The prefix is empty for the
// component itself and "data/" inside a record named data, so its field legCount is labelled
// legCount but written through "data/legCount".
void Inspector::FieldWidgets(Component& component, const TypeInfo& type, void* instance, const std::string& prefix) {
  type.ForEachField([&](const FieldInfo& field) {
    ValueWidget(component, prefix + field.name, field.name, *field.type(), field.address(instance));
  });
}

// Path and value are copied into the closure, which outlives the widget's locals. A failed edit
// shows its reason in the status text; a success leaves that text as it was.
void Inspector::QueueField(Component& component, const std::string& path, EditValue value) {
  Ref<Component> target(&component);
  pending_.push_back([this, target, path, value = std::move(value)] {
    std::string error;
    Component* live = target.Get();
    if (live && !editor_.SetField(*live, path, value, error)) status_ = path + ": " + error;
  });
}

// Shows one value according to its kind and queues the new one if the widget reports a change;
// nothing is written through the value pointer here. The path is the ImGui ID, which keeps apart
// equal labels such as "[0]" in two lists. Lists and records recurse with a longer path.
void Inspector::ValueWidget(Component& component, const std::string& path, const std::string& label,
                            const ValueType& type, void* value) {
  ImGui::PushID(path.c_str());
  const char* name = label.c_str();
  switch (type.kind) {
    case ValueKind::Bool: {
      bool v = *static_cast<bool*>(value);
      if (ImGui::Checkbox(name, &v)) QueueField(component, path, v);
      break;
    }
    case ValueKind::Int: {
      int v = *static_cast<int*>(value);
      if (ImGui::DragInt(name, &v)) QueueField(component, path, v);
      break;
    }
    case ValueKind::Float: {
      float v = *static_cast<float*>(value);
      if (ImGui::DragFloat(name, &v, 0.01f)) QueueField(component, path, v);
      break;
    }
    case ValueKind::String: {
      std::string v = *static_cast<std::string*>(value);
      // Without EnterReturnsTrue each keystroke would queue an edit. Until Enter is pressed, the
      // typed text lives in ImGui's own buffer, although v is read afresh every frame.
      if (ImGui::InputText(name, &v, ImGuiInputTextFlags_EnterReturnsTrue)) QueueField(component, path, v);
      break;
    }
    case ValueKind::Vector2: {
      Vector2 v = *static_cast<Vector2*>(value);
      // ImGui writes two floats starting at x, which relies on x and y lying next to each other.
      // The vectors of three and the colours below rely on the same layout.
      if (ImGui::DragFloat2(name, &v.x, 0.01f)) QueueField(component, path, v);
      break;
    }
    case ValueKind::Vector3: {
      Vector3 v = *static_cast<Vector3*>(value);
      if (ImGui::DragFloat3(name, &v.x, 0.01f)) QueueField(component, path, v);
      break;
    }
    case ValueKind::Color: {
      Color v = *static_cast<Color*>(value);
      if (ImGui::ColorEdit4(name, &v.r)) QueueField(component, path, v);
      break;
    }
    case ValueKind::Quaternion: {
      // The angles are derived from the stored quaternion every frame, so after an edit the
      // figures may show a different triple for the same rotation.
      Vector3 euler = static_cast<Quaternion*>(value)->EulerAngles();
      if (ImGui::DragFloat3(name, &euler.x, 0.5f)) QueueField(component, path, Quaternion::Euler(euler));
      break;
    }
    case ValueKind::Enum: {
      const EnumInfo& names = *type.enumeration();
      const int current = *static_cast<int*>(value);
      // A number without a name in the enumeration gives null here and is shown as "?"; choosing
      // an entry replaces it.
      const std::string* shown = names.NameOf(current);
      if (ImGui::BeginCombo(name, shown ? shown->c_str() : "?")) {
        for (const auto& [text, number] : names.values) {
          if (ImGui::Selectable(text.c_str(), number == current)) QueueField(component, path, number);
        }
        ImGui::EndCombo();
      }
      break;
    }
    case ValueKind::LayerMask: {
      LayerMask v = *static_cast<LayerMask*>(value);
      if (ImGui::InputScalar(name, ImGuiDataType_U32, &v.value, nullptr, nullptr, "%08X",
                             ImGuiInputTextFlags_CharsHexadecimal | ImGuiInputTextFlags_EnterReturnsTrue))
        QueueField(component, path, v);
      break;
    }
    // References and event lists are display only: EditValue has no alternative that could carry
    // them.
    case ValueKind::Reference:
      ImGui::LabelText(name, "%s", ReferenceText(value).c_str());
      break;
    case ValueKind::EventList:
      ImGui::LabelText(name, "event list");
      break;
    case ValueKind::List: {
      // The entries can be edited but not added or removed. Entry 2 of counts is labelled "[2]"
      // and has the path "counts/2".
      const size_t count = type.size(value);
      if (ImGui::TreeNode("##list", "%s (%zu)", name, count)) {
        const ValueType& element = *type.element();
        for (size_t i = 0; i < count; ++i)
          ValueWidget(component, path + "/" + std::to_string(i), "[" + std::to_string(i) + "]", element,
                      type.at(value, i));
        ImGui::TreePop();
      }
      break;
    }
    case ValueKind::Record:
      if (ImGui::TreeNode("##record", "%s", name)) {
        FieldWidgets(component, *type.record(), value, path + "/");
        ImGui::TreePop();
      }
      break;
  }
  ImGui::PopID();
}

}  // namespace chimera
