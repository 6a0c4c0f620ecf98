/*
 * Appends one text line per drawing call, numbers written with std::to_string, and counts brushes
 * selected minus restored, so tests can compare operations and check the brush count.
 */
#include "display/recording_surface.h"

namespace vendrel {

namespace {
// The colour {255, 0, 0} is written as 255,0,0.
std::string colourText(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}
}  // namespace

void RecordingSurface::ellipse(int left, int top, int right, int bottom) {
  operations_.push_back("ellipse " + std::to_string(left) + " " + std::to_string(top) + " " +
                        std::to_string(right) + " " + std::to_string(bottom));
}

void RecordingSurface::moveTo(int x, int y) {
  operations_.push_back("moveto " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingSurface::lineTo(int x, int y) {
  operations_.push_back("lineto " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingSurface::selectSolidBrush(Rgb colour) {
  ++openBrushes_;
  operations_.push_back("brush " + colourText(colour));
}

void RecordingSurface::restoreBrush() {
  // Not clamped: a restore without a matching selection takes the count below zero, where a test
  // can see it.
  --openBrushes_;
  operations_.push_back("restore brush");
}

void RecordingSurface::drawText(int x, int y, std::string_view text, const TextStyle& style) {
  // Face and height appear as given, so a height of 0 prints as 0px.
  operations_.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " '" + std::string(text) +
                        "' " + std::string(style.face) + " " + std::to_string(style.height) + "px " +
                        colourText(style.colour));
}

}  // namespace vendrel
