#pragma once
// What a call to drawNetwork draws. The view draws all bodies first and all
// signal marks second, so that marks always lie on top.

namespace vendrel {

inline constexpr int DRAW_SIGNALS = 1;  // a dot on each side: red if its signal is non-zero, white if 0
inline constexpr int DRAW_VALUES = 2;   // the value beside each red dot; needs DRAW_SIGNALS too
inline constexpr int DRAW_BODIES = 4;   // circles and kind symbols

}  // namespace vendrel
