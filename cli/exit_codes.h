#pragma once

namespace vendrel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;   // a file could not be opened, read or written
inline constexpr int kExitUsage = 2;       // bad command line
inline constexpr int kExitPartial = 3;     // a file was read only in part; what was read was used

// The status that says more of two outcomes: a file that could not be used at
// all outweighs one read in part, which outweighs success.
inline int worseStatus(int a, int b) {
  auto rank = [](int status) { return status == kExitFileError ? 3 : status == kExitUsage ? 2 : status == kExitPartial ? 1 : 0; };
  return rank(b) > rank(a) ? b : a;
}

}  // namespace vendrel::cli
