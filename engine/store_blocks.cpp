#include "engine/store_blocks.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vendrel {

void FreeStoreBlock::operator()(std::byte* block) const { std::free(block); }

StoreBlock allocateStoreBlock(std::size_t bytes) {
  const std::size_t alignment = bytes == kHugePageBytes ? kHugePageBytes : kRecordAlignment;
  auto* block = static_cast<std::byte*>(std::aligned_alloc(alignment, bytes));
  if (block == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Refused where huge pages are off; the block works the same either way.
  if (bytes == kHugePageBytes) static_cast<void>(madvise(block, bytes, MADV_HUGEPAGE));
#endif
  return StoreBlock(block);
}

std::byte* BlockList::nextRecord() {
  if (usedInLast_ == fitInLast_) {
    const std::size_t bytes = storeBlockBytes(blocks_.size());
    blocks_.push_back(allocateStoreBlock(bytes));
    fitInLast_ = bytes / recordBytes_;
    usedInLast_ = 0;
  }
  return blocks_.back().get() + usedInLast_++ * recordBytes_;
}

}  // namespace vendrel
