#pragma once
// The Palette: a panel with the 25 kinds, each drawn with its symbol by the
// program's own renderer and named by its keyword, and the heading and size
// of the nodes to place. While a kind is picked, a click in a view in edit
// mode places a node of it there; "Select" (or Escape in the view) goes back
// to selecting.

#include <QDockWidget>
#include <optional>

#include "engine/node.h"

class QComboBox;
class QDoubleSpinBox;
class QListWidget;

namespace vendrel {

class NodePalette final : public QDockWidget {
  Q_OBJECT

 public:
  static constexpr double kDefaultSize = 8.0;

  explicit NodePalette(QWidget* parent);

  // The node a click would place at (x, y): at rest, of the picked kind,
  // with the palette's heading and size; nothing while no kind is picked
  // or the heading typed is not a number.
  std::optional<Node> NodeToPlace(double x, double y) const;
  // -1 while selecting.
  int PickedKind() const;
  void PickKind(int kind);
  // The heading in radians: a quarter turn picked, or degrees typed.
  std::optional<double> Heading() const;

  QListWidget& kinds() { return *m_kinds; }
  QComboBox& heading() { return *m_heading; }
  QDoubleSpinBox& size() { return *m_size; }

 private:
  QListWidget* m_kinds;
  QComboBox* m_heading;
  QDoubleSpinBox* m_size;
};

// The symbol of a kind as the renderer draws a node of it, heading up.
QImage kindSymbol(int kind, int pixels);

}  // namespace vendrel
