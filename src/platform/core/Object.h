#pragma once
// Objects and the references between them. Every scene object, component and data asset is an
// Object with a handle; a Ref<T> holds the handle, never a raw pointer, and reads as empty from
// the moment its target has been removed. That is what "live" means throughout the game.

#include <cstddef>
#include <cstdint>
#include <string>

namespace chimera {

struct TypeInfo;

/// The base of everything a reference can point at.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// The reflected type of the most derived class (registered types only).
  const TypeInfo& Type() const;
  /// The name shown in messages: the object's name, the component's object name, the asset's name.
  virtual std::string DisplayName() const = 0;

  uint32_t HandleIndex() const { return handleIndex_; }
  uint32_t HandleGeneration() const { return handleGeneration_; }

  /// How many Objects exist right now, in every engine: what a reload must bring back to the
  /// same figure, or something outlives its scene.
  static size_t LiveCount();

 private:
  template <class T>
  friend class Reflect;  // a made object knows its type from birth

  uint32_t handleIndex_;
  uint32_t handleGeneration_;
  mutable const TypeInfo* type_ = nullptr;
};

/// The type-erased part of Ref<T>: a handle index and the generation it was taken at.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* object) { Set(object); }

  /// The target, or null when it is empty or has been removed.
  Object* GetObject() const;
  void Set(const Object* object);
  void Reset() {
    index_ = 0;
    generation_ = 0;
  }
  /// True while the target exists.
  explicit operator bool() const { return GetObject() != nullptr; }
  /// True if a target was ever assigned, even if it is gone now.
  bool IsAssigned() const { return generation_ != 0; }
  bool operator==(const RefBase& o) const { return index_ == o.index_ && generation_ == o.generation_; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

/// A reference that reads as empty once its target has been destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : RefBase(object) {}
  Ref(const T& object) : RefBase(&object) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : RefBase(other.Get()) {}

  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  Ref& operator=(const T* object) {
    Set(object);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  bool operator==(const T* object) const { return Get() == object; }
  bool operator==(const Ref& o) const { return RefBase::operator==(o); }
};

/// True if the reference names a live object.
template <class T>
bool IsLive(const Ref<T>& ref) {
  return static_cast<bool>(ref);
}

}  // namespace chimera
