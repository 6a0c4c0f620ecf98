#pragma once
// Running out of memory, reported as what the tool was doing when it
// happened ("vendrel: out of memory while reading big.inp", "... while
// running, with 1200000 nodes") with exit status 1, rather than as an
// uncaught std::bad_alloc and an abort. Whichever thread runs out (the
// iteration's workers included), the process prints that line, removes its
// temporary files and ends.

#include <cstdint>
#include <string_view>

namespace vendrel::cli {

// Makes an uncaught std::bad_alloc end the process as described above; any
// other uncaught exception still ends it as before.
void installOutOfMemoryReport();

// What the tool is doing from now on, as the message says it: "reading
// x.inp", "writing x.dmp". With `countingNodes`, the message adds the node
// count last given to runningWith().
void nowDoing(std::string_view activity, bool countingNodes = false);

// The number of nodes of the running network; cheap enough for every
// iteration.
void runningWith(std::uint64_t nodes);

}  // namespace vendrel::cli
