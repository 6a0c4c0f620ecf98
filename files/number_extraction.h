#pragma once
// Numbers taken from text exactly as formatted extraction from a standard
// input stream (C locale, default flags) takes them, without the stream's
// per-character overhead: the same characters consumed, the same value
// stored, the same failures.
//
// In short: blanks are skipped; a number ends at the first character that
// cannot continue it, even with no blank after it ("12abc" gives 12 and
// leaves "abc"). Integers are decimal, with an optional sign; "0x1f" gives 0
// and leaves "x1f"; a '-' before an unsigned integer wraps it modulo 2^32.
// Reals are decimal with an optional fraction and exponent ("-1.5e+3",
// ".5", "5."); no "inf", "nan" or hexadecimal forms. Where the digits end too
// early ("1e", "+", ".") the read fails and 0 is stored; a value out of range
// fails and stores the largest or smallest value of the type; a real too
// small for a double reads as a zero of its sign, without failing.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vendrel {

// The stream's white space: blank, tab, line end, vertical tab, form feed
// and carriage return.
inline bool isStreamBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The outcome of one extraction starting at `pos`.
template <typename T>
struct Extraction {
  bool ok = false;      // the stream would not have failed
  bool stored = false;  // a value was stored (not when only blanks were left)
  T value{};            // what was stored
  std::size_t end = 0;  // position after the consumed characters, blanks included
};

Extraction<double> extractDouble(std::string_view text, std::size_t pos);
Extraction<std::int32_t> extractInt32(std::string_view text, std::size_t pos);
Extraction<std::uint32_t> extractUint32(std::string_view text, std::size_t pos);

}  // namespace vendrel
