#pragma once
// The functions the fuzzers drive, one per file format. Each one writes the
// bytes it is given to a file, reads that file as the program would, checks
// what was built, runs a few iterations of it and checks it again. A broken
// rule aborts the process with a message, which both the fuzzer and the
// replay test report as a failure.
//
// They return 0, as libFuzzer expects.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vendrel::fuzz {

// An input script (.inp) read into an empty network.
int inputFileTarget(const std::uint8_t* data, std::size_t size);

// A dump (.dmp) read into an empty network.
int dumpFileTarget(const std::uint8_t* data, std::size_t size);

// A change file (.rpl) applied to a small network read from a script first.
int changeFileTarget(const std::uint8_t* data, std::size_t size);

using Target = int (*)(const std::uint8_t*, std::size_t);

// The target of a name: "input_file", "dump_file" or "change_file"; null
// for any other name.
Target targetNamed(std::string_view name);

}  // namespace vendrel::fuzz
