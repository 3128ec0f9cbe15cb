#pragma once
// How much memory the process holds in RAM, as the system counts it: what grows when something
// is kept that should have been let go.

#include <optional>

namespace chimera {

/// The resident set size in bytes; none where the system does not tell (a browser).
std::optional<long long> ResidentBytes();

}  // namespace chimera
