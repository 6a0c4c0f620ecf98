#pragma once
// How a dump spells a real: printf's "%g" (six significant digits) of its
// single-precision value, and a blank after it. A finite value beyond the
// single-precision range would be "inf" there, and so would not read back:
// it is spelled from the double instead, with the same six digits.

namespace vendrel {

// Longest spelling, blank included ("-1.79769e+308 ").
inline constexpr int kDumpRealMaxLength = 14;

// Writes the spelling at `out` (room for kDumpRealMaxLength characters) and
// returns the position after it.
char* writeDumpReal(char* out, double value);

}  // namespace vendrel
