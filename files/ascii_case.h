#pragma once
// Comparisons that ignore the case of ASCII letters only, as keywords and
// file name endings are compared.

#include <string_view>

namespace vendrel {

inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `lowerKeyword` is written in lower case.
inline bool equalsIgnoringAsciiCase(std::string_view word, std::string_view lowerKeyword) {
  if (word.size() != lowerKeyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lowerAscii(word[i]) != lowerKeyword[i]) return false;
  }
  return true;
}

inline bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view lowerSuffix) {
  return text.size() >= lowerSuffix.size() &&
         equalsIgnoringAsciiCase(text.substr(text.size() - lowerSuffix.size()), lowerSuffix);
}

}  // namespace vendrel
