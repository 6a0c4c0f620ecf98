#pragma once
// A network as the text of its dump, for comparing networks as their files
// would. Header only: the support library links the engine alone, and only
// tests that link the file formats include this.

#include <sstream>
#include <string>

#include "engine/network.h"
#include "files/dump_file.h"

namespace vendrel::test {

inline std::string dumpOf(const Network &network) {
  std::ostringstream out;
  writeDump(network, out);
  return out.str();
}

} // namespace vendrel::test
