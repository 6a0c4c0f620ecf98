#pragma once
// The drawing operations the renderer needs, in logical units: one unit per
// pixel, origin at the centre of the client area, y growing upwards.
//
// A surface starts with a solid black pen of width 2 and a white brush; every
// outline and line uses that pen, every circle that brush unless a solid
// brush has been selected for one shape.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vendrel {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Extent {
  int width = 0;
  int height = 0;
};

// A rectangle in logical units (y upwards).
struct LogicalBox {
  double left = 0;
  double bottom = 0;
  double right = 0;
  double top = 0;
};

// A font used for one piece of text.
struct TextStyle {
  std::string_view face;
  int height = 0;  // character height in logical units (at least 1)
  Rgb colour;
};

class Surface {
 public:
  virtual ~Surface() = default;

  // The client area's size in pixels.
  virtual Extent windowExtent() const = 0;
  // Logical pixels per inch, vertically (96 on an ordinary screen).
  virtual int pixelsPerInchY() const = 0;

  // Outlines the ellipse inscribed in the rectangle and fills it with the
  // current brush. The corners may come in either order.
  virtual void ellipse(int left, int top, int right, int bottom) = 0;
  virtual void moveTo(int x, int y) = 0;
  // A line from the current point to (x, y), which becomes the current point.
  // A line of no length marks one pixel in the pen's colour: the one whose
  // top-left corner is the point, as the screen shows it. (Shapes smaller
  // than a pixel are drawn so, and a network zoomed far out is a field of
  // such dots.)
  virtual void lineTo(int x, int y) = 0;

  // Makes a solid brush of `colour` current until restoreBrush().
  virtual void selectSolidBrush(Rgb colour) = 0;
  virtual void restoreBrush() = 0;

  // `text` with its top-left corner at (x, y), on a transparent background.
  virtual void drawText(int x, int y, std::string_view text, const TextStyle& style) = 0;

  // The part of the logical plane where drawing can leave a mark: whatever
  // lies wholly outside it is invisible. Nothing when the surface cannot
  // tell; then everything is drawn.
  virtual std::optional<LogicalBox> visibleArea() const { return std::nullopt; }
  // A box, relative to the point given to drawText, holding every pixel that
  // any text of at most `length` of `characters` in `style` may touch.
  // Nothing when the surface cannot tell.
  virtual std::optional<LogicalBox> textReach(const TextStyle& style, std::string_view characters,
                                              int length) const {
    (void)style;
    (void)characters;
    (void)length;
    return std::nullopt;
  }

  // Character height of a font of `tenthsOfPoint` on this surface:
  // pixels-per-inch * size / 720 in integer arithmetic (negative sizes give 0,
  // absurd ones saturate).
  int pointFontHeight(std::int64_t tenthsOfPoint) const;
};

}  // namespace vendrel
