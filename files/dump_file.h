#pragma once
// Dump files (.dmp): the complete state of a network, ten text lines per node.
//
// A record holds kind, position and angle; velocities, spin and size; the
// four signals (a front set by a script and not yet shown is kept as it will
// be shown, where the node's kind keeps it); the remembered input; the id;
// and one line per port with the partner's port and id (id 0: no link).
// Reals keep six significant digits of their single-precision value. Ids
// name nodes within one file only.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/network.h"
#include "files/node_numbers.h"
#include "files/read_result.h"
#include "files/text_source.h"
#include "files/write_result.h"

namespace vendrel {

// Writes every node in walking order. An existing file at `path` is replaced
// only once the new contents are complete.
WriteResult writeDumpFile(const Network& network, const std::string& path);

// Adds the dump's nodes to `network` (never clears it) and resolves links.
// A cut-off last record is dropped, and so is every link that its partner
// does not return; the result's warnings say which.
ReadResult readDumpFile(const std::string& path, Network& network);

// The ids of one dump: 1, 2, 3, ... in walking order.
using DumpIds = NodeNumbers;
DumpIds numberNodes(const Network& network);

// All records of the network, in walking order.
void writeDump(const Network& network, std::ostream& out);

// One record. A partner missing from `ids` is written as no link.
void writeNodeRecord(const Node& node, const DumpIds& ids, std::ostream& out);

// Partner ids of one record, held until every record has been read.
using PartnerIds = std::array<std::uint32_t, 4>;

// Fills `node` from one record and returns its id; 0 when the record could
// not be read completely (then `in` has failed and says where) or when the
// record itself carries id 0. Links are left without partners.
std::uint32_t readNodeRecord(TextSource& in, Node& node, PartnerIds& partners);

}  // namespace vendrel
