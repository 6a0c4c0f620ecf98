#pragma once
// Input scripts (.inp): the statements "node", "nodeatpos", "connect" and
// "setnum", read word by word. The first item that cannot be read ends the
// read; whatever was built before it stays in the network.

#include <string>
#include <string_view>

#include "engine/network.h"
#include "files/node_names.h"
#include "files/read_result.h"

namespace vendrel {

// What a script says of its network besides the network itself.
struct ScriptInfo {
  // The words before the first statement (files/script_description.h).
  std::string description;
  // The name of each node made by a "node" statement.
  NodeNames names;
};

// Adds the script's nodes to `network` (never clears it). The result says
// where reading stopped, for callers that want to tell the user.
ReadResult readInputFile(const std::string& path, Network& network);
// The same, keeping what the script says of the network in `info` (its
// names cost memory in proportion to the nodes, so only callers that show
// them ask).
ReadResult readInputFile(const std::string& path, Network& network, ScriptInfo& info);
// The same for a script held in memory; `name` stands for the file in the
// result.
ReadResult readInputText(std::string_view text, const std::string& name, Network& network);

// The heading a "node" statement gives for the angle written: the
// non-negative remainder of whole turns, so that a heading within one turn
// stays as written, to the bit.
double scriptHeading(double angle);

}  // namespace vendrel
