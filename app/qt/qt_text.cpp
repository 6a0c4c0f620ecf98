#include "app/qt/qt_text.h"

#include <QStringList>

namespace vendrel {

QString descriptionTooltip(std::string_view description) {
  if (description.empty()) return {};
  // Rich text, which Qt wraps to a tooltip's width; the words are escaped.
  QStringList paragraphs;
  for (const QString& paragraph : toQString(description).split(QStringLiteral("\n\n"))) {
    paragraphs << QStringLiteral("<p>") + paragraph.toHtmlEscaped() + QStringLiteral("</p>");
  }
  return paragraphs.join(QString());
}

}  // namespace vendrel
