#include "engine/large_block.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vendrel {

void FreeLargeBlock::operator()(std::byte* block) const { std::free(block); }

LargeBlock allocateLargeBlock(bool hugePages) {
  auto* block = static_cast<std::byte*>(std::aligned_alloc(kLargeBlockBytes, kLargeBlockBytes));
  if (block == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Refused where huge pages are off; the block works the same either way.
  if (hugePages) static_cast<void>(madvise(block, kLargeBlockBytes, MADV_HUGEPAGE));
#else
  static_cast<void>(hugePages);
#endif
  return LargeBlock(block);
}

}  // namespace vendrel
