#pragma once
// Text between the program's UTF-8 strings and Qt's.

#include <QString>
#include <string>
#include <string_view>

namespace vendrel {

inline QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

inline std::string toStdString(const QString& s) { return s.toStdString(); }

// A script's description (paragraphs separated by blank lines) as a tooltip
// that wraps its lines; empty for an empty description.
QString descriptionTooltip(std::string_view description);

}  // namespace vendrel
