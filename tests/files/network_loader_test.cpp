/*
 * Checks that fileTypeOf takes the type only from the path's last four characters, ignoring case.
 * Also checks that loadNetworkFile hands dumps and input scripts to the matching reader and
 * reports an unknown type as not opened.
 */
#include "files/network_loader.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

TEST(NetworkLoader, TypeComesFromTheLastFourCharactersIgnoringCase) {
  struct Case {
    const char* path;
    FileType type;
  } cases[] = {
      {"net.inp", FileType::Input}, {"net.INP", FileType::Input}, {".inp", FileType::Input},
      {"net.Dmp", FileType::Dump},  {"a/b.c.dmp", FileType::Dump}, {"net.txt", FileType::Unknown},
      {"x.in", FileType::Unknown},  {"dmp", FileType::Unknown},   {"", FileType::Unknown},
      {"net.inp ", FileType::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(fileTypeOf(c.path), c.type) << c.path;
}

TEST(NetworkLoader, EachTypeGoesToItsReader) {
  test::TempDir dir;
  // A dump describing a single node, so both readers are expected to produce one node.
  const std::string dump = "2 16 0 0 \n0 0 0 8 \n0 0 0 0 \n0 \n1 \n0 0\n0 0\n0 0\n0 0\n\n";
  for (const auto& [name, text] : {std::pair{"a.DMP", dump}, {"b.inp", std::string("node a wire 16 0 0 8")}}) {
    Network net;
    const ReadResult r = loadNetworkFile(dir.write(name, text), net);
    EXPECT_TRUE(r.complete()) << name << ": " << r.describe();
    EXPECT_EQ(net.nodeCount(), 1u) << name;
  }
  Network net;
  EXPECT_FALSE(loadNetworkFile(dir.write("c.txt", dump), net).opened());
}

}  // namespace
}  // namespace vendrel
