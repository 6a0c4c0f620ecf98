#pragma once
// A label that shows as much of its text as fits, cut with an ellipsis, and
// the whole text as its tooltip when it is cut. It takes whatever width its
// layout gives it rather than asking for the width of its text.

#include <QLabel>
#include <QString>

namespace vendrel {

class ElidedLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  void setFullText(const QString& text);
  const QString& fullText() const { return m_fullText; }
  // True while the text shown is cut.
  bool isElided() const { return text() != m_fullText; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void elide();

  QString m_fullText;
};

}  // namespace vendrel
