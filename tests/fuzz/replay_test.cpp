// Every stored fuzz input (the seeds, the minimised corpus and the inputs
// that once found a fault) goes through its target again, in every build.
// A target that finds a fault aborts; the last path printed is the input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace vendrel {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> storedInputs(const std::string& target) {
  std::vector<fs::path> inputs;
  std::vector<fs::path> dirs;
  for (const char* kind : {"seeds", "corpus", "regressions"}) dirs.push_back(fs::path(VENDREL_FUZZ_DIR) / kind / target);
  if (target == "input_file") dirs.emplace_back(VENDREL_EXAMPLES);
  for (const fs::path& dir : dirs) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const bool picture = entry.path().extension() == ".png";
      if (entry.is_regular_file() && !picture) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());  // the same order every time
  return inputs;
}

std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzReplay, EveryStoredInputPassesItsTarget) {
  const fuzz::Target target = fuzz::targetNamed(GetParam());
  ASSERT_NE(target, nullptr);
  const std::vector<fs::path> inputs = storedInputs(GetParam());
  ASSERT_FALSE(inputs.empty()) << "no stored inputs under " << VENDREL_FUZZ_DIR;
  for (const fs::path& path : inputs) {
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    const std::string data = contentsOf(path);
    EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), 0) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::Values("input_file", "dump_file", "change_file"));


}  // namespace
}  // namespace vendrel
