/*
 * Prepare makes each chunk's array once; add and find reach it through the cursor, which, like
 * prepare, remembers its last chunk so that runs of nearby nodes skip the hash lookup.
 */
#include "python/rows_by_address.h"

#include <algorithm>

namespace vendrel::python {

void RowsByAddress::prepare(const Node* node) {
  const std::uintptr_t chunk = address(node) >> kChunkBits;
  if (prepared_ && chunk == lastPrepared_) return;
  prepared_ = true;
  lastPrepared_ = chunk;
  auto& rows = chunks_[chunk];
  // A new chunk starts as all -1, so find answers -1 until add sets a row.
  if (rows) return;
  rows = std::make_unique<std::int32_t[]>(kSlots);
  std::fill_n(rows.get(), kSlots, -1);
}

std::int32_t* RowsByAddress::Cursor::rowsOf(std::uintptr_t address) {
  const std::uintptr_t chunk = address >> kChunkBits;
  if (lastRows_ != nullptr && chunk == lastChunk_) return lastRows_;
  const auto found = table_->chunks_.find(chunk);
  if (found == table_->chunks_.end()) return nullptr;
  lastChunk_ = chunk;
  lastRows_ = found->second.get();
  return lastRows_;
}

}  // namespace vendrel::python
