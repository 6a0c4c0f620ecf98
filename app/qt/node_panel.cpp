/*
 * Builds the Node Inspector dock: a header label, a state line, and one line edit per inspector
 * label, all inside a scroll area. Each field's object name is its label, so fieldText, field and
 * SetEditable all find a field by label. ShowNetwork sets the header and then clears the reading.
 * ShowReading pairs the reading's fields with the line edits by position. When a field is editable
 * and the user finishes typing in it, the fieldEdited signal is emitted.
 */
#include "app/qt/node_panel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/qt/qt_text.h"

namespace vendrel {

namespace {

constexpr const char* kPointAtANode = "Point at a node to see its values; Shift+click holds on to one.";

// In order: no reading and held gives "gone", no reading and not held gives the hint. Editable
// wins over held. Otherwise, iteration 42 and held gives "Held: Shift+click elsewhere lets go. At
// iteration 42."
QString stateOf(const std::optional<NodeReading>& reading, bool held, bool editable) {
  if (!reading) return held ? QStringLiteral("The node held is gone.") : QString::fromLatin1(kPointAtANode);
  if (editable) {
    return QStringLiteral("Selected: type a new value and press Enter. At iteration %1.").arg(reading->iteration);
  }
  const QString at = QStringLiteral(" At iteration %1.").arg(reading->iteration);
  return held ? QStringLiteral("Held: Shift+click elsewhere lets go.") + at
              : QStringLiteral("Under the pointer; Shift+click holds on to it.") + at;
}

}  // namespace

NodePanel::NodePanel(QWidget* parent)
    : QDockWidget(tr("Node Inspector"), parent), m_header(new QLabel), m_state(new QLabel) {
  setObjectName(QStringLiteral("inspector"));
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  m_header->setObjectName(QStringLiteral("header"));
  m_header->setWordWrap(true);
  m_header->setTextFormat(Qt::PlainText);
  m_state->setObjectName(QStringLiteral("state"));
  m_state->setWordWrap(true);
  layout->addWidget(m_header);
  layout->addWidget(m_state);

  auto* form = new QFormLayout;
  for (const std::string& label : inspectorLabels()) {
    auto* field = new QLineEdit;
    field->setObjectName(toQString(label));
    field->setReadOnly(true);  // selectable, to copy a value
    // editingFinished fires on Enter and on losing focus. The checks keep programmatic setText and
    // read-only fields from emitting. Clearing the modified flag first stops an Enter followed by
    // a focus change from sending the same edit twice.
    connect(field, &QLineEdit::editingFinished, this, [this, field] {
      if (!m_editable || !field->isModified()) return;
      field->setModified(false);
      emit fieldEdited(field->objectName(), field->text());
    });
    form->addRow(toQString(label), field);
    m_fields.push_back(field);
  }
  layout->addLayout(form);
  layout->addStretch();

  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(body);
  setWidget(scroll);  // the panel owns what it shows
  // Called only after every field exists, so the initial hidden header, hint text and cleared
  // fields cover all of them.
  ShowNetwork({}, {});
}

void NodePanel::ShowNetwork(const std::string& title, const std::string& description) {
  QString header = toQString(title);
  if (!description.empty()) header += QStringLiteral("\n\n") + toQString(description);
  m_header->setText(header);
  // An empty title with no description hides the header instead of leaving a blank line.
  m_header->setVisible(!header.isEmpty());
  ShowReading(std::nullopt, false);
}

void NodePanel::ShowReading(const std::optional<NodeReading>& reading, bool held) {
  m_state->setText(stateOf(reading, held, m_editable));
  if (!reading) {
    for (QLineEdit* field : m_fields) field->clear();
    return;
  }
  const std::vector<InspectorField> fields = inspectorFields(*reading);
  // Relies on inspectorFields listing values in the order of inspectorLabels. A length mismatch
  // leaves the extra fields untouched.
  for (std::size_t i = 0; i < m_fields.size() && i < fields.size(); ++i) {
    const QString text = toQString(fields[i].text);
    if (m_fields[i]->text() == text) continue;  // keeps a selection while the value holds
    if (m_fields[i]->hasFocus() && m_fields[i]->isModified()) continue;  // being typed into
    m_fields[i]->setText(text);
    m_fields[i]->setCursorPosition(0);  // a long value shows its start
  }
}

QSize NodePanel::sizeHint() const {
  constexpr int kCharacters = 56;
  // The width follows the font. An average character width of 7 pixels gives 392. The height stays
  // the dock's own.
  return {fontMetrics().averageCharWidth() * kCharacters, QDockWidget::sizeHint().height()};
}

QString NodePanel::fieldText(const QString& label) const {
  for (const QLineEdit* field : m_fields) {
    if (field->objectName() == label) return field->text();
  }
  return {};
}

void NodePanel::SetEditable(bool editable) {
  // Returns early when nothing changes, so read-only flags are not reapplied on every call.
  if (editable == m_editable) return;
  m_editable = editable;
  for (QLineEdit* field : m_fields) {
    // Fields that isEditableField rejects stay read-only even while editing is on.
    if (isEditableField(field->objectName().toStdString())) field->setReadOnly(!editable);
  }
}

QLineEdit* NodePanel::field(const QString& label) const {
  for (QLineEdit* field : m_fields) {
    if (field->objectName() == label) return field;
  }
  return nullptr;
}

QString NodePanel::stateText() const { return m_state->text(); }

QString NodePanel::headerText() const { return m_header->text(); }

}  // namespace vendrel
