#pragma once
// Nodes on the clipboard as a fragment of an input script: "node",
// "connect" and "setnum" statements for the nodes, the links among them and
// their front values, written and read by the script code of files/, so
// that a selection can be pasted into another network, into a text editor
// and back.

#include <string>
#include <string_view>
#include <vector>

#include "app/network_edits.h"
#include "engine/node.h"

namespace vendrel {

// The script of `nodes` and of the links among them.
std::string scriptOfNodes(const std::vector<const Node*>& nodes);

struct ScriptNodes {
  std::vector<Node> nodes;  // in the order the script files them
  std::vector<AddNodes::NodeLinks> links;
  // Why nothing can be pasted; empty when the nodes are there.
  std::string problem;
};

// The nodes of a script fragment, moved so that the middle of their bounds
// lies at (x, y). Text that holds no node, or that stops being a script
// before its end, gives no nodes and a problem.
ScriptNodes nodesOfScript(std::string_view text, double x, double y);

}  // namespace vendrel
