/*
 * Draws all the program's pictures in code with QPainter. Toolbar pictures are drawn on a 16 x 15
 * logical grid into pixmaps of twice that resolution, and the application icon on a 32 x 32 grid
 * scaled to whatever size is asked for. toolbarIcon picks a drawing function by command id, and
 * drawIcon prepares the pixmap, its pixel ratio and antialiasing around it. The drawing functions
 * share the colour constants and the ink pen helper, and applicationIcon gathers the application
 * image at six sizes.
 */
#include "app/qt/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <functional>

#include "app/command_ids.h"

namespace vendrel {

namespace {

// Toolbar pictures are designed on a 16 x 15 grid and drawn at twice that,
// so that they stay sharp on high-density screens.
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;
constexpr int kDensity = 2;

// Colours shared by several pictures: ink for outlines, green and red for the run controls, and
// the colours of a lit signal and of a value.
const QColor kInk(30, 30, 30);
const QColor kGo(40, 150, 40);
const QColor kStop(200, 40, 40);
const QColor kSignal(230, 0, 0);
const QColor kValue(20, 150, 20);

using Drawing = std::function<void(QPainter&)>;

QIcon drawIcon(const Drawing& draw) {
  // The pixmap is 32 x 30 device pixels; with the ratio set below, drawing code still works in 16
  // x 15 units.
  QPixmap pixmap(kButtonWidth * kDensity, kButtonHeight * kDensity);
  pixmap.setDevicePixelRatio(kDensity);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  p.end();
  return QIcon(pixmap);
}

// Round caps and joins keep short strokes from looking clipped at this small size.
QPen inkPen(double width = 1.2) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void drawFolder(QPainter& p) {
  QPainterPath back;
  back.moveTo(1.5, 3);
  back.lineTo(6, 3);
  back.lineTo(7.5, 4.5);
  back.lineTo(13.5, 4.5);
  back.lineTo(13.5, 12.5);
  back.lineTo(1.5, 12.5);
  back.closeSubpath();
  p.setPen(inkPen(1.0));
  p.setBrush(QColor(235, 190, 70));
  // The back is drawn first, so the lighter front flap covers its lower part.
  p.drawPath(back);
  QPainterPath front;
  front.moveTo(1.5, 12.5);
  front.lineTo(4, 7);
  front.lineTo(15, 7);
  front.lineTo(13.5, 12.5);
  front.closeSubpath();
  p.setBrush(QColor(250, 215, 110));
  p.drawPath(front);
}

void drawDisk(QPainter& p) {
  p.setPen(inkPen(1.0));
  p.setBrush(QColor(60, 100, 180));
  // The body of the disk, then a white label across the top and a grey shutter at the bottom.
  p.drawRoundedRect(QRectF(1.5, 1.5, 12, 12), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 1.5, 7, 5));
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(QRectF(4, 9, 7, 4.5));
  // A pen: "with a new name".
  p.setPen(QPen(kStop, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10.5, 12.5), QPointF(15, 8));
}

void drawAbout(QPainter& p) {
  p.setPen(inkPen(1.0));
  p.setBrush(QColor(70, 120, 200));
  p.drawEllipse(QRectF(1.5, 1, 13, 13));
  QFont font;
  // Pixel size 11 keeps the bold "?" inside the 13-unit circle.
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(1.5, 1, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
}

// The minus stroke is always drawn; `plus` adds the vertical stroke for zooming in.
void drawMagnifier(QPainter& p, bool plus) {
  p.setPen(inkPen(1.3));
  p.setBrush(QColor(225, 240, 255));
  p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
  p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(9.5, 9.5), QPointF(14, 13.5));
  p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3.8, 6), QPointF(8.2, 6));
  if (plus) p.drawLine(QPointF(6, 3.8), QPointF(6, 8.2));
}

// A frame with its corners pulled out: the whole network, fitted.
void drawFit(QPainter& p) {
  p.setPen(inkPen(1.0));
  p.setBrush(QColor(225, 240, 255));
  p.drawRect(QRectF(4.5, 4, 7, 7));
  p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // Each entry gives a corner point and the directions its arms run in; (14.5, 1, -1, 1) draws
  // from (14.5, 4.5) up to (14.5, 1) and then left to (11, 1).
  for (const auto& [x, y, dx, dy] : {std::array{1.5, 1.0, 1.0, 1.0}, std::array{14.5, 1.0, -1.0, 1.0},
                                     std::array{1.5, 14.0, 1.0, -1.0}, std::array{14.5, 14.0, -1.0, -1.0}}) {
    QPainterPath corner;
    corner.moveTo(x, y + 3.5 * dy);
    corner.lineTo(x, y);
    corner.lineTo(x + 3.5 * dx, y);
    p.drawPath(corner);
  }
}

