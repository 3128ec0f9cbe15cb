#pragma once
// Records a long session keeps appending to (diagnostic lines, notifications) keep their newest
// entries only: hours of play must not grow them without bound.

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace chimera {

/// Appends entry to history, first dropping the oldest entries so that at most `kept` remain.
template <class T>
void AppendToHistory(std::vector<T>& history, T entry, size_t kept) {
  if (kept == 0) return;
  if (history.size() >= kept)
    history.erase(history.begin(), std::next(history.begin(), static_cast<std::ptrdiff_t>(history.size() - kept + 1)));
  history.push_back(std::move(entry));
}

}  // namespace chimera
