#pragma once
// The line symbol drawn inside each node's circle to show its kind.
//
// Points are given as (a, b): a steps from the centre towards side 0 (the
// front), b towards side 1, in units of the node's side vectors. A dot's
// radius is a fraction of the body's pixel radius.

#include <cstdint>
#include <span>

namespace vendrel {

struct SymbolStroke {
  enum class Type : std::uint8_t { Line, OpenDot, FilledDot };
  Type type = Type::Line;
  double a1 = 0, b1 = 0;  // a line's first point, or a dot's centre
  double a2 = 0, b2 = 0;  // a line's second point
  double fraction = 0;    // a dot's radius relative to the body
};

// The strokes of `kind` in drawing order; empty for `ins` and for any code
// outside 0..24.
std::span<const SymbolStroke> kindSymbol(std::int32_t kind);

// How far any kind's symbol reaches from the centre: `steps` bounds |a| + |b|
// over every point, `dotFraction` every dot's fraction.
struct SymbolReach {
  double steps = 0;
  double dotFraction = 0;
};
SymbolReach symbolReach();

}  // namespace vendrel
