#pragma once
// A picture of a network painted in two steps: first what can show is
// copied out of the network, which must stand still only meanwhile; then it
// is painted, while the simulation may run on. Zoomed out so far that every
// node is a dot, the copy is the set of those dots' pixels (CentreMarks);
// otherwise it is the nodes that can show.

#include <QPainter>
#include <stop_token>
#include <vector>

#include "display/centre_marks.h"
#include "display/node_look.h"
#include "display/qt/qt_surface.h"
#include "display/view_mapping.h"
#include "engine/network.h"

namespace vendrel {

// What a picture copies out of a network. A caller that paints often keeps
// one and passes it every time, so that its memory is reused.
struct NetworkCopy {
  std::vector<NodeLook> looks;
  CentreMarks marks;
  bool dotsOnly = false;  // the marks hold the picture, not the looks
};

class NetworkPainter {
 public:
  // Paints on `painter`, whose client area is view.width x view.height
  // device pixels from its origin: all bodies first, then the marks that
  // `showFlags` (DRAW_SIGNALS, DRAW_VALUES) asks for.
  NetworkPainter(QPainter& painter, const ViewMapping& view, int showFlags, NetworkCopy& copy);

  // Replaces the copy with what of `network` can show.
  void capture(const Network& network);
  // Paints the copy, leaving the background alone; stops early when `stop`
  // is requested.
  void paint(std::stop_token stop = {});

 private:
  QtSurface surface_;
  ViewMapping view_;
  int showFlags_;
  NetworkCopy& copy_;
};

}  // namespace vendrel
