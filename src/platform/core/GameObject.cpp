/*
 * Builds scene objects, attaches components to them and spreads active state down the tree.
 * SetActive changes only the object's own flag; RefreshActiveState then derives the effective
 * state from that flag and the parent, and has the engine activate or deactivate components.
 * Attach joins the same path, so a component added to an inactive object waits for a later
 * refresh.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace chimera {

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
  std::string path = name;
  // Each ancestor is put in front, so Hand under Arm under Root gives "Root/Arm/Hand".
  for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActiveState();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  // This test must precede the cast below, which checks nothing itself.
  if (type.category != TypeCategory::Component || !type.create) return nullptr;
  std::unique_ptr<Component> component(static_cast<Component*>(type.create()));
  Component* added = component.get();
  Attach(std::move(component), type.callbackMask);
  return added;
}

int GameObject::ComponentIndex(const Component& component) const {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (components_[i].get() == &component) return static_cast<int>(i);
  }
  return -1;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t callbackMask) {
  component->gameObject_ = this;
  component->callbackMask_ = callbackMask;
  Component& added = *component;
  // Stored before activation so that callbacks can already find the component on this object.
  components_.push_back(std::move(component));
  if (activeInHierarchy_) engine_->Activate(added);
}

void GameObject::RefreshActiveState() {
  const Transform* parent = transform_.parent();
  bool active = !template_ && !removing_ && activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // An unchanged result ends the walk, since the descendants' states depend on it.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  // Callbacks may add components or children, or switch this object again: walk by index and
  // stop as soon as the state this walk is spreading no longer holds.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_ == active; ++i) {
    Component& c = *components_[i];
    if (active)
      engine_->Activate(c);
    else
      engine_->Deactivate(c);
  }
  // Copied because callbacks may change the child list; the parent test below skips children moved
  // elsewhere meanwhile.
  const std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) {
    if (activeInHierarchy_ != active) break;
    if (child->parent() == &transform_) child->gameObject().RefreshActiveState();
  }
}

}  // namespace chimera
