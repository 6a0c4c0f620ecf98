// The renderer on a recording surface: every operation and argument.

#include "display/renderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "display/recording_surface.h"
#include "engine/geometry.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

using Ops = std::vector<std::string>;

Ops line(int x1, int y1, int x2, int y2) {
  return {"moveto " + std::to_string(x1) + " " + std::to_string(y1),
          "lineto " + std::to_string(x2) + " " + std::to_string(y2)};
}

Ops circle(int x, int y, int r) {
  return {"ellipse " + std::to_string(x - r) + " " + std::to_string(y - r) + " " + std::to_string(x + r) + " " +
          std::to_string(y + r)};
}

Ops filled(const std::string& rgb, const Ops& shape) {
  Ops ops{"brush " + rgb};
  ops.insert(ops.end(), shape.begin(), shape.end());
  ops.push_back("restore brush");
  return ops;
}

Ops join(std::initializer_list<Ops> parts) {
  Ops all;
  for (const Ops& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Node makeNode(std::int32_t kind, double x, double y, double angle, double size,
              std::array<std::int32_t, 4> signal = {}) {
  Node node(x, y, angle, 0, 0, 0, size, kind);
  node.signal = signal;
  return node;
}

// A surface of W x H pixels showing one world unit per pixel around (0, 0).
struct OneToOne {
  explicit OneToOne(int width = 1000, int height = 1000) : surface({width, height}) {}
  Ops draw(const Node& node, int mode) {
    surface.clear();
    const Extent e = surface.windowExtent();
    drawNode(node, surface, 0.0, 0.0, e.width, e.height, mode);
    EXPECT_EQ(surface.openBrushes(), 0);
    return surface.operations();
  }
  RecordingSurface surface;
};

TEST(Renderer, WorkedExample) {
  // 400 x 300 pixels at 0.5 world units per pixel; a wire at (10, 0), size 8.
  RecordingSurface surface({400, 300});
  const Node wire = makeNode(kWire, 10, 0, 0, 8, {5, 0, -7, 0});
  drawNode(wire, surface, 0, 0, 200, 150, DRAW_BODIES);
  drawNode(wire, surface, 0, 0, 200, 150, DRAW_SIGNALS | DRAW_VALUES);
  const std::string label = "Arial 8px 20,150,20";  // 60 tenths of a point at 96 pixels per inch
  EXPECT_EQ(surface.operations(),
            join({{"ellipse 4 -16 36 16"}, line(20, 0, 20, 16),
                  filled("255,0,0", circle(20, 16, 2)), {"text 20 16 '5' " + label},
                  circle(36, 0, 2),
                  filled("255,0,0", circle(20, -16, 2)), {"text 20 -16 '-7' " + label},
                  circle(4, 0, 2)}));
}

struct KindCase {
  std::int32_t kind;
  const char* name;
  std::vector<Ops> symbol;
};

Ops L(int x1, int y1, int x2, int y2) { return line(x1, y1, x2, y2); }
Ops Open(int x, int y, int r) { return circle(x, y, r); }
Ops Filled(int x, int y, int r) { return filled("0,0,0", circle(x, y, r)); }

TEST(Renderer, EveryKindDrawsItsSymbolAfterTheCircle) {
  // Heading 0 at one pixel per unit, size 40, centre (100, 50): the front
  // (a) is up the screen, side 1 (b) to the right, so point (a, b) is
  // (100 + 40 b, 50 + 40 a); dots of 1/8 have radius 5, of 1/4 radius 10.
  const std::vector<KindCase> cases = {
      {0, "store", {L(100, 10, 100, 90), L(80, 50, 120, 50), Filled(100, 70, 10)}},
      {1, "ins", {}},
      {2, "wire", {L(100, 50, 100, 90)}},
      {3, "not", {L(100, 50, 100, 90), Open(100, 50, 5)}},
      {4, "thrust", {L(100, 10, 120, 70), L(100, 10, 80, 70)}},
      {5, "fuse", {L(100, 90, 100, 10), L(100, 50, 120, 70), L(100, 50, 80, 70), Filled(100, 50, 5)}},
      {6, "rfuse", {L(100, 90, 100, 10), L(100, 50, 120, 70), Filled(100, 50, 5)}},
      {7, "lfuse", {L(100, 90, 100, 10), L(100, 50, 80, 70), Filled(100, 50, 5)}},
      {8, "toggle", {L(100, 10, 100, 90), L(60, 50, 140, 50), Filled(140, 50, 5), Open(60, 50, 5)}},
      {9, "delta", {L(100, 50, 100, 90), L(60, 50, 140, 50)}},
      {10, "ndelta", {L(100, 50, 100, 90), L(60, 50, 140, 50), Open(100, 50, 5)}},
      {11, "detect", {L(100, 50, 120, 70), L(100, 50, 80, 70), L(100, 50, 100, 10)}},
      {12, "or", {L(100, 50, 100, 90), L(60, 50, 140, 50), Open(100, 50, 10)}},
      {13, "runfuse", {L(100, 90, 100, 10), L(100, 50, 120, 70), Open(100, 50, 5)}},
      {14, "lunfuse", {L(100, 90, 100, 10), L(100, 50, 80, 70), Open(100, 50, 5)}},
      {15, "cross", {L(100, 50, 100, 90), L(100, 50, 140, 50)}},
      {16, "keypress", {L(100, 50, 100, 90), L(80, 50, 120, 50)}},
      {17, "pulse", {L(100, 50, 100, 90), L(100, 50, 110, 60), L(100, 50, 90, 60)}},
      {18, "rslide", {L(100, 50, 100, 10), L(60, 50, 140, 50), L(140, 50, 110, 60), L(140, 50, 110, 40)}},
      {19, "lslide", {L(100, 50, 100, 10), L(60, 50, 140, 50), L(60, 50, 90, 60), L(60, 50, 90, 40)}},
      {20, "creator", {L(100, 50, 120, 70), L(100, 50, 80, 70), Filled(100, 70, 10)}},
      {21, "maj", {L(100, 10, 100, 90), L(140, 50, 100, 90), L(60, 50, 100, 90)}},
      {22, "notnot", {L(100, 50, 100, 90), Open(100, 50, 5), Open(100, 70, 5)}},
      {23, "push", {L(100, 10, 100, 50), L(60, 50, 140, 50), L(68, 58, 132, 58)}},
      {24, "equal", {L(100, 50, 100, 90), L(60, 50, 140, 50), L(80, 34, 120, 34), L(100, 34, 100, 10)}},
      {25, "code 25", {}},
      {-1, "code -1", {}},
  };
  OneToOne view;
  for (const KindCase& c : cases) {
    Ops expected = circle(100, 50, 40);
    for (const Ops& stroke : c.symbol) expected.insert(expected.end(), stroke.begin(), stroke.end());
    EXPECT_EQ(view.draw(makeNode(c.kind, 100, 50, 0, 40), DRAW_BODIES), expected) << c.name;
  }
}

TEST(Renderer, HeadingTurnsTheSymbol) {
  OneToOne view;
  EXPECT_EQ(view.draw(makeNode(kWire, 0, 0, 0, 10), DRAW_BODIES), join({circle(0, 0, 10), line(0, 0, 0, 10)}));
  EXPECT_EQ(view.draw(makeNode(kWire, 0, 0, kHalfPi, 10), DRAW_BODIES),
            join({circle(0, 0, 10), line(0, 0, 10, 0)}));
  // A quarter turn further, side 1 points down: the signal on side 1 sits below.
  EXPECT_EQ(view.draw(makeNode(kIns, 0, 0, kHalfPi, 16, {0, 9, 0, 0}), DRAW_SIGNALS),
            join({circle(16, 0, 2), filled("255,0,0", circle(0, -16, 2)), circle(-16, 0, 2), circle(0, 16, 2)}));
}

TEST(Renderer, ShapesTooSmallBecomeALineAtTheCentre) {
  OneToOne view;
  const Ops atCentre = line(7, 3, 7, 3);
  // Radius 0.5 pixel: no circle; the side vectors truncate to zero, so the
  // symbol's lines and its too-small dot collapse onto the centre too, but
  // the dot's black brush is still made and given back.
  EXPECT_EQ(view.draw(makeNode(kStore, 7, 3, 0, 0.5), DRAW_BODIES),
            join({atCentre, atCentre, atCentre, filled("0,0,0", atCentre)}));
  // Radius 3: the circle is drawn, but the store's quarter dot (0.75 pixel)
  // falls back to the node's centre, not to its own point (7, 4).
  EXPECT_EQ(view.draw(makeNode(kStore, 7, 3, 0, 3), DRAW_BODIES),
            join({circle(7, 3, 3), line(7, 0, 7, 6), line(5, 3, 8, 3), filled("0,0,0", atCentre)}));
  // Signal dots of 3/8 pixel: centre lines, but the label still goes at the
  // side's midpoint.
  EXPECT_EQ(view.draw(makeNode(kIns, 7, 3, 0, 3, {0, 0, 4, 0}), DRAW_SIGNALS | DRAW_VALUES),
            join({atCentre, atCentre, filled("255,0,0", atCentre), {"text 7 0 '4' Arial 4px 20,150,20"},
                  atCentre}));
}

TEST(Renderer, VisibilityBoundsAreInclusiveAndFarNodesAreSkipped) {
  struct Case {
    double x, y;
    bool drawn;
  };
  const Case cases[] = {
      {10000, 0, true},      {-10000, 0, true},        {0, 10000, true},   {0, -10000, true},
      {10000.9, -10000.9, true},                       {10001, 0, false},  {0, -10001, false},
      {1e300, 0, false},     {0, -1e300, false},       {std::numeric_limits<double>::quiet_NaN(), 0, false},
      {std::numeric_limits<double>::infinity(), 0, false},
  };
  OneToOne view;
  for (const Case& c : cases) {
    const Ops ops = view.draw(makeNode(kWire, c.x, c.y, 0, 1, {1, 0, 0, 0}), DRAW_BODIES | DRAW_SIGNALS);
    EXPECT_EQ(!ops.empty(), c.drawn) << c.x << "," << c.y;
  }
  const Ops edge = view.draw(makeNode(kIns, 10000, -10000, 0, 2), DRAW_BODIES);
  EXPECT_EQ(edge, circle(10000, -10000, 2));
}

TEST(Renderer, NoAreaDrawsNothing) {
  const Node node = makeNode(kWire, 0, 0, 0, 8, {1, 1, 1, 1});
  const int all = DRAW_BODIES | DRAW_SIGNALS | DRAW_VALUES;
  RecordingSurface flat({400, 0});
  drawNode(node, flat, 0, 0, 400, 0, all);
  drawNode(node, flat, 0, 0, 400, 300, all);  // a surface with no height, whatever the caller says
  RecordingSurface normal({400, 300});
  drawNode(node, normal, 0, 0, 0, 300, all);
  drawNode(node, normal, 0, 0, 400, 0, all);
  EXPECT_TRUE(flat.operations().empty());
  EXPECT_TRUE(normal.operations().empty());
}

TEST(Renderer, HugeNodesSaturateInsteadOfWrapping) {
  OneToOne view;
  const int big = std::numeric_limits<int>::max();
  const Ops ops = view.draw(makeNode(kWire, 0, 0, 0, 1e15), DRAW_BODIES);
  EXPECT_EQ(ops, join({{"ellipse " + std::to_string(-big) + " " + std::to_string(-big) + " " +
                        std::to_string(big) + " " + std::to_string(big)},
                       line(0, 0, 0, big)}));
}

TEST(Renderer, LabelsShowSignedValuesInAFontSizedByTheZoom) {
  struct Case {
    double pixelsPerUnit;
    int pixelsPerInch;
    std::int32_t value;
    std::string text;
  };
  const Case cases[] = {
      {5.0, 96, 12, "'12' Arial 20px"},  // 150 tenths of a point: 96 * 150 / 720
      {2.0, 120, -3, "'-3' Arial 10px"},
      {1.0, 96, std::numeric_limits<std::int32_t>::min(), "'-2147483648' Arial 4px"},
      {0.27, 96, 5, "'5' Arial 1px"},  // 8 tenths of a point: the smallest label drawn
      // A font 0 pixels high would be the surface's default, far larger than
      // the node: no label.
      {0.26, 96, 7, ""},   // 7 tenths
      {0.03, 96, 7, ""},   // 30 * k below 1: size 0
      {0.4, 48, 7, ""},    // 12 tenths at 48 pixels per inch
  };
  for (const Case& c : cases) {
    RecordingSurface surface({100, 100}, c.pixelsPerInch);
    const Node node = makeNode(kIns, 0, 0, 0, 100, {c.value, 0, 0, 0});
    drawNode(node, surface, 0, 0, 100 / c.pixelsPerUnit, 100 / c.pixelsPerUnit, DRAW_SIGNALS | DRAW_VALUES);
    const Ops& ops = surface.operations();
    const auto isText = [](const std::string& op) { return op.starts_with("text"); };
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(), isText), c.text.empty() ? 0 : 1) << c.pixelsPerUnit;
    const auto text = std::find_if(ops.begin(), ops.end(), isText);
    if (text != ops.end()) {
      EXPECT_NE(text->find(c.text + " 20,150,20"), std::string::npos) << *text;
    }
  }
}

