#pragma once
// A drawing surface on a QPainter, for windows, images and printers.
//
// Logical coordinates are turned into device pixels by the view mapping
// (origin at the client centre, y upwards) without a painter transform, so
// that text stays upright. Coordinates are passed on as reals: far-away
// shapes are clipped by the painter, never wrapped.

#include <QPainter>
#include <vector>

#include "display/surface.h"
#include "display/view_mapping.h"

namespace vendrel {

class QtSurface final : public Surface {
 public:
  // Draws on `painter`'s device, whose client area is clientSize pixels.
  // Selects the black pen of width 2 and the white brush; the painter's
  // previous state comes back when the surface goes.
  QtSurface(QPainter& painter, Extent clientSize);
  ~QtSurface() override;
  QtSurface(const QtSurface&) = delete;
  QtSurface& operator=(const QtSurface&) = delete;

  Extent windowExtent() const override { return clientSize_; }
  int pixelsPerInchY() const override;

  void ellipse(int left, int top, int right, int bottom) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  void selectSolidBrush(Rgb colour) override;
  void restoreBrush() override;
  void drawText(int x, int y, std::string_view text, const TextStyle& style) override;

  // The painter's device, mapped back through the painter's transform and
  // cut to its clip.
  std::optional<LogicalBox> visibleArea() const override;
  // From the font's metrics: the widest advance per character and the box
  // of every glyph's ink, with a margin for smoothing and hinting.
  std::optional<LogicalBox> textReach(const TextStyle& style, std::string_view characters,
                                      int length) const override;

 private:
  QPointF toDevice(int x, int y) const;
  // What a line of no length leaves: the pixel whose top-left corner is `at`.
  void markPixel(QPointF at);

  QPainter& painter_;
  Extent clientSize_;
  ViewMapping mapping_;
  QPointF current_;
  std::vector<QBrush> savedBrushes_;
  QColor penColour_;
  bool wholePixels_ = false;  // a logical pixel is whole device pixels
};

}  // namespace vendrel
