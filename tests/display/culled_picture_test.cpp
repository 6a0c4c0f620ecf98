// Passing over the nodes that cannot show changes no pixel: pictures drawn
// with culling are compared, pixel for pixel, with pictures of every node.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "display/draw_mode.h"
#include "display/qt/network_image.h"
#include "display/qt/network_painter.h"
#include "display/node_culling.h"
#include "display/node_look.h"
#include "display/picture_frame.h"
#include "display/qt/qt_surface.h"
#include "display/renderer.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

// Draws through a Qt surface but claims to know nothing of what shows, so
// that every node is drawn.
class UnculledSurface final : public Surface {
 public:
  explicit UnculledSurface(QtSurface& inner) : inner_(inner) {}
  Extent windowExtent() const override { return inner_.windowExtent(); }
  int pixelsPerInchY() const override { return inner_.pixelsPerInchY(); }
  void ellipse(int left, int top, int right, int bottom) override { inner_.ellipse(left, top, right, bottom); }
  void moveTo(int x, int y) override { inner_.moveTo(x, y); }
  void lineTo(int x, int y) override { inner_.lineTo(x, y); }
  void selectSolidBrush(Rgb colour) override { inner_.selectSolidBrush(colour); }
  void restoreBrush() override { inner_.restoreBrush(); }
  void drawText(int x, int y, std::string_view text, const TextStyle& style) override {
    inner_.drawText(x, y, text, style);
  }

 private:
  QtSurface& inner_;
};

QImage blankImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);  // 96 dots per inch, as pictures have
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  return image;
}

void smooth(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
}

// Every node, drawn as paintNetwork draws, on an image of `device` pixels.
QImage everyNode(const Network& network, const ViewMapping& view, int flags, QSize device) {
  QImage image = blankImage(device);
  QPainter painter(&image);
  smooth(painter);
  QtSurface qt(painter, {view.width, view.height});
  UnculledSurface all(qt);
  drawNetwork(network, all, view.centerX, view.centerY, view.visibleWidth(), view.visibleHeight(), DRAW_BODIES);
  if (flags & (DRAW_SIGNALS | DRAW_VALUES)) {
    drawNetwork(network, all, view.centerX, view.centerY, view.visibleWidth(), view.visibleHeight(), flags);
  }
  return image;
}

// Every node that may show, drawn by drawNetwork.
QImage culledDirect(const Network& network, const ViewMapping& view, int flags, QSize device) {
  QImage image = blankImage(device);
  QPainter painter(&image);
  smooth(painter);
  QtSurface qt(painter, {view.width, view.height});
  drawNetwork(network, qt, view.centerX, view.centerY, view.visibleWidth(), view.visibleHeight(), DRAW_BODIES);
  if (flags & (DRAW_SIGNALS | DRAW_VALUES)) {
    drawNetwork(network, qt, view.centerX, view.centerY, view.visibleWidth(), view.visibleHeight(), flags);
  }
  return image;
}

// Through the copy that lets the simulation run on while painting, as
// pictures are drawn; also tells how many nodes were copied, or, zoomed out
// so far that every node is a dot, that dots were.
QImage culledCopied(const Network& network, const ViewMapping& view, int flags, QSize device,
                    std::size_t& copied, bool* dots = nullptr) {
  QImage image = blankImage(device);
  QPainter painter(&image);
  smooth(painter);
  NetworkCopy copy;
  NetworkPainter picture(painter, view, flags, copy);
  picture.capture(network);
  copied = copy.looks.size();
  if (dots != nullptr) *dots = copy.dotsOnly;
  picture.paint();
  return image;
}

int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return count;
}

// A deterministic stream of numbers in [0, 1).
class Numbers {
 public:
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  std::uint64_t state_ = 12345;
};

constexpr std::int32_t kValues[] = {0, 1, -7, 123456, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()};

