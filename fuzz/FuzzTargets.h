#pragma once
// What each fuzz target does with one input. The libFuzzer programs (fuzz/targets/, built by the
// fuzz preset) and the replay of the committed corpus in the normal test suite call the same
// functions, so an input that once failed is checked by every run from then on.
//
// Each returns 0, as libFuzzer asks; a fault shows as a sanitizer report, a signal or, in the
// replay, a failed check of what the input must never do.

#include <cstddef>
#include <cstdint>
#include <string>

namespace chimera::fuzz {

/// The input as a content file beside a copy of the game's assets: loaded as a scene, and as a
/// prefab or data asset when it looks like one. A failed load must leave no object behind.
int ContentFile(const uint8_t* data, size_t size);
/// The input as settings.db: opened, read, written and saved; the store must stay usable.
int SettingsFile(const uint8_t* data, size_t size);
/// The input as an input recording, read for replay.
int Recording(const uint8_t* data, size_t size);
/// The input as the executable's arguments, separated by NUL bytes.
int CommandLine(const uint8_t* data, size_t size);

/// The input as the shape of a generated mesh, {"kind": ..., ...}, given to a MeshFilter (whose
/// tube may run through nodes "#n0" to "#n7") and to a skinned renderer with eight bones: a shape
/// the load accepts must build, within the limit of one mesh, into exactly the vertices its
/// cost counts and no more triangles, all finite and in range.
int MeshShape(const uint8_t* data, size_t size);

/// The fault an input showed in the last call, empty when none; the corpus replay checks it.
const std::string& LastFault();

}  // namespace chimera::fuzz
