#pragma once
// Baking: the edit-time derivations (OnValidate) run over the content and their results are
// stored in the files, which are written back in their canonical form.

#include <string>
#include <vector>

namespace chimera {

class GameObject;

/// Loads every scene of the scene list and every prefab under prefabs/ (in an engine of its own,
/// without services; the types must be registered), runs OnValidate on each component in
/// hierarchy order and writes each file back. changedFiles gets the files whose text changed;
/// in check mode they are only listed, not written. False with the problems. A file that cannot
/// be written goes to unwritten with the reason, or to problems without it, and not to changedFiles.
bool BakeContent(const std::string& assetsRoot, bool checkOnly, std::vector<std::string>& changedFiles,
                 std::vector<std::string>& problems, std::vector<std::string>* unwritten = nullptr);

/// Runs OnValidate on every component of the hierarchy, inactive objects included, in hierarchy
/// order: what baking does to each file.
void RunDerivations(GameObject& root);

/// Replaces the content file at path (relative to assetsRoot) with text in one step, so that a
/// failed write leaves the old file whole; false with the problem.
bool WriteContentFile(const std::string& assetsRoot, const std::string& path, const std::string& text,
                      std::vector<std::string>& problems);

}  // namespace chimera
