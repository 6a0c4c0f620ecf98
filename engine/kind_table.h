#pragma once
// Every node kind in one row: its code, its keyword, its logic step, the
// ports whose inputs that step may read and whether it writes its front at
// every step. The keyword lookup (node_kind.cpp), the steps' dispatch,
// portsReadBy and computesFront (behaviours.cpp) are all read from here, so a kind is added by adding its row (and its step, in the file of
// its family, declared in behaviours.h); the display's symbols are indexed
// by the same codes (display/kind_symbols.cpp).
//
// The codes are stored in dump and animation files and never change; each
// row sits at the index of its code.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/behaviours.h"
#include "engine/node_kind.h"

namespace vendrel {

// Whether a kind's step writes its front at every step, so that a value set
// there beforehand is never shown, or keeps it (computesFront).
enum class Front : bool { kept, computed };

struct KindRow {
  std::int32_t code;
  std::string_view keyword;
  StepFunction step;
  // The ports whose inputs the step may read, as bits (1 << port): the
  // inputs scanned ahead of the steps on several threads. A port missing
  // here costs only speed: the step scans it itself.
  std::uint8_t reads;
  Front front;
};

namespace kind_ports {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kBack = 1U << 2;
inline constexpr std::uint8_t kLeft = 1U << 3;
inline constexpr std::uint8_t kSides = 1U << 1 | 1U << 3;
inline constexpr std::uint8_t kBackAndSides = kBack | kSides;
}  // namespace kind_ports

inline constexpr std::array<KindRow, kKindCount> kKindTable = [] {
  using namespace kind_ports;
  return std::array<KindRow, kKindCount>{{
      {kStore, "store", kinds::store, kBackAndSides, Front::kept},
      {kIns, "ins", kinds::ins, kNone, Front::kept},
      {kWire, "wire", kinds::wire, kBack, Front::computed},
      {kNot, "not", kinds::invert, kBack, Front::computed},
      {kThrust, "thrust", kinds::thrust, kBack, Front::kept},
      {kFuse, "fuse", kinds::fuse, kBack, Front::kept},
      {kRFuse, "rfuse", kinds::rfuse, kBack, Front::kept},
      {kLFuse, "lfuse", kinds::lfuse, kBack, Front::kept},
      {kToggle, "toggle", kinds::toggle, kSides, Front::kept},
      {kDelta, "delta", kinds::delta, kBack, Front::computed},
      {kNDelta, "ndelta", kinds::ndelta, kBack, Front::computed},
      {kDetect, "detect", kinds::detect, kNone, Front::kept},
      {kOr, "or", kinds::sum, kSides, Front::computed},
      {kRUnfuse, "runfuse", kinds::runfuse, kBack, Front::kept},
      {kLUnfuse, "lunfuse", kinds::lunfuse, kBack, Front::kept},
      {kCross, "cross", kinds::cross, kBack | kLeft, Front::computed},
      {kKeypress, "keypress", kinds::keypress, kNone, Front::computed},
      {kPulse, "pulse", kinds::pulse, kBack, Front::computed},
      {kRSlide, "rslide", kinds::rslide, kBack, Front::kept},
      {kLSlide, "lslide", kinds::lslide, kBack, Front::kept},
      {kCreator, "creator", kinds::creator, kBack, Front::kept},
      {kMaj, "maj", kinds::majority, kBackAndSides, Front::computed},
      {kNotNot, "notnot", kinds::notnot, kBack, Front::computed},
      {kPush, "push", kinds::push, kBack, Front::kept},
      {kEqual, "equal", kinds::equal, kBackAndSides, Front::computed},
  }};
}();

static_assert(
    [] {
      for (std::size_t i = 0; i < kKindTable.size(); ++i) {
        if (kKindTable[i].code != static_cast<std::int32_t>(i) || kKindTable[i].keyword.empty()) return false;
      }
      return true;
    }(),
    "every kind's row sits at its code");

}  // namespace vendrel
