#pragma once
// Runs the real chimera executable and tells how it ended.

#include <string>
#include <vector>

namespace chimera::testing {

struct ProcessResult {
  /// The exit status, or -1 when a signal ended the process.
  int status = -1;
  /// The signal that ended it, or 0.
  int signal = 0;
  /// What it wrote to its standard output and error, interleaved.
  std::string output;
};

/// In a forked child: becomes chimera with the arguments (exits 127 if it cannot).
[[noreturn]] void ExecChimera(const std::vector<std::string>& arguments);

/// Runs chimera with the arguments and waits for it.
ProcessResult RunChimera(const std::vector<std::string>& arguments);

/// The path of the source tree's assets folder.
std::string SourceAssets();

}  // namespace chimera::testing
