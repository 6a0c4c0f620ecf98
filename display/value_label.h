#pragma once
// The label that shows a non-zero signal's value beside its dot: the
// decimal value in green, in a font sized by the zoom.
//
// Zoomed out so far that the font would come out 0 pixels high, labels are
// not drawn: the surface's default font would apply, and labels many times
// larger than their nodes would hide the network and tell nothing.

#include <cstdint>
#include <optional>
#include <string_view>

#include "display/surface.h"

namespace vendrel {

// Every character a label can hold, and the most a label holds
// ("-2147483648").
inline constexpr std::string_view kValueLabelCharacters = "-0123456789";
inline constexpr int kValueLabelLength = 11;

// The style of every label on `dc` at `pixelsPerUnit` pixels per world
// unit; nothing when labels are not drawn at that zoom.
std::optional<TextStyle> valueLabelStyle(const Surface& dc, float pixelsPerUnit);

}  // namespace vendrel
