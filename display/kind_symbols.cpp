/*
 * Holds each node kind's symbol as a constant table of strokes and checks at compile time that
 * every kind code from 0 to kKindCount - 1 has exactly one entry. It then re-indexes the table by
 * code, so kindSymbol is a bounds check and an array read. symbolReach scans every stroke once, on
 * its first call, for the farthest point and the largest dot; node culling uses these to bound
 * what a node can draw.
 */
#include "display/kind_symbols.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/node_kind.h"

namespace vendrel {

namespace {
using T = SymbolStroke::Type;

// Dots keep their centre in a1, b1 and leave the second point at 0, while lines keep a fraction of
// 0, so every stroke has one shape whatever its type.
constexpr SymbolStroke line(double a1, double b1, double a2, double b2) { return {T::Line, a1, b1, a2, b2, 0}; }
constexpr SymbolStroke openDot(double fraction, double a, double b) { return {T::OpenDot, a, b, 0, 0, fraction}; }
constexpr SymbolStroke filledDot(double fraction, double a, double b) {
  return {T::FilledDot, a, b, 0, 0, fraction};
}

// Each table lists strokes in drawing order, in (a, b) steps along the side vectors; for example,
// the store's dot sits half a side vector towards the front.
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

// Pairs a code with its strokes, so the list below need not be written in code order.
struct KindSymbol {
  std::int32_t code;
  std::span<const SymbolStroke> strokes;
};

// Every kind's symbol; `ins` shows the circle alone.
constexpr KindSymbol kKindSymbols[] = {
    {kStore, kStoreSymbol},
    {kIns, {}},
    {kWire, kWireSymbol},
    {kNot, kNotSymbol},
    {kThrust, kThrustSymbol},
    {kFuse, kFuseSymbol},
    {kRFuse, kRFuseSymbol},
    {kLFuse, kLFuseSymbol},
    {kToggle, kToggleSymbol},
    {kDelta, kDeltaSymbol},
    {kNDelta, kNDeltaSymbol},
    {kDetect, kDetectSymbol},
    {kOr, kOrSymbol},
    {kRUnfuse, kRUnfuseSymbol},
    {kLUnfuse, kLUnfuseSymbol},
    {kCross, kCrossSymbol},
    {kKeypress, kKeypressSymbol},
    {kPulse, kPulseSymbol},
    {kRSlide, kRSlideSymbol},
    {kLSlide, kLSlideSymbol},
    {kCreator, kCreatorSymbol},
    {kMaj, kMajSymbol},
    {kNotNot, kNotNotSymbol},
    {kPush, kPushSymbol},
    {kEqual, kEqualSymbol},
};

// Whether every code from 0 to kKindCount - 1 has exactly one symbol.
constexpr bool everyKindOnce() {
  // Counts the rows for each code: a code out of range, missing or listed twice makes the
  // static_assert below fail. A change to kKindCount without a matching row therefore stops the
  // build.
  std::array<int, kKindCount> seen{};
  for (const KindSymbol& symbol : kKindSymbols) {
    if (symbol.code < 0 || symbol.code >= kKindCount) return false;
    ++seen[static_cast<std::size_t>(symbol.code)];
  }
  for (const int count : seen) {
    if (count != 1) return false;
  }
  return true;
}
static_assert(everyKindOnce(), "every kind has one symbol");

// Indexed by kind code.
constexpr std::array<std::span<const SymbolStroke>, kKindCount> kSymbols = [] {
  // Spans that are value-initialised are empty. Because every code is checked to appear once, each
  // slot is set from its row, and ins is set to its explicit empty span.
  std::array<std::span<const SymbolStroke>, kKindCount> byCode{};
  for (const KindSymbol& symbol : kKindSymbols) byCode[static_cast<std::size_t>(symbol.code)] = symbol.strokes;
  return byCode;
}();
}  // namespace

std::span<const SymbolStroke> kindSymbol(std::int32_t kind) {
  // Negative or too-large codes give an empty span, the same as ins, so they draw no strokes.
  if (kind < 0 || kind >= kKindCount) return {};
  return kSymbols[static_cast<std::size_t>(kind)];
}

SymbolReach symbolReach() {
  // The function-local static is built once, on the first call, and every later call returns the
  // same values.
  static const SymbolReach reach = [] {
    SymbolReach r;
    for (const auto symbol : kSymbols) {
      for (const SymbolStroke& s : symbol) {
        // |a| + |b| bounds how far a point a * side0 + b * side1 lies from the centre along either
        // axis, in side vectors. With these tables, steps comes to 1, for example at (0.5, 0.5) in
        // the thrust symbol, and dotFraction to 0.25.
        r.steps = std::max(r.steps, std::fabs(s.a1) + std::fabs(s.b1));
        // Only a line has a second point; a dot's a2 and b2 are skipped.
        if (s.type == T::Line) r.steps = std::max(r.steps, std::fabs(s.a2) + std::fabs(s.b2));
        r.dotFraction = std::max(r.dotFraction, s.fraction);
      }
    }
    return r;
  }();
  return reach;
}

}  // namespace vendrel
