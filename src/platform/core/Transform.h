#pragma once
// A node of the scene hierarchy: its parent, its ordered children and its local pose. World
// values are derived from the parent chain and cached until the chain changes.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

enum class Space { Self, World };

/// Hears when a node's world pose may have changed, so that a service mirroring poses (physics)
/// need not poll every node. The call comes in the middle of a change: note the node, act later.
class TransformWatcher {
 public:
  virtual void OnTransformChanged(Transform& node) = 0;

 protected:
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

class Transform final : public Component {
 public:
  explicit Transform(GameObject& owner);

  // ---- hierarchy ----
  Transform* parent() const { return parent_; }
  /// Appends this node as the last child of parent (or makes it a root for null).
  /// worldPositionStays keeps the world pose; false keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  /// The descendant at a path of child names separated by '/', or null.
  Transform* Find(const std::string& path) const;

  // ---- local pose ----
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& value);
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& value);
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& value);
  void SetLocalPose(const Vector3& position, const Quaternion& rotation);

  // ---- world pose ----
  Vector3 position() const;
  void SetPosition(const Vector3& value);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& value);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  /// The world scale as well as a scale vector can tell it (exact without skew).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  /// Looks along value with world up; a zero vector leaves the rotation as it is.
  void SetForward(const Vector3& value);
  void SetRight(const Vector3& value);
  void SetUp(const Vector3& value);

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  /// Rotation only: lengths are kept.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  /// Rotation and scale.
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(const Vector3& v) const;

  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::Up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up()) { LookAt(target.position(), worldUp); }
  /// Turns by Euler angles in degrees about the node's own axes or the world axes.
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angleDegrees, Space relativeTo = Space::Self);
  void Translate(const Vector3& translation, Space relativeTo = Space::Self);

  // ---- watchers ----
  /// The watcher hears of the first change after each read of the world pose; read it once after
  /// adding. Remove the watcher before it or the node goes.
  void AddWatcher(TransformWatcher& watcher);
  void RemoveWatcher(TransformWatcher& watcher);

 private:
  friend class Engine;
  friend class GameObject;
  void MarkDirty();
  void RemoveChild(Transform* child);

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 world_;
  mutable Quaternion worldRotation_;
  mutable bool dirty_ = true;
  TransformWatcher* watchers_ = nullptr;
};

}  // namespace chimera
