/*
 * Builds the Palette dock and reads it back when asked. A list has a first row, Select, tagged -1,
 * then one row per kind 0 to kKindCount-1, each tagged with its kind and shown with an icon that
 * kindSymbol paints through drawNode. An editable heading box and a size spin box complete the
 * panel. PickedKind, Heading and NodeToPlace read the widgets at call time with nothing cached, so
 * a placed node always matches what the panel shows at that moment.
 */
#include "app/qt/node_palette.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "app/qt/qt_text.h"
#include "display/draw_mode.h"
#include "display/qt/qt_surface.h"
#include "display/renderer.h"
#include "engine/node_kind.h"

namespace vendrel {

namespace {

// The quarter turns offered, in degrees; any other heading can be typed.
constexpr int kQuarterDegrees[] = {0, 90, 180, 270};

}  // namespace

QImage kindSymbol(int kind, int pixels) {
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The surface is the same size as the image, so the node's drawing fills the square picture.
  QtSurface surface(painter, Extent{pixels, pixels});
  // A node of size 8 a little smaller than the picture, with its dots.
  const Node node(0, 0, 0, 0, 0, 0, 8, kind);
  const double span = 20.0;
  // Both coordinates and spans are passed as 0 and 20 units, with bodies and signal dots drawn.
  drawNode(node, surface, 0, 0, span, span, DRAW_BODIES | DRAW_SIGNALS);
  return image;
}

NodePalette::NodePalette(QWidget* parent)
    : QDockWidget(tr("Palette"), parent), m_kinds(new QListWidget), m_heading(new QComboBox),
      m_size(new QDoubleSpinBox) {
  setObjectName(QStringLiteral("palette"));
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);

  m_kinds->setObjectName(QStringLiteral("kinds"));
  m_kinds->setIconSize(QSize(28, 28));
  m_kinds->addItem(tr("Select"));
  for (int kind = 0; kind < kKindCount; ++kind) {
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(kindSymbol(kind, 28))),
                                     toQString(std::string(keywordOfKind(kind))));
    item->setData(Qt::UserRole, kind);
    m_kinds->addItem(item);
  }
  // Select carries -1 so that PickedKind reports "selecting" without any special case for row 0.
  m_kinds->item(0)->setData(Qt::UserRole, -1);
  m_kinds->setCurrentRow(0);
  layout->addWidget(m_kinds, 1);

  auto* form = new QFormLayout;
  m_heading->setObjectName(QStringLiteral("heading"));
  m_heading->setEditable(true);
  for (const int degrees : kQuarterDegrees) m_heading->addItem(QString::number(degrees));
  m_heading->setToolTip(tr("Degrees clockwise from up: a quarter turn, or any value typed"));
  form->addRow(tr("Heading (degrees)"), m_heading);
  m_size->setObjectName(QStringLiteral("size"));
  m_size->setRange(0.5, 1000);
  m_size->setDecimals(2);
  m_size->setValue(kDefaultSize);
  form->addRow(tr("Size"), m_size);
  layout->addLayout(form);
  setWidget(body);  // the panel owns what it shows
}

// Reads the tag stored on the current row, so row 0 gives -1 and row k+1 gives kind k; with no
// current row it also gives -1.
int NodePalette::PickedKind() const {
  const QListWidgetItem* item = m_kinds->currentItem();
  return item == nullptr ? -1 : item->data(Qt::UserRole).toInt();
}

// Kinds sit one row below their number because Select takes row 0. PickKind(3) selects row 4; -1
// or kKindCount falls back to Select.
void NodePalette::PickKind(int kind) { m_kinds->setCurrentRow(kind < 0 || kind >= kKindCount ? 0 : kind + 1); }

std::optional<double> NodePalette::Heading() const {
  bool ok = false;
  // Leading and trailing spaces are ignored. Text that is not a number, or is infinite or NaN,
  // gives no heading.
  const double degrees = m_heading->currentText().trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(degrees)) return std::nullopt;
  // Degrees to radians: "90" gives 90 × π / 180 ≈ 1.5708.
  return degrees * std::numbers::pi / 180.0;
}

std::optional<Node> NodePalette::NodeToPlace(double x, double y) const {
  const int kind = PickedKind();
  const std::optional<double> heading = Heading();
  // Either failure alone is enough to place nothing.
  if (kind < 0 || !heading) return std::nullopt;
  return Node(x, y, *heading, 0, 0, 0, m_size->value(), kind);
}

}  // namespace vendrel
