#include "display/kind_symbols.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/node_kind.h"

namespace vendrel {

namespace {
using T = SymbolStroke::Type;

constexpr SymbolStroke line(double a1, double b1, double a2, double b2) { return {T::Line, a1, b1, a2, b2, 0}; }
constexpr SymbolStroke openDot(double fraction, double a, double b) { return {T::OpenDot, a, b, 0, 0, fraction}; }
constexpr SymbolStroke filledDot(double fraction, double a, double b) {
  return {T::FilledDot, a, b, 0, 0, fraction};
}

constexpr SymbolStroke kStoreSymbol[] = {line(-1, 0, 1, 0), line(0, -0.5, 0, 0.5), filledDot(0.25, 0.5, 0)};
constexpr SymbolStroke kWireSymbol[] = {line(0, 0, 1, 0)};
constexpr SymbolStroke kNotSymbol[] = {line(0, 0, 1, 0), openDot(0.125, 0, 0)};
constexpr SymbolStroke kThrustSymbol[] = {line(-1, 0, 0.5, 0.5), line(-1, 0, 0.5, -0.5)};
constexpr SymbolStroke kFuseSymbol[] = {line(1, 0, -1, 0), line(0, 0, 0.5, 0.5), line(0, 0, 0.5, -0.5),
                                        filledDot(0.125, 0, 0)};
constexpr SymbolStroke kRFuseSymbol[] = {line(1, 0, -1, 0), line(0, 0, 0.5, 0.5), filledDot(0.125, 0, 0)};
constexpr SymbolStroke kLFuseSymbol[] = {line(1, 0, -1, 0), line(0, 0, 0.5, -0.5), filledDot(0.125, 0, 0)};
constexpr SymbolStroke kToggleSymbol[] = {line(-1, 0, 1, 0), line(0, -1, 0, 1), filledDot(0.125, 0, 1),
                                          openDot(0.125, 0, -1)};
constexpr SymbolStroke kDeltaSymbol[] = {line(0, 0, 1, 0), line(0, -1, 0, 1)};
constexpr SymbolStroke kNDeltaSymbol[] = {line(0, 0, 1, 0), line(0, -1, 0, 1), openDot(0.125, 0, 0)};
constexpr SymbolStroke kDetectSymbol[] = {line(0, 0, 0.5, 0.5), line(0, 0, 0.5, -0.5), line(0, 0, -1, 0)};
constexpr SymbolStroke kOrSymbol[] = {line(0, 0, 1, 0), line(0, -1, 0, 1), openDot(0.25, 0, 0)};
constexpr SymbolStroke kRUnfuseSymbol[] = {line(1, 0, -1, 0), line(0, 0, 0.5, 0.5), openDot(0.125, 0, 0)};
constexpr SymbolStroke kLUnfuseSymbol[] = {line(1, 0, -1, 0), line(0, 0, 0.5, -0.5), openDot(0.125, 0, 0)};
constexpr SymbolStroke kCrossSymbol[] = {line(0, 0, 1, 0), line(0, 0, 0, 1)};
constexpr SymbolStroke kKeypressSymbol[] = {line(0, 0, 1, 0), line(0, -0.5, 0, 0.5)};
constexpr SymbolStroke kPulseSymbol[] = {line(0, 0, 1, 0), line(0, 0, 0.25, 0.25), line(0, 0, 0.25, -0.25)};
constexpr SymbolStroke kRSlideSymbol[] = {line(0, 0, -1, 0), line(0, -1, 0, 1), line(0, 1, 0.25, 0.25),
                                          line(0, 1, -0.25, 0.25)};
constexpr SymbolStroke kLSlideSymbol[] = {line(0, 0, -1, 0), line(0, -1, 0, 1), line(0, -1, 0.25, -0.25),
                                          line(0, -1, -0.25, -0.25)};
constexpr SymbolStroke kCreatorSymbol[] = {line(0, 0, 0.5, 0.5), line(0, 0, 0.5, -0.5), filledDot(0.25, 0.5, 0)};
constexpr SymbolStroke kMajSymbol[] = {line(-1, 0, 1, 0), line(0, 1, 1, 0), line(0, -1, 1, 0)};
constexpr SymbolStroke kNotNotSymbol[] = {line(0, 0, 1, 0), openDot(0.125, 0, 0), openDot(0.125, 0.5, 0)};
constexpr SymbolStroke kPushSymbol[] = {line(-1, 0, 0, 0), line(0, -1, 0, 1), line(0.2, -0.8, 0.2, 0.8)};
constexpr SymbolStroke kEqualSymbol[] = {line(0, 0, 1, 0), line(0, -1, 0, 1), line(-0.4, -0.5, -0.4, 0.5),
                                         line(-0.4, 0, -1, 0)};

// Indexed by kind code; `ins` shows the circle alone.
constexpr std::array<std::span<const SymbolStroke>, kKindCount> kSymbols = {
    kStoreSymbol,  {},             kWireSymbol,    kNotSymbol,     kThrustSymbol,   kFuseSymbol,
    kRFuseSymbol,  kLFuseSymbol,   kToggleSymbol,  kDeltaSymbol,   kNDeltaSymbol,   kDetectSymbol,
    kOrSymbol,     kRUnfuseSymbol, kLUnfuseSymbol, kCrossSymbol,   kKeypressSymbol, kPulseSymbol,
    kRSlideSymbol, kLSlideSymbol,  kCreatorSymbol, kMajSymbol,     kNotNotSymbol,   kPushSymbol,
    kEqualSymbol,
};
}  // namespace

std::span<const SymbolStroke> kindSymbol(std::int32_t kind) {
  if (kind < 0 || kind >= kKindCount) return {};
  return kSymbols[static_cast<std::size_t>(kind)];
}

SymbolReach symbolReach() {
  static const SymbolReach reach = [] {
    SymbolReach r;
    for (const auto symbol : kSymbols) {
      for (const SymbolStroke& s : symbol) {
        r.steps = std::max(r.steps, std::fabs(s.a1) + std::fabs(s.b1));
        if (s.type == T::Line) r.steps = std::max(r.steps, std::fabs(s.a2) + std::fabs(s.b2));
        r.dotFraction = std::max(r.dotFraction, s.fraction);
      }
    }
    return r;
  }();
  return reach;
}

}  // namespace vendrel
