#include "display/qt/qt_surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace vendrel {

namespace {
QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QFont fontFor(const TextStyle& style) {
  QFont font(QString::fromUtf8(style.face.data(), static_cast<qsizetype>(style.face.size())));
  if (style.height > 0) font.setPixelSize(style.height);
  return font;
}
}  // namespace

QtSurface::QtSurface(QPainter& painter, Extent clientSize)
    : painter_(painter), clientSize_(clientSize), mapping_{clientSize.width, clientSize.height} {
  painter_.save();
  painter_.setPen(QPen(QBrush(Qt::black), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter_.setBrush(QBrush(Qt::white));
  painter_.setBackgroundMode(Qt::TransparentMode);
  penColour_ = painter_.pen().color();
  // Pixels land on whole device pixels when the painter only scales by a
  // whole factor and moves by whole pixels.
  const QTransform t = painter_.combinedTransform();
  auto whole = [](qreal v) { return v == std::floor(v); };
  wholePixels_ = t.type() <= QTransform::TxScale && whole(t.m11()) && whole(t.m22()) && t.m11() > 0 &&
                 t.m22() > 0 && whole(t.dx()) && whole(t.dy());
}

QtSurface::~QtSurface() { painter_.restore(); }

int QtSurface::pixelsPerInchY() const {
  const QPaintDevice* device = painter_.device();
  return device != nullptr ? device->logicalDpiY() : 96;
}

QPointF QtSurface::toDevice(int x, int y) const {
  const PointF p = mapping_.logicalToPixel(x, y);
  return {p.x, p.y};
}

void QtSurface::ellipse(int left, int top, int right, int bottom) {
  painter_.drawEllipse(QRectF(toDevice(left, top), toDevice(right, bottom)).normalized());
}

void QtSurface::moveTo(int x, int y) { current_ = toDevice(x, y); }

void QtSurface::lineTo(int x, int y) {
  const QPointF to = toDevice(x, y);
  if (to == current_) {
    markPixel(to);
  } else {
    painter_.drawLine(current_, to);
  }
  current_ = to;
}

void QtSurface::markPixel(QPointF at) {
  // The mark covers whole device pixels in the solid colour, so marking a
  // pixel twice, or in any order among other marks, leaves the same
  // picture. On whole device pixels already it is filled as it is; on a
  // fractional scale, without smoothing (which snaps it to whole pixels).
  const QRectF pixel(at, QSizeF(1.0, 1.0));
  if (wholePixels_ || !painter_.testRenderHint(QPainter::Antialiasing)) {
    painter_.fillRect(pixel, penColour_);
    return;
  }
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.fillRect(pixel, penColour_);
  painter_.setRenderHint(QPainter::Antialiasing, true);
}

void QtSurface::selectSolidBrush(Rgb colour) {
  savedBrushes_.push_back(painter_.brush());
  painter_.setBrush(QBrush(toQColor(colour)));
}

void QtSurface::restoreBrush() {
  if (savedBrushes_.empty()) return;
  painter_.setBrush(savedBrushes_.back());
  savedBrushes_.pop_back();
}

void QtSurface::drawText(int x, int y, std::string_view text, const TextStyle& style) {
  painter_.save();
  painter_.setFont(fontFor(style));
  painter_.setPen(toQColor(style.colour));
  // QPainter places text on its baseline; the label hangs from its top-left.
  const QFontMetricsF metrics(painter_.font(), painter_.device());
  const QPointF topLeft = toDevice(x, y);
  painter_.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  painter_.restore();
}

std::optional<LogicalBox> QtSurface::visibleArea() const {
  const QPaintDevice* device = painter_.device();
  if (device == nullptr) return std::nullopt;
  bool invertible = false;
  const QTransform toPainter = painter_.combinedTransform().inverted(&invertible);
  if (!invertible) return std::nullopt;
  // An image counts its size in device pixels, which the combined transform
  // (device pixel ratio included) maps back exactly; other devices may count
  // in logical pixels, so they are taken at the larger of the two sizes.
  const qreal scale =
      device->devType() == QInternal::Image ? 1.0 : std::max<qreal>(1.0, device->devicePixelRatioF());
  QRectF area = toPainter.mapRect(QRectF(0, 0, device->width() * scale, device->height() * scale));
  if (painter_.hasClipping()) area &= painter_.clipBoundingRect();
  // Painter coordinates to the surface's: origin at the client centre, y up.
  const double originX = mapping_.width / 2;
  const double originY = mapping_.height / 2;
  return LogicalBox{area.left() - originX, originY - area.bottom(), area.right() - originX, originY - area.top()};
}

std::optional<LogicalBox> QtSurface::textReach(const TextStyle& style, std::string_view characters,
                                               int length) const {
  if (length <= 0 || characters.empty()) return LogicalBox{};
  const QFontMetricsF metrics(fontFor(style), painter_.device());
  qreal advance = 0;
  QRectF ink;
  for (const char c : characters) {
    const QChar glyph(static_cast<char16_t>(static_cast<unsigned char>(c)));
    advance = std::max(advance, metrics.horizontalAdvance(glyph));
    ink = ink.united(metrics.boundingRect(glyph));
  }
  // Glyph i starts at most i widest advances right of the anchor, and the
  // baseline lies the ascent below it (y down here).
  const qreal pad = 2.0 + metrics.height() / 4;
  const qreal left = std::min<qreal>(0.0, ink.left()) - pad;
  const qreal right = (length - 1) * advance + std::max(ink.right(), advance) + pad;
  const qreal top = std::min<qreal>(0.0, metrics.ascent() + ink.top()) - pad;
  const qreal bottom = std::max(metrics.height(), metrics.ascent() + ink.bottom()) + pad;
  return LogicalBox{left, -bottom, right, -top};
}

}  // namespace vendrel
