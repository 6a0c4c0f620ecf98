#pragma once
// Writing a network as an input script: a "node" statement for every node
// (kind, centre, heading and size), a "connect" for every link, and a
// "setnum" for every front value, so that reading the script gives the same
// nodes, links and front values, to the bit. Nodes are named "n1", "n2", ...
// in walking order, so that reading the script files them in the same order.
//
// A script cannot hold everything a network may (velocities, side signals,
// links between ports that do not face each other, ...): the writer writes
// what it can and returns findings that name what it could not
// (files/script_findings.h).

#include <ostream>
#include <string>
#include <vector>

#include "engine/network.h"
#include "files/script_findings.h"
#include "files/write_result.h"

namespace vendrel {

std::vector<ScriptFinding> writeScript(const Network& network, std::ostream& out);

struct ScriptWriteResult {
  WriteResult written;
  std::vector<ScriptFinding> findings;
};

// Writes the script to `path`, which is replaced only once the new script is
// complete (files/replacing_file.h). No findings when the file could not
// even be made.
ScriptWriteResult writeScriptFile(const Network& network, const std::string& path);

// What writing `network` as a script would lose, without writing it.
std::vector<ScriptFinding> scriptFindings(const Network& network);

}  // namespace vendrel
