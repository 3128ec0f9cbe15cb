#pragma once
// Private to the file-format library: what the reader and the writer of object files agree on.

#include <cstddef>
#include <cstdint>
#include <string>

namespace chimera {
class Component;
class GameObject;
struct MethodInfo;
struct TypeInfo;
}  // namespace chimera

namespace chimera::io {

/// The name of an object whose file gives none.
inline constexpr const char* kDefaultObjectName = "GameObject";
/// Objects may nest this deep, prefab instances included; so may files that name each other.
inline constexpr int kMaxObjectNesting = 64;
/// One load (a scene with every prefab it instances, or one asset) builds at most this many
/// objects, counting each object of every prefab instance: prefabs that each hold the next
/// twice would otherwise build millions from a few small files. The game's scene is a few thousand.
inline constexpr size_t kMaxObjectsPerLoad = 100000;
/// With its objects, one load's generated meshes together hold at most this many vertices and
/// triangles (each mesh is also held to its own limit by its component): small files that each
/// ask for a fine mesh, instanced thousands of times, would otherwise ask for gigabytes.
inline constexpr uint64_t kMaxVerticesPerLoad = 4000000;
inline constexpr uint64_t kMaxTrianglesPerLoad = 8000000;

/// How overrides name a component of an object: "Type", or "Type#1" for the second of that
/// exact type, and so on.
std::string ComponentKey(const GameObject& object, const Component& component);

/// Whether text can be an object's id: not empty, no '/' (it parts child paths), no leading '#'.
bool IsValidId(const std::string& text);

/// The class an operation's object argument is read as: its parameter's class, or any object.
const TypeInfo& ParameterTypeOf(const MethodInfo& method);

}  // namespace chimera::io