TEST(Renderer, ModeBitsChooseWhatIsDrawn) {
  OneToOne view;
  const Node node = makeNode(kWire, 0, 0, 0, 16, {3, 0, 0, 0});
  const Ops body = join({circle(0, 0, 16), line(0, 0, 0, 16)});
  const Ops dots = join({filled("255,0,0", circle(0, 16, 2)), circle(16, 0, 2), circle(0, -16, 2), circle(-16, 0, 2)});
  const Ops dotsWithLabel = join({filled("255,0,0", circle(0, 16, 2)), {"text 0 16 '3' Arial 4px 20,150,20"},
                                  circle(16, 0, 2), circle(0, -16, 2), circle(-16, 0, 2)});
  EXPECT_EQ(view.draw(node, 0), Ops{});
  EXPECT_EQ(view.draw(node, DRAW_VALUES), Ops{});
  EXPECT_EQ(view.draw(node, DRAW_BODIES), body);
  EXPECT_EQ(view.draw(node, DRAW_SIGNALS), dots);
  EXPECT_EQ(view.draw(node, DRAW_SIGNALS | DRAW_VALUES), dotsWithLabel);
  EXPECT_EQ(view.draw(node, DRAW_BODIES | DRAW_VALUES), body);
  EXPECT_EQ(view.draw(node, DRAW_BODIES | DRAW_SIGNALS | DRAW_VALUES), join({body, dotsWithLabel}));
}

TEST(Renderer, NetworkIsDrawnInWalkingOrder) {
  Network network;
  RecordingSurface surface({400, 400});
  drawNetwork(network, surface, 0, 0, 400, 400, DRAW_BODIES);
  EXPECT_TRUE(surface.operations().empty());

  test::place(network, kIns, 100, 0, 0, 4);
  test::place(network, kIns, 0, 0, 0, 4);
  test::place(network, kIns, 110, 0, 0, 4);
  // Half a pixel per unit, centred on (50, 0). The first cell made holds the
  // nodes at x 100 and 110, so they come before the one at 0.
  drawNetwork(network, surface, 50, 0, 800, 800, DRAW_BODIES);
  EXPECT_EQ(surface.operations(), join({circle(25, 0, 2), circle(30, 0, 2), circle(-25, 0, 2)}));
}

}  // namespace
}  // namespace vendrel
