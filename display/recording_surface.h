#pragma once
// A surface that draws nothing and keeps every operation with its integer
// arguments, one readable line each, so tests can compare whole pictures.

#include <string>
#include <vector>

#include "display/surface.h"

namespace vendrel {

class RecordingSurface final : public Surface {
 public:
  explicit RecordingSurface(Extent extent, int pixelsPerInchY = 96)
      : extent_(extent), pixelsPerInchY_(pixelsPerInchY) {}

  Extent windowExtent() const override { return extent_; }
  int pixelsPerInchY() const override { return pixelsPerInchY_; }

  // "ellipse L T R B"
  void ellipse(int left, int top, int right, int bottom) override;
  // "moveto X Y", "lineto X Y"
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  // "brush R,G,B", "restore brush"
  void selectSolidBrush(Rgb colour) override;
  void restoreBrush() override;
  // "text X Y 'TEXT' FACE HEIGHTpx R,G,B"
  void drawText(int x, int y, std::string_view text, const TextStyle& style) override;

  const std::vector<std::string>& operations() const { return operations_; }
  void clear() { operations_.clear(); }
  // Brushes selected and not yet restored; 0 after any complete drawing.
  int openBrushes() const { return openBrushes_; }

 private:
  Extent extent_;
  int pixelsPerInchY_;
  int openBrushes_ = 0;
  std::vector<std::string> operations_;
};

}  // namespace vendrel
