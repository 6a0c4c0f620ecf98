#pragma once
// Pictures zoomed out so far that every node is a dot. There a node's
// circle, kind symbol and signal dots are all smaller than a pixel and its
// side vectors come out as 0, so each of its shapes is drawn as the mark a
// line of no length leaves at its centre, and no value label is drawn
// (NodeCulling::drawsOnlyCentreMarks). Such a picture is the set of its
// nodes' centre pixels in the pen's colour, the same whatever order the
// nodes come in and however many share a pixel: so each pixel is noted once
// and marked once, and the nodes are not drawn one by one.

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <vector>

#include "display/node_culling.h"
#include "display/picture_frame.h"
#include "display/surface.h"
#include "engine/network.h"

namespace vendrel {

class CentreMarks {
 public:
  // Notes the centre marks of `network` as drawn with `culling` (its frame,
  // mode and visible area), reading only the cells that may show. False,
  // with nothing noted, when that picture is not one of dots alone, or its
  // visible area is unknown or too large to note.
  bool collect(const Network& network, const NodeCulling& culling);
  // Marks every noted pixel on `dc`, as drawing each node would; stops
  // early when `stop` is requested.
  void draw(Surface& dc, std::stop_token stop = {}) const;
  // Pixels noted.
  std::size_t count() const;

 private:
  bool start(const NodeCulling& culling);
  void add(double x, double y);

  PictureFrame frame_;
  // The noted logical pixels, row by row from (left_, bottom_).
  std::int64_t left_ = 0;
  std::int64_t bottom_ = 0;
  std::int64_t columns_ = 0;
  std::int64_t rows_ = 0;
  std::vector<std::uint64_t> bits_;
};

}  // namespace vendrel
