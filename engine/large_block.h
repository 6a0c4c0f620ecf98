#pragma once
// Memory for the stores that grow with a network (nodes, cells), taken in
// blocks of 2 MiB aligned to 2 MiB. Where the kernel offers it, such a block
// is backed by one huge page: a walk over a million nodes then needs one
// address translation per 2 MiB instead of one per 4 KiB, and misses far
// less in the translation cache.

#include <cstddef>
#include <memory>

namespace vendrel {

struct FreeLargeBlock {
  void operator()(std::byte* block) const;
};
using LargeBlock = std::unique_ptr<std::byte[], FreeLargeBlock>;

inline constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;

// A block of kLargeBlockBytes; `hugePages` asks for huge pages (a hint only:
// a small network's first block is better left to ordinary pages, which are
// resident only where touched). Throws std::bad_alloc when memory is out, as
// new does.
LargeBlock allocateLargeBlock(bool hugePages);

}  // namespace vendrel
