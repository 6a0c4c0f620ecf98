#pragma once
// The slack that the engine's distance prefilters add to a bound so that
// rounding can never make them drop a node the exact search would take: a
// relative part, e = 2^-30, far above the few units of roundoff (u = 2^-53)
// that the computed distances and bounds can be off by, on the magnitudes
// involved; and an absolute part, f = 1e-150, far above the 2^-511 that
// squares below the normal range can hide. The arguments are given where the
// filters are (port_scanner.cpp, Network::blockCellsNear).

namespace vendrel {

inline constexpr double kRelativeSlack = 0x1p-30;
inline constexpr double kAbsoluteSlack = 1e-150;

}  // namespace vendrel
