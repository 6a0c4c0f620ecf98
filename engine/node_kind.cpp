/*
 * Converts between kind keywords and codes through the kind table: a keyword by scanning its rows
 * in order, a code by indexing them directly.
 */
#include "engine/node_kind.h"

#include "engine/kind_table.h"

namespace vendrel {

std::int32_t kindFromKeyword(std::string_view word) {
  for (const KindRow& row : kKindTable) {
    if (row.keyword == word) return row.code;
  }
  return kIns;
}

std::string_view keywordOfKind(std::int32_t kind) {
  // This range check comes before indexing, so a stray code from a dump never reads outside the
  // table.
  if (kind < 0 || kind >= kKindCount) return {};
  return kKindTable[static_cast<std::size_t>(kind)].keyword;
}

}  // namespace vendrel
