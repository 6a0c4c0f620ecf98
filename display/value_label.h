#pragma once
// The label that shows a non-zero signal's value beside its dot: the
// decimal value in green, in a font sized by the zoom.

#include <cstdint>
#include <string_view>

#include "display/surface.h"

namespace vendrel {

// Every character a label can hold, and the most a label holds
// ("-2147483648").
inline constexpr std::string_view kValueLabelCharacters = "-0123456789";
inline constexpr int kValueLabelLength = 11;

// The style of every label on `dc` at `pixelsPerUnit` pixels per world unit.
TextStyle valueLabelStyle(const Surface& dc, float pixelsPerUnit);

}  // namespace vendrel