// Nodes of every kind, heading and value over three times the visible area
// around the view, sized from a few pixels to more than the picture, plus
// rows of nodes whose centres sit just inside, on and just outside each edge.
Network* crowdAround(Network& network, const ViewMapping& view) {
  Numbers numbers;
  const double halfWidth = view.visibleWidth() / 2;
  const double halfHeight = view.visibleHeight() / 2;
  const double pixelRadii[] = {2, 6, 15, 40, 130};
  auto add = [&](double x, double y) {
    const auto kind = static_cast<std::int32_t>(numbers.next() * kKindCount);
    const double radius = pixelRadii[static_cast<int>(numbers.next() * 5)];
    Node* node = test::place(network, kind, x, y, numbers.next() * 6.283, radius * view.scale);
    for (auto& signal : node->signal) signal = kValues[static_cast<int>(numbers.next() * 6)];
  };
  for (int i = 0; i < 400; ++i) {
    add(view.centerX + (numbers.next() * 6 - 3) * halfWidth, view.centerY + (numbers.next() * 6 - 3) * halfHeight);
  }
  const double offsets[] = {-40, -12, -3, 0, 3, 12, 40};  // pixels across an edge
  for (const double d : offsets) {
    const double along = (numbers.next() * 2 - 1);
    add(view.centerX - halfWidth + d * view.scale, view.centerY + along * halfHeight);
    add(view.centerX + halfWidth + d * view.scale, view.centerY + along * halfHeight);
    add(view.centerX + along * halfWidth, view.centerY - halfHeight + d * view.scale);
    add(view.centerX + along * halfWidth, view.centerY + halfHeight + d * view.scale);
  }
  return &network;
}

