/*
 * Joins words with a blank, or a blank line when a script line was skipped; the first word passing
 * kLongest ends the text with an ellipsis and stops it.
 */
#include "files/script_description.h"

namespace vendrel {

namespace {
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // UTF-8
}

void ScriptDescription::add(std::string_view word, std::size_t line) {
  if (full_) return;
  const std::string_view gap = text_.empty() ? "" : line > lastLine_ + 1 ? "\n\n" : " ";
  lastLine_ = line;
  if (text_.size() + gap.size() + word.size() > kLongest) {
    text_ += " ";
    text_ += kEllipsis;
    full_ = true;
    return;
  }
  text_ += gap;
  text_ += word;
}

}  // namespace vendrel
