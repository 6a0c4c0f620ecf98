// The libFuzzer entry point of one target; VENDREL_FUZZ_TARGET names its
// function in fuzz_targets.h.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vendrel::fuzz::VENDREL_FUZZ_TARGET(data, size);
}