TEST(CulledPicture, SamePixelsAsEveryNodeAtAnyZoomAndOffset) {
  struct Case {
    double scale;  // world units per pixel
    double centerX, centerY;
    int flags;
  };
  const int all = DRAW_SIGNALS | DRAW_VALUES;
  const Case cases[] = {
      {1.0, 0, 0, all},
      {0.05, 3.7, -1.9, all},  // close up: big bodies and big labels
      {0.25, -120.5, 77.25, all},
      {4.0, 1000, -333, all},  // far out: labels would have no height, and are not drawn
      {1.0, 10, 10, DRAW_SIGNALS},
      {0.5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ViewMapping view{161, 120, c.scale, c.centerX, c.centerY};
    Network network;
    crowdAround(network, view);
    const QSize client(view.width, view.height);
    const std::string where = "scale " + std::to_string(c.scale) + " flags " + std::to_string(c.flags);

    const QImage expected = everyNode(network, view, c.flags, client);
    EXPECT_EQ(differingPixels(culledDirect(network, view, c.flags, client), expected), 0) << where;
    std::size_t copied = 0;
    EXPECT_EQ(differingPixels(culledCopied(network, view, c.flags, client, copied), expected), 0) << where;
    // Passed over: some (close up, labels and bodies reach far), and some kept.
    EXPECT_LT(copied, network.nodeCount()) << where;
    EXPECT_GT(copied, 0u) << where;
  }
}

TEST(CulledPicture, DeviceLargerThanTheClientAreaKeepsWhatLiesBeyondIt) {
  // A printer's page is larger than the window it prints: nodes beyond the
  // client area still land on the page and must not be passed over.
  const ViewMapping view{100, 80, 0.5, 0, 0};
  Network network;
  crowdAround(network, view);
  const QSize page(260, 210);
  const QImage expected = everyNode(network, view, DRAW_SIGNALS | DRAW_VALUES, page);
  EXPECT_EQ(differingPixels(culledDirect(network, view, DRAW_SIGNALS | DRAW_VALUES, page), expected), 0);
  std::size_t copied = 0;
  EXPECT_EQ(differingPixels(culledCopied(network, view, DRAW_SIGNALS | DRAW_VALUES, page, copied), expected), 0);
}

// A picture on an image of `ratio` device pixels per pixel, clipped to a
// band or not, drawn as pictures are (cull) or with every node.
QImage drawOn(const Network& network, const ViewMapping& view, int flags, qreal ratio, bool clip, bool cull) {
  QImage image = blankImage(QSize(view.width, view.height) * ratio);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  smooth(painter);
  if (clip) painter.setClipRect(QRect(20, 30, 50, 25));
  if (cull) {
    paintNetwork(painter, network, view, flags);
  } else {
    QtSurface qt(painter, {view.width, view.height});
    UnculledSurface everything(qt);
    drawNetwork(network, everything, view.centerX, view.centerY, view.visibleWidth(), view.visibleHeight(),
                DRAW_BODIES);
    drawNetwork(network, everything, view.centerX, view.centerY, view.visibleWidth(), view.visibleHeight(), flags);
  }
  painter.end();
  return image;
}

TEST(CulledPicture, ScaledAndClippedPaintersShowOnlyTheirPart) {
  const ViewMapping view{120, 100, 0.5, 5, -5};
  Network network;
  crowdAround(network, view);
  const int flags = DRAW_SIGNALS | DRAW_VALUES;
  // A painter on a high-density image (two device pixels per pixel), and one
  // clipped to a band, each against every node drawn the same way.
  EXPECT_EQ(differingPixels(drawOn(network, view, flags, 2.0, false, true), drawOn(network, view, flags, 2.0, false, false)), 0);
  EXPECT_EQ(differingPixels(drawOn(network, view, flags, 1.0, true, true), drawOn(network, view, flags, 1.0, true, false)), 0);
}

// `count` nodes of `size`, of every kind, heading and value, scattered over
// a square of `side` world units around the origin.
void scatter(Network& network, int count, double side, double size = 8) {
  Numbers numbers;
  for (int i = 0; i < count; ++i) {
    const auto kind = static_cast<std::int32_t>(numbers.next() * kKindCount);
    Node* node = test::place(network, kind, (numbers.next() - 0.5) * side, (numbers.next() - 0.5) * side,
                             numbers.next() * 6.283, size);
    for (auto& signal : node->signal) signal = kValues[static_cast<int>(numbers.next() * 6)];
  }
}

TEST(CulledPicture, ZoomedOutSoFarThatEveryNodeIsADotTheDotsAreMarkedOnce) {
  // Thousands of nodes, many on one pixel, at zooms around the one where
  // a node of size 8 becomes smaller than a pixel (8 units per pixel, where
  // the body's radius is 1 pixel), on plain, denser, fractional and clipped
  // painters.
  Network network;
  scatter(network, 6000, 3000);
  struct Case {
    double scale;
    bool dots;
  };
  const Case cases[] = {{6.0, false}, {8.0, false}, {8.001, true}, {12.0, true}, {90.0, true}};
  const int all = DRAW_SIGNALS | DRAW_VALUES;
  for (const Case& c : cases) {
    const ViewMapping view{161, 120, c.scale, 37.5, -12.25};
    const std::string where = "scale " + std::to_string(c.scale);
    const QSize client(view.width, view.height);
    for (const int flags : {all, 0}) {
      const QImage expected = everyNode(network, view, flags, client);
      std::size_t copied = 0;
      bool dots = false;
      EXPECT_EQ(differingPixels(culledCopied(network, view, flags, client, copied, &dots), expected), 0) << where;
      EXPECT_EQ(dots, c.dots) << where;
      EXPECT_EQ(copied == 0, c.dots) << where;
    }
    for (const qreal ratio : {1.5, 2.0}) {
      EXPECT_EQ(differingPixels(drawOn(network, view, all, ratio, false, true), drawOn(network, view, all, ratio, false, false)), 0)
          << where << " ratio " << ratio;
    }
    EXPECT_EQ(differingPixels(drawOn(network, view, all, 1.0, true, true), drawOn(network, view, all, 1.0, true, false)), 0)
        << where << " clipped";
  }
}

TEST(CulledPicture, DotsAreDarkPixelsOnePerNodeUnlessTheyShareOne) {
  Network network;
  scatter(network, 400, 1000);
  const ViewMapping view{200, 150, 20.0, 0, 0};  // every node within the picture, a dot
  std::size_t copied = 0;
  bool dots = false;
  const QImage image = culledCopied(network, view, DRAW_SIGNALS | DRAW_VALUES, {200, 150}, copied, &dots);
  ASSERT_TRUE(dots);
  std::set<std::pair<int, int>> centres;
  for (const Cell* cell : network.cells()) {
    for (const Node* node : cell->nodes) {
      centres.emplace(view.width / 2 + static_cast<int>(view.width * node->x / view.visibleWidth()),
                      view.height / 2 - static_cast<int>(view.height * node->y / view.visibleHeight()));
    }
  }
  int black = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel == qRgb(0, 0, 0)) {
        ++black;
        EXPECT_TRUE(centres.contains({x, y})) << x << "," << y;
      } else {
        EXPECT_EQ(pixel, qRgb(255, 255, 255)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(black, static_cast<int>(centres.size()));
  EXPECT_LT(centres.size(), 400u) << "some nodes share a pixel";
}

TEST(CulledPicture, ALabelOneOrMorePixelsHighIsDrawnWhateverTheNodesSize) {
  // Nodes smaller than a pixel whose values have a font 1 pixel high (30 x k
  // = 8.1 tenths of a point): not a picture of dots alone.
  Network network;
  scatter(network, 300, 300, 0.5);
  const ViewMapping view{161, 120, 1 / 0.27, 0, 0};
  std::size_t copied = 0;
  bool dots = true;
  const QImage image = culledCopied(network, view, DRAW_SIGNALS | DRAW_VALUES, {161, 120}, copied, &dots);
  EXPECT_FALSE(dots);
  EXPECT_GT(copied, 0u);
  EXPECT_EQ(differingPixels(image, everyNode(network, view, DRAW_SIGNALS | DRAW_VALUES, {161, 120})), 0);
}

TEST(CulledPicture, ANodeWhoseLabelAloneReachesInIsKept) {
  // A tiny node, one pixel across, with a label 20 pixels high: just left of
  // the picture it shows only through its label.
  const ViewMapping view{100, 100, 0.2, 0, 0};
  Network network;
  Node* node = test::place(network, kIns, -80 * 0.2, 0, 0, 0.2);  // 80 pixels left of the centre
  node->signal = {-2147483647 - 1, 0, 0, 0};
  std::size_t copied = 0;
  const QImage withLabel = culledCopied(network, view, DRAW_SIGNALS | DRAW_VALUES, {100, 100}, copied);
  EXPECT_EQ(copied, 1u);
  EXPECT_EQ(differingPixels(withLabel, everyNode(network, view, DRAW_SIGNALS | DRAW_VALUES, {100, 100})), 0);
  EXPECT_GT(differingPixels(withLabel, blankImage({100, 100})), 0) << "the label shows";
  // Without values it is passed over, and nothing shows.
  culledCopied(network, view, DRAW_SIGNALS, {100, 100}, copied);
  EXPECT_EQ(copied, 0u);
}

// How many nodes of `network` may show in `view`, each one tested.
// The culling of a picture of `view` on a Qt surface, as a paint sets it up.
NodeCulling cullingOn(const ViewMapping& view, int flags) {
  QImage image = blankImage({view.width, view.height});
  QPainter painter(&image);
  QtSurface qt(painter, {view.width, view.height});
  const PictureFrame frame{qt.windowExtent(), view.centerX, view.centerY, view.visibleWidth(), view.visibleHeight()};
  return NodeCulling(qt, frame, DRAW_BODIES | flags);
}

std::size_t nodesThatMayShow(const Network& network, const ViewMapping& view, int flags) {
  const NodeCulling culling = cullingOn(view, flags);
  std::size_t count = 0;
  for (const Cell* cell : network.cells()) {
    for (const Node* node : cell->nodes) count += culling.mayShow(lookOf(*node)) ? 1 : 0;
  }
  return count;
}

TEST(CulledPicture, AViewOfPartOfALargeNetworkReadsOnlyTheCellsThereAndMissesNothing) {
  // A field of small nodes forty cells across, seen close up near a corner
  // of it; then with one huge node far off, and with a few nodes flung
  // several cells in one move (which the cells only catch up with later).
  const ViewMapping view{161, 120, 0.5, 101.25, -47.5};
  const int flags = DRAW_SIGNALS | DRAW_VALUES;
  Network network;
  Numbers numbers;
  std::vector<Node*> field;
  for (int i = 0; i < 64; ++i) {
    for (int j = 0; j < 64; ++j) {
      Node* node = test::place(network, (i * 64 + j) % kKindCount, i * 20.0 - 200, j * -20.0 + 200,
                               numbers.next() * 6.283, 4);
      node->signal = {kValues[(i + j) % 6], 0, kValues[i % 6], 0};
      field.push_back(node);
    }
  }
  auto check = [&](const std::string& where) {
    const QSize client(view.width, view.height);
    const QImage expected = everyNode(network, view, flags, client);
    EXPECT_EQ(differingPixels(culledDirect(network, view, flags, client), expected), 0) << where;
    std::size_t copied = 0;
    EXPECT_EQ(differingPixels(culledCopied(network, view, flags, client, copied), expected), 0) << where;
    EXPECT_EQ(copied, nodesThatMayShow(network, view, flags)) << where;
    EXPECT_GT(copied, 0u) << where;
  };
  ASSERT_TRUE(network.nodesWithinTheirCells());
  check("at rest");

  // The centres that may show lie near the view, far inside the field.
  const auto box = cullingOn(view, flags).centresThatMayShow(network.largestSize());
  ASSERT_TRUE(box.has_value());
  EXPECT_LT(box->right - box->left, 600.0);
  EXPECT_GT(box->left, -200.0);

  // A node far from the view but large enough to reach into it.
  test::place(network, kWire, view.centerX + 700, view.centerY, 0, 720);
  check("with a huge node");

  // Nodes far out flung into the view in one move: for a while they lie
  // outside the cells that hold them.
  for (int k = 0; k < 6; ++k) {
    Node* node = field[static_cast<std::size_t>(k * 700)];
    node->vx = (view.centerX - node->x) + k;
    node->vy = (view.centerY - node->y) - k;
  }
  network.iteration = 1;
  network.movePass();
  EXPECT_FALSE(network.nodesWithinTheirCells());
  check("after a long move");

}

}  // namespace
}  // namespace vendrel
