#pragma once
// The 25 node kinds, their fixed codes and their keywords (each kind's
// keyword, step and inputs are its row of the kind table, kind_table.h).
//
// Codes are stored in dump and animation files and select the drawn symbol,
// so they never change. A node's kind is kept as a plain int32 because a dump
// may carry any code; codes outside 0..24 do nothing and draw as a bare body.

#include <cstdint>
#include <string_view>

namespace vendrel {

enum NodeKind : std::int32_t {
  kStore = 0,
  kIns = 1,
  kWire = 2,
  kNot = 3,
  kThrust = 4,
  kFuse = 5,
  kRFuse = 6,
  kLFuse = 7,
  kToggle = 8,
  kDelta = 9,
  kNDelta = 10,
  kDetect = 11,
  kOr = 12,
  kRUnfuse = 13,
  kLUnfuse = 14,
  kCross = 15,
  kKeypress = 16,
  kPulse = 17,
  kRSlide = 18,
  kLSlide = 19,
  kCreator = 20,
  kMaj = 21,
  kNotNot = 22,
  kPush = 23,
  kEqual = 24,
};

inline constexpr std::int32_t kKindCount = 25;

// Exact, case-sensitive lookup; any other word means "ins".
std::int32_t kindFromKeyword(std::string_view word);

// The keyword of a code, or an empty view for a code outside 0..24.
std::string_view keywordOfKind(std::int32_t kind);

}  // namespace vendrel
