#pragma once
// How much memory the process holds in RAM, as the system counts it: what grows when something
// is kept that should have been let go. The pages of the program's files (its code, its
// libraries) count too, but the system drops them when memory runs short and reads them back
// when they are run, so on a busy machine they come and go with the load, not with the program;
// the private part leaves them out. Beside it, what the program holds on the heap, as the
// allocator counts it: under a sanitizer the resident figures also hold the sanitizer's own
// bookkeeping (freed blocks it keeps back to catch late uses, the call stacks it records), which
// the heap figure leaves out.

#include <optional>

namespace chimera {

/// The resident set size in bytes; none where the system does not tell (a browser).
std::optional<long long> ResidentBytes();

/// The part of the resident set that is the process's own (heap, stacks, its other anonymous
/// memory): the resident set less the pages it shares with files; none where the system does not
/// tell.
std::optional<long long> PrivateResidentBytes();

/// The bytes allocated from the heap and not yet freed, as the allocator counts them (the
/// sanitizer's allocator in a sanitizer build, the C library's otherwise); none where the
/// allocator does not tell.
std::optional<long long> HeapBytesInUse();

}  // namespace chimera
