#include "display/qt/qt_surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPen>

namespace vendrel {

namespace {
QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
}  // namespace

QtSurface::QtSurface(QPainter& painter, Extent clientSize)
    : painter_(painter), clientSize_(clientSize), mapping_{clientSize.width, clientSize.height} {
  painter_.save();
  // Round caps leave a visible dot for the zero-length lines that stand in
  // for shapes too small to draw.
  painter_.setPen(QPen(QBrush(Qt::black), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter_.setBrush(QBrush(Qt::white));
  painter_.setBackgroundMode(Qt::TransparentMode);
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
  painter_.drawLine(current_, to);
  current_ = to;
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
  QFont font(QString::fromUtf8(style.face.data(), static_cast<qsizetype>(style.face.size())));
  if (style.height > 0) font.setPixelSize(style.height);
  painter_.save();
  painter_.setFont(font);
  painter_.setPen(toQColor(style.colour));
  // QPainter places text on its baseline; the label hangs from its top-left.
  const QFontMetricsF metrics(painter_.font(), painter_.device());
  const QPointF topLeft = toDevice(x, y);
  painter_.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  painter_.restore();
}

}  // namespace vendrel