// `right` is the x of the triangle's tip: 13.5 for Go, and 10 for Step, which leaves room for the
// bar drawn at x 11.
void drawPlay(QPainter& p, double right) {
  QPainterPath triangle;
  triangle.moveTo(3, 2);
  triangle.lineTo(right, 7.5);
  triangle.lineTo(3, 13);
  triangle.closeSubpath();
  p.setPen(QPen(kGo.darker(140), 1.0));
  p.setBrush(kGo);
  p.drawPath(triangle);
}

void drawStop(QPainter& p) {
  p.setPen(QPen(kStop.darker(140), 1.0));
  p.setBrush(kStop);
  p.drawRoundedRect(QRectF(3, 2.5, 10, 10), 1, 1);
}

void drawStep(QPainter& p) {
  drawPlay(p, 10);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawRect(QRectF(11, 2.5, 2.2, 10));
}

void drawSignals(QPainter& p) {
  p.setPen(inkPen(1.2));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(2, 1.5, 12, 12));
  p.setBrush(kSignal);
  // A red dot on the ring's top and a white one on its right edge.
  p.drawEllipse(QPointF(8, 1.8), 2.2, 2.2);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(13.7, 7.5), 1.8, 1.8);
}

void drawSignalValues(QPainter& p) {
  p.setPen(inkPen(1.0));
  p.setBrush(kSignal);
  p.drawEllipse(QPointF(4, 4), 2.6, 2.6);
  QFont font;
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kValue);
  // The text box starts at (5, 4), so the value sits below and to the right of the red dot and
  // overlaps it a little.
  p.drawText(QRectF(5, 4, 11, 11), Qt::AlignCenter, QStringLiteral("42"));
}

// A pencil drawing a line from a node's side: editing the network.
void drawPencil(QPainter& p) {
  p.setPen(inkPen(1.0));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(4.5, 10.5), 3, 3);
  QPolygonF pencil;
  // The pencil's point, at (7.5, 12), ends just beside the node circle.
  pencil << QPointF(8, 10) << QPointF(14, 3.5) << QPointF(15.5, 5) << QPointF(9.5, 11.5) << QPointF(7.5, 12);
  p.setBrush(QColor(240, 190, 60));
  p.drawPolygon(pencil);
}

}  // namespace

QIcon toolbarIcon(int commandId) {
  switch (commandId) {
    case ID_FILE_OPEN:
      return drawIcon(drawFolder);
    case ID_FILE_SAVE_AS:
      return drawIcon(drawDisk);
    case ID_APP_ABOUT:
      return drawIcon(drawAbout);
    case ID_VIEW_ZOOMIN:
      return drawIcon([](QPainter& p) { drawMagnifier(p, true); });
    case ID_VIEW_ZOOMOUT:
      return drawIcon([](QPainter& p) { drawMagnifier(p, false); });
    case ID_VIEW_ZOOMFIT:
      return drawIcon(drawFit);
    case ID_RUN_GO:
      return drawIcon([](QPainter& p) { drawPlay(p, 13.5); });
    case ID_RUN_STOP:
      return drawIcon(drawStop);
    case ID_RUN_STEP:
      return drawIcon(drawStep);
    case ID_VIEW_SHOWSIGNALS:
      return drawIcon(drawSignals);
    case ID_VIEW_SHOWSIGNALVALUES:
      return drawIcon(drawSignalValues);
    case ID_EDIT_MODE:
      return drawIcon(drawPencil);
    default:
      // A null icon; the toolbar's button for such a command then has no picture and no text.
      return {};
  }
}

QImage applicationIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // For example, size 16 gives a scale of 0.5, so the radius of 12 is drawn as 6 pixels.
  p.scale(size / 32.0, size / 32.0);
  // A "delta" node, front up, with one lit port: the program's picture of a node.
  const QPointF centre(16, 16);
  const double radius = 12;
  p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::white);
  p.drawEllipse(centre, radius, radius);
  // A line from the centre up to the top port, and one across the whole circle.
  p.drawLine(centre, QPointF(16, 16 - radius));
  p.drawLine(QPointF(16 - radius, 16), QPointF(16 + radius, 16));
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(kSignal);
  p.drawEllipse(QPointF(16, 16 - radius), 3.2, 3.2);
  p.setBrush(Qt::white);
  // Port dots at the right, bottom and left stay white; the top one, drawn above, is the lit port
  // in red.
  for (const QPointF dot : {QPointF(16 + radius, 16), QPointF(16, 16 + radius), QPointF(16 - radius, 16)}) {
    p.drawEllipse(dot, 2.6, 2.6);
  }
  return image;
}

QIcon applicationIcon() {
  QIcon icon;
  // The same six sizes that vendrelapp_icons writes to disk.
  for (int size : {16, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(applicationIconImage(size)));
  return icon;
}

}  // namespace vendrel
