/*
 * Keeps a tree of poses in which setters store local values and world values are worked out when
 * read. A change goes through MarkDirty, which flags the subtree and tells watchers;
 * localToWorldMatrix later rebuilds matrix and rotation from the parent's and clears the flag.
 * World setters convert their value into the parent's space and pass it to the local setters, so
 * they take the same path.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace chimera {

Transform::Transform(GameObject& owner) { gameObject_ = &owner; }

void Transform::MarkDirty() {
  // A dirty node's descendants are all dirty already, so the walk stops there.
  if (dirty_) return;
  dirty_ = true;
  // A watcher must stay in the list during its call, because the loop reads its nextWatcher_
  // afterwards.
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->OnTransformChanged(*this);
  for (Transform* child : children_) child->MarkDirty();
}

// The link lives in the watcher itself, so a watcher can be on one node at a time, and only once;
// a second add would overwrite its link.
void Transform::AddWatcher(TransformWatcher& watcher) {
  watcher.nextWatcher_ = watchers_;
  watchers_ = &watcher;
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
  // Walks the pointers that lead to each watcher, so the head needs no case of its own. A watcher
  // not in the list changes nothing.
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_) {
    if (*link == &watcher) {
      *link = watcher.nextWatcher_;
      watcher.nextWatcher_ = nullptr;
      return;
    }
  }
}

// The child must be in the list: erasing at end() is undefined.
void Transform::RemoveChild(Transform* child) { children_.erase(std::find(children_.begin(), children_.end(), child)); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // Setting the same parent again returns here, so it does not move the node to the last place.
  if (newParent == parent_) return;
  // A cycle would make every walk up the parents endless. IsChildOf counts the node itself, so
  // parenting a node to itself is refused too.
  if (newParent && newParent->IsChildOf(*this)) {
    gameObject().engine().log().Warning("cannot make " + gameObject().Path() + " a child of its own descendant " +
                                        newParent->gameObject().Path());
    return;
  }
  Vector3 worldPosition;
  Quaternion worldRotation;
  Vector3 worldScale;
  // Read before the links change, since these values come through the old parent.
  if (worldPositionStays) {
    worldPosition = position();
    worldRotation = rotation();
    worldScale = lossyScale();
  }
  GameObject& self = gameObject();
  Engine& engine = self.engine();
  ++engine.hierarchyVersion_;
  if (parent_) {
    parent_->RemoveChild(this);
  } else if (!self.isTemplate()) {
    engine.RemoveRoot(self);
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else if (!self.isTemplate()) {
    engine.AddRoot(self);
  }
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(worldPosition);
      localRotation_ = (Quaternion::Inverse(parent_->rotation()) * worldRotation).Normalized();
      Vector3 parentScale = parent_->lossyScale();
      // World scale 2 under a parent scale of 4 gives local 0.5. Where the parent's axis is almost
      // 0 no quotient is usable, and the world value is kept.
      auto divide = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
      localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                     divide(worldScale.z, parentScale.z)};
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  dirty_ = false;  // force the walk: the whole subtree's world values changed
  MarkDirty();
  self.RefreshActiveState();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

// For "Arm/Hand" the first pass takes "Arm" and sets start to 4, the second takes "Hand" and ends.
// Among children of equal name the first is followed, with no return to the others. An empty path,
// or a trailing slash, looks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject().name == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return const_cast<Transform*>(current);
}

void Transform::SetLocalPosition(const Vector3& value) {
  localPosition_ = value;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
  localRotation_ = value;
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
  localScale_ = value;
  MarkDirty();
}

void Transform::SetLocalPose(const Vector3& position, const Quaternion& rotation) {
  localPosition_ = position;
  localRotation_ = rotation;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
      // Reading the parent cleans it and its ancestors first, so a clean node has no dirty
      // ancestor. MarkDirty relies on that when it stops at a dirty node.
      world_ = parent_->localToWorldMatrix() * local;
      worldRotation_ = parent_->rotation() * localRotation_;
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return world_;
}

Vector3 Transform::position() const {
  const Matrix4x4& m = localToWorldMatrix();
  // The matrix is stored by columns; the fourth holds the translation.
  return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(const Vector3& value) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  // Called for its effect: it refreshes worldRotation_ along with the matrix.
  localToWorldMatrix();
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& value) {
  // World is parent times local, so local is the parent's inverse times world. Normalizing keeps
  // rounding errors from building up.
  SetLocalRotation(parent_ ? (Quaternion::Inverse(parent_->rotation()) * value).Normalized() : value);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
  Vector3 scale = localScale_;
  // Multiplies axis by axis and ignores rotations between the levels.
  for (const Transform* t = parent_; t; t = t->parent_) scale = Vector3::Scale(scale, t->localScale_);
  return scale;
}

void Transform::SetForward(const Vector3& value) {
  if (value.Normalized().SqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::LookRotation(value, Vector3::Up()));
}

void Transform::SetRight(const Vector3& value) {
  if (value.Normalized().SqrMagnitude() == 0.0f) return;
  // Built from the world axis alone, so the node's earlier turn about that axis is lost.
  SetRotation(Quaternion::FromToRotation(Vector3::Right(), value));
}

void Transform::SetUp(const Vector3& value) {
  if (value.Normalized().SqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::FromToRotation(Vector3::Up(), value));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 direction = worldPoint - position();
  if (direction.Normalized().SqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // A turn multiplied on the right acts about the node's own axes; on the left, as below, about
    // the world's.
    SetLocalRotation((localRotation_ * turn).Normalized());
  } else {
    SetRotation((turn * rotation()).Normalized());
  }
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, Space relativeTo) {
  Quaternion turn = Quaternion::AngleAxis(angleDegrees, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation((localRotation_ * turn).Normalized());
  } else {
    SetRotation((turn * rotation()).Normalized());
  }
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  // In Self space the offset is rotated but not scaled, so the distance moved is the length given.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

}  // namespace chimera
