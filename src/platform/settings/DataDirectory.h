#pragma once
// Where the game keeps what it stores between runs.

#include <filesystem>

namespace chimera {

/// $XDG_DATA_HOME/chimera, else $HOME/.local/share/chimera, created with its parents when
/// missing. A directory that cannot be created is still returned: the store that uses it
/// reports the problem.
std::filesystem::path DefaultDataDirectory();

}  // namespace chimera
