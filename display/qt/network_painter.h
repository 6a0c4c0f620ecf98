#pragma once
// A picture of a network painted in two steps: first the nodes that can show
// are copied out of the network, which must stand still only meanwhile; then
// they are painted, while the simulation may run on.

#include <QPainter>
#include <vector>

#include "display/node_culling.h"
#include "display/node_look.h"
#include "display/qt/qt_surface.h"
#include "display/view_mapping.h"
#include "engine/network.h"

namespace vendrel {

class NetworkPainter {
 public:
  // Paints on `painter`, whose client area is view.width x view.height
  // device pixels from its origin: all bodies first, then the marks that
  // `showFlags` (DRAW_SIGNALS, DRAW_VALUES) asks for. `looks` holds the
  // copied nodes; a caller that paints often passes the same vector every
  // time, so that its memory is reused.
  NetworkPainter(QPainter& painter, const ViewMapping& view, int showFlags, std::vector<NodeLook>& looks);

  // Replaces the copied nodes with those of `network` that can show.
  void capture(const Network& network);
  // Paints the copied nodes. Leaves the background alone.
  void paint();

 private:
  QtSurface surface_;
  ViewMapping view_;
  int showFlags_;
  std::vector<NodeLook>& looks_;
};

}  // namespace vendrel
