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

// The files of `dir`; with `extension`, only those whose names end in it.
void addFiles(const fs::path& dir, const std::string& extension, std::vector<fs::path>& inputs) {
  if (!fs::is_directory(dir)) return;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
      inputs.push_back(entry.path());
    }
  }
}

std::vector<fs::path> storedInputs(const std::string& target) {
  std::vector<fs::path> inputs;
  for (const char* kind : {"seeds", "corpus", "regressions"}) addFiles(fs::path(VENDREL_FUZZ_DIR) / kind / target, "", inputs);
  const std::string extension = target == "input_file" ? ".inp" : target == "dump_file" ? ".dmp" : ".rpl";
  addFiles(VENDREL_EXAMPLES, extension, inputs);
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
