#pragma once
// What an input script says before its first statement: every example opens
// with a title and a few sentences on what to watch. The words are kept as
// paragraphs (a blank line in the script starts a new one), joined by single
// blanks, up to a length that a tooltip can show.

#include <cstddef>
#include <string>
#include <string_view>

namespace vendrel {

class ScriptDescription {
 public:
  // Longer descriptions end in an ellipsis.
  static constexpr std::size_t kLongest = 2000;

  // The next word, from 1-based line `line` of the script.
  void add(std::string_view word, std::size_t line);
  // Paragraphs separated by "\n\n"; empty when the script starts with a statement.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::size_t lastLine_ = 0;
  bool full_ = false;
};

}  // namespace vendrel
