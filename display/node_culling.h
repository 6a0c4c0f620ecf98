#pragma once
// Which nodes can leave a mark on a surface. A node is passed over only when
// a box around everything drawn for it (circle, kind symbol, signal dots and
// value labels, pen width and smoothing included) lies wholly outside the
// surface's visible area, so a picture drawn without the nodes passed over
// has the same pixels as one drawn with all of them.
//
// The box is found from the node's centre and size alone, without its
// heading: a side vector is never longer along an axis than size times the
// scale.

#include <array>
#include <optional>

#include "display/node_look.h"
#include "display/picture_frame.h"
#include "display/surface.h"
#include "display/value_label.h"

namespace vendrel {

class NodeCulling {
 public:
  // For drawing on `dc` with `mode` (DRAW_BODIES, DRAW_SIGNALS,
  // DRAW_VALUES); asks the surface once for its visible area and the reach
  // of value labels.
  NodeCulling(const Surface& dc, const PictureFrame& frame, int mode);

  // False when nothing drawn for `node` in this mode can show, including
  // when it would not be drawn at all.
  bool mayShow(const NodeLook& node) const;

  // World coordinates that hold the centre of every node whose size is at
  // most `largestSize` in magnitude and which may show, with room to spare:
  // nodes centred outside can be passed over unread. Nothing when no such
  // bounds are known.
  struct WorldBox {
    double left;
    double bottom;
    double right;
    double top;
  };
  std::optional<WorldBox> centresThatMayShow(double largestSize) const;

  // True when every node no larger than `largestSize` in magnitude is drawn
  // as nothing but the mark of a line of no length at its centre: its body's
  // radius (and so every dot's) is below a pixel, its side vectors truncate
  // to 0 on both axes, and no label is drawn.
  bool drawsOnlyCentreMarks(double largestSize) const;

  const PictureFrame& frame() const { return frame_; }
  // Where drawing can leave a mark; nothing when the surface cannot tell.
  const std::optional<LogicalBox>& visibleArea() const { return area_; }

 private:
  bool overlaps(double left, double bottom, double right, double top) const;
  // How far from its centre, in pixels, a node of `size` reaches: a side
  // vector along either axis, and everything drawn for its body.
  struct Reach {
    double side;
    double body;
  };
  Reach reachOf(double size) const;

  PictureFrame frame_;
  bool drawsAnything_ = false;
  bool drawsLabels_ = false;
  std::optional<LogicalBox> area_;
  // By the number of characters, 1 to kValueLabelLength.
  std::array<std::optional<LogicalBox>, kValueLabelLength + 1> labelReach_{};
  float pixelsPerUnit_ = 0;
};

}  // namespace vendrel
