#pragma once
// A scene object: a name, a tag, a layer, an active flag, its node and its components.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  GameObject(Engine& engine, std::string objectName);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  std::string DisplayName() const override { return name; }
  /// The names from the root down, separated by '/'.
  std::string Path() const;

  bool activeSelf() const { return activeSelf_; }
  /// Active, and so are all its ancestors; never true for template objects outside the scene.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(const std::string& value) const { return tag == value; }
  /// Template objects (prefabs held by the asset store) are never part of the running scene.
  bool isTemplate() const { return template_; }

  // ---- components ----
  template <class T>
  T& AddComponent() {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
    auto component = std::make_unique<T>();
    T& added = *component;
    Attach(std::move(component), ComponentCallbackMask<T>());
    return added;
  }
  /// Adds a component created from its reflected type; null if the type cannot be created.
  Component* AddComponent(const TypeInfo& type);

  /// The first component of type T on this object (the node itself for Transform), or null.
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, Transform> || std::is_same_v<T, Component>) {
      return const_cast<Transform*>(&transform_);
    } else {
      for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      }
      return nullptr;
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents<T>(out);
    return out;
  }
  /// On this object and its descendants, depth first, parent before children, in child order;
  /// objects that are not active in the hierarchy only when includeInactive is set.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachInHierarchy(includeInactive, [&](const GameObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachInHierarchy(includeInactive, [&](const GameObject& o) {
      o.AppendComponents<T>(out);
      return true;
    });
    return out;
  }
  /// On this object, then on each ancestor upward, active or not.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }
  /// Every component on this object, in the order they were added (the node not included).
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  int ComponentIndex(const Component& component) const;

  /// Walks this object and its descendants depth first, parent before children; visit returns
  /// false to stop. Objects not active in the hierarchy are skipped (with their subtree) unless
  /// includeInactive is set.
  template <class F>
  bool ForEachInHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (Transform* child : transform_.children()) {
      if (!child->gameObject().ForEachInHierarchy(includeInactive, visit)) return false;
    }
    return true;
  }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;

  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    if constexpr (std::is_same_v<T, Transform> || std::is_same_v<T, Component>)
      out.push_back(const_cast<Transform*>(&transform_));
    if constexpr (!std::is_same_v<T, Transform>) {
      for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      }
    }
  }
  void Attach(std::unique_ptr<Component> component, uint8_t callbackMask);
  /// Recomputes activeInHierarchy for this subtree and runs the callbacks of every change.
  void RefreshActiveState();

  Engine* engine_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool destroyPending_ = false;  // Destroy was called; removed at the end of the frame
  bool removing_ = false;        // being removed now: no longer active
  bool persistent_ = false;      // survives scene loads
  int slot_ = -1;                // index in the engine's object list
  int rootSlot_ = -1;            // index in the engine's root list, -1 for children and templates

 public:
  /// The id the object had in its file, kept so that writing the scene back keeps references.
  std::string fileId;
  /// The prefab file this object was instantiated from in its file, if it is an instance root.
  std::string prefabSource;
};

}  // namespace chimera
