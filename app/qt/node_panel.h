#pragma once
// The Node Inspector: a panel beside the windows that shows the values of
// one node of the active network, the one under the pointer or the one last
// held with Shift+click, as they stand while the network runs. Its header
// says what the network's script says of it.
//
// Each value is a field of its own, built from the list of fields the
// reading gives (app/node_reading.h), ready to be made editable.

#include <QDockWidget>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "app/node_reading.h"

class QLabel;
class QLineEdit;

namespace vendrel {

class NodePanel final : public QDockWidget {
  Q_OBJECT

 public:
  explicit NodePanel(QWidget* parent);

  // The active network: its title and what its script says of it; an empty
  // title when no network is active.
  void ShowNetwork(const std::string& title, const std::string& description);
  // A reading of a node (nothing: no node there, or the one held has gone),
  // and whether the user holds that node.
  void ShowReading(const std::optional<NodeReading>& reading, bool held);

  // For tests and for the editor to come: the text of the field with this
  // label, and the line that says whose values are shown.
  QString fieldText(const QString& label) const;
  QString stateText() const;
  QString headerText() const;

  // Whether the fields that can be changed (app/node_reading.h) take typing:
  // while one node is selected in edit mode.
  void SetEditable(bool editable);
  bool IsEditable() const { return m_editable; }
  QLineEdit* field(const QString& label) const;

  // About fifty-six characters wide: the panel leaves the windows most of
  // the room.
  QSize sizeHint() const override;

 signals:
  // The user has typed a new value into a field and pressed Enter or left it.
  void fieldEdited(const QString& label, const QString& text);

 private:
  bool m_editable = false;
  QLabel* m_header;
  QLabel* m_state;
  std::vector<QLineEdit*> m_fields;  // in the order of inspectorLabels()
};

}  // namespace vendrel
