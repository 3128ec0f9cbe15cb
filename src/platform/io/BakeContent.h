#pragma once
// Baking: the edit-time derivations (OnValidate) run over the content and their results are
// stored in the files, which are written back in their canonical form.

#include <string>
#include <vector>

namespace chimera {

/// Loads every scene of the scene list and every prefab under prefabs/ (in an engine of its own,
/// without services; the types must be registered), runs OnValidate on each component in
/// hierarchy order and writes each file back. changedFiles gets the files whose text changed;
/// in check mode they are only listed, not written. False with the problems.
bool BakeContent(const std::string& assetsRoot, bool checkOnly, std::vector<std::string>& changedFiles,
                 std::vector<std::string>& problems);

}  // namespace chimera
