/*
 * Gives each Object a slot in one process-wide table and resolves references through slot index
 * and generation. Construction claims a slot and destruction frees it for reuse; both raise the
 * generation, so a RefBase taken earlier stops matching and GetObject returns null.
 */
#include "platform/core/Object.h"

#include <cassert>
#include <vector>

#include "platform/core/Reflection.h"

namespace chimera {

namespace {

// Slot 0 is never used, so a default RefBase (index 0, generation 0) is always empty.
struct HandleSlot {
  Object* object = nullptr;
  uint32_t generation = 0;
};

struct HandleTable {
  std::vector<HandleSlot> slots{1};
  std::vector<uint32_t> free;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() {
  HandleTable& table = Handles();
  if (!table.free.empty()) {
    handleIndex_ = table.free.back();
    table.free.pop_back();
  } else {
    handleIndex_ = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  HandleSlot& slot = table.slots[handleIndex_];
  // A new slot holds 1 for its first object, 2 once that is destroyed and 3 for the next, so a
  // reference holding 1 stays empty.
  slot.generation += 1;
  if (slot.generation == 0) slot.generation = 1;  // generation 0 means "never assigned"
  slot.object = this;
  handleGeneration_ = slot.generation;
}

Object::~Object() {
  HandleTable& table = Handles();
  HandleSlot& slot = table.slots[handleIndex_];
  assert(slot.object == this);
  slot.object = nullptr;
  slot.generation += 1;
  if (slot.generation == 0) slot.generation = 1;
  table.free.push_back(handleIndex_);
}

size_t Object::LiveCount() {
  const HandleTable& table = Handles();
  // Slot 0 is never on the free list: 5 slots with 1 free means 3 objects.
  return table.slots.size() - 1 - table.free.size();
}

const TypeInfo& Object::Type() const {
  // Inside a constructor typeid sees only the class being constructed, and that would be cached.
  if (!type_) type_ = &TypeRegistry::Of(*this);
  return *type_;
}

Object* RefBase::GetObject() const {
  if (generation_ == 0) return nullptr;
  const HandleSlot& slot = Handles().slots[index_];
  return slot.generation == generation_ ? slot.object : nullptr;
}

void RefBase::Set(const Object* object) {
  if (!object) {
    Reset();
    return;
  }
  index_ = object->HandleIndex();
  generation_ = object->HandleGeneration();
}

}  // namespace chimera
