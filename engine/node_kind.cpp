#include "engine/node_kind.h"

#include <array>

namespace vendrel {

namespace {
constexpr std::array<std::string_view, kKindCount> kKeywords = {
    "store",   "ins",     "wire",   "not",      "thrust", "fuse",   "rfuse",
    "lfuse",   "toggle",  "delta",  "ndelta",   "detect", "or",     "runfuse",
    "lunfuse", "cross",   "keypress", "pulse",  "rslide", "lslide", "creator",
    "maj",     "notnot",  "push",   "equal",
};
}  // namespace

std::int32_t kindFromKeyword(std::string_view word) {
  for (std::int32_t code = 0; code < kKindCount; ++code) {
    if (kKeywords[static_cast<std::size_t>(code)] == word) return code;
  }
  return kIns;
}

std::string_view keywordOfKind(std::int32_t kind) {
  if (kind < 0 || kind >= kKindCount) return {};
  return kKeywords[static_cast<std::size_t>(kind)];
}

}  // namespace vendrel
