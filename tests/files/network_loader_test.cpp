#include "files/network_loader.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vendrel
