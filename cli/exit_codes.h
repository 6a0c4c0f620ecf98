#pragma once

namespace vendrel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;   // a file could not be opened, read or written
inline constexpr int kExitUsage = 2;       // bad command line
inline constexpr int kExitPartial = 3;     // a file was read only in part; what was read was used

}  // namespace vendrel::cli
