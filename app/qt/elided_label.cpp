/*
 * Keeps the full text apart from the text it shows, and cuts the shown text again whenever the
 * text or the label's width changes.
 */
#include "app/qt/elided_label.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace vendrel {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Plain text keeps any markup in a note from being interpreted and from changing its measured
  // width.
  setTextFormat(Qt::PlainText);
}

void ElidedLabel::setFullText(const QString& text) {
  m_fullText = text;
  elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  elide();
}

void ElidedLabel::elide() {
  // One line: a note that runs over several shows its first.
  QString line = m_fullText;
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString shown = fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width());
  setText(shown);
  // The comparison is with the unflattened text, so a note that contains a line break gets a
  // tooltip even when its single line fits.
  setToolTip(shown == m_fullText ? QString() : m_fullText);
}

}  // namespace vendrel
