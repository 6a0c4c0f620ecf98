// Reading dump records and joining their links.

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/dump_file.h"

namespace vendrel {

namespace {

const char* const kPortNames[4] = {"port 0", "port 1", "port 2", "port 3"};
// What each item is called in a report, spelled out so that reading builds
// no strings.
constexpr std::string_view kSignalItems[4] = {"a signal value for port 0", "a signal value for port 1",
                                              "a signal value for port 2", "a signal value for port 3"};
constexpr std::string_view kPartnerPortItems[4] = {"a partner port for port 0", "a partner port for port 1",
                                                   "a partner port for port 2", "a partner port for port 3"};
constexpr std::string_view kPartnerIdItems[4] = {"a partner id for port 0", "a partner id for port 1",
                                                 "a partner id for port 2", "a partner id for port 3"};

bool readSignals(TextSource& in, Node& node) {
  for (std::size_t port = 0; port < 4; ++port) {
    if (!in.integer(node.signal[port], kSignalItems[port])) return false;
  }
  return in.integer(node.lastInput, "the remembered input");
}

bool readLinks(TextSource& in, Node& node, PartnerIds& partners) {
  for (std::size_t port = 0; port < 4; ++port) {
    std::uint32_t partnerPort = 0;
    if (!in.unsignedInteger(partnerPort, kPartnerPortItems[port]) ||
        !in.unsignedInteger(partners[port], kPartnerIdItems[port])) {
      return false;
    }
    node.links[port] = {nullptr, static_cast<std::int32_t>(partnerPort)};
  }
  return true;
}

// A record as read, until its links are joined.
struct ReadRecord {
  Node* node;
  PartnerIds partners;
  std::uint32_t id;
  std::size_t line;
};

// The node of each id. Ids are mostly 1, 2, 3, ... in file order, so those
// not far above the number of records read sit in an array; the rest, which
// only odd files have, in a hash table.
class IdTable {
 public:
  // Returns false if the id was taken already; this record takes it over.
  bool assign(std::uint32_t id, Node* node) {
    if (!sparse_.empty()) {
      const auto found = sparse_.find(id);
      if (found != sparse_.end()) {
        found->second = node;
        return false;
      }
    }
    ++assigned_;
    if (id > kDenseSlack + 2 * assigned_) return sparse_.emplace(id, node).second;
    if (id >= dense_.size()) dense_.resize(std::max<std::size_t>(id + 1, dense_.size() * 3 / 2), nullptr);
    const bool fresh = dense_[id] == nullptr;
    dense_[id] = node;
    return fresh;
  }

  Node* find(std::uint32_t id) const {
    if (id < dense_.size() && dense_[id] != nullptr) return dense_[id];
    const auto found = sparse_.find(id);
    return found == sparse_.end() ? nullptr : found->second;
  }

 private:
  static constexpr std::size_t kDenseSlack = 4096;
  std::vector<Node*> dense_;
  std::unordered_map<std::uint32_t, Node*> sparse_;
  std::size_t assigned_ = 0;
};

// Reports dropped links one by one up to a limit, then only their number.
class DropReport {
 public:
  explicit DropReport(ReadResult& result) : result_(result) {}
  ~DropReport() {
    if (unreported_ > 0) {
      result_.warnings.push_back(result_.path + ": " + std::to_string(unreported_) + " more links dropped");
    }
  }
  DropReport(const DropReport&) = delete;
  DropReport& operator=(const DropReport&) = delete;

  void drop(const ReadRecord& record, std::size_t port, const std::string& why) {
    if (reported_ == kLimit) {
      ++unreported_;
      return;
    }
    ++reported_;
    result_.warnings.push_back(result_.path + ":" + std::to_string(record.line) + ": link on " +
                               kPortNames[port] + " of node id " + std::to_string(record.id) +
                               " dropped: " + why);
  }

 private:
  static constexpr std::size_t kLimit = 20;
  ReadResult& result_;
  std::size_t reported_ = 0;
  std::size_t unreported_ = 0;
};

// Points each link at the node its partner id names, where that is possible.
// A link that cannot be made keeps the partner port as the file gave it.
void attachPartners(const ReadRecord& record, const IdTable& ids, DropReport& report) {
  for (std::size_t port = 0; port < 4; ++port) {
    const std::uint32_t partnerId = record.partners[port];
    if (partnerId == 0) continue;
    Link& link = record.node->links[port];
    Node* const found = ids.find(partnerId);
    if (found == nullptr) {
      report.drop(record, port, "no record has id " + std::to_string(partnerId));
    } else if (link.partnerPort < 0 || link.partnerPort > 3) {
      report.drop(record, port, "partner port " + std::to_string(static_cast<std::uint32_t>(link.partnerPort)) +
                                    " is not 0 to 3");
    } else {
      link.partner = found;
    }
  }
}

// Whether the link on `port` is returned by its partner. A node linked to
// itself is not: no operation makes such links.
bool returned(const Node& node, std::size_t port) {
  const Link& link = node.links[port];
  if (link.partner == &node) return false;
  const Link& back = link.partner->links[static_cast<std::size_t>(link.partnerPort)];
  return back.partner == &node && back.partnerPort == static_cast<std::int32_t>(port);
}

// Keeps only links that both ends agree on, so that destroying a node can
// always find and clear every link that points at it.
void dropUnreturnedLinks(const std::vector<ReadRecord>& records, DropReport& report) {
  std::vector<std::pair<const ReadRecord*, std::size_t>> unreturned;
  for (const ReadRecord& record : records) {
    for (std::size_t port = 0; port < 4; ++port) {
      if (record.node->links[port].partner != nullptr && !returned(*record.node, port)) {
        unreturned.emplace_back(&record, port);
      }
    }
  }
  for (const auto& [record, port] : unreturned) {
    Link& link = record->node->links[port];
    const bool toItself = link.partner == record->node;
    link.partner = nullptr;  // the partner port stays as read
    report.drop(*record, port, toItself ? "it links the node to itself" : "its partner does not link back to it");
  }
}

}  // namespace

std::uint32_t readNodeRecord(TextSource& in, Node& node, PartnerIds& partners) {
  std::uint32_t id = 0;
  const bool complete =
      in.integer(node.kind, "a kind code") && in.real(node.x, "a real number for x") &&
      in.real(node.y, "a real number for y") &&
      in.real(node.angle, "a real number for the angle") &&
      in.real(node.vx, "a real number for vx") && in.real(node.vy, "a real number for vy") &&
      in.real(node.spin, "a real number for the spin") &&
      in.real(node.size, "a real number for the size") && readSignals(in, node) &&
      in.unsignedInteger(id, "a node id") && readLinks(in, node, partners);
  if (!complete) return 0;
  node.refreshTrig();  // the angle stays as read, even outside one turn
  node.nextSignal = node.signal;
  node.moveStamp = 0;
  return id;
}

ReadResult readDumpFile(const std::string& path, Network& network) {
  TextSource in(path);
  IdTable ids;
  std::vector<ReadRecord> records;
  ReadResult& result = in.result();
  while (in.good() && !in.atEnd()) {
    const std::size_t line = in.nextLine();
    Node node;
    PartnerIds partners{};
    const std::uint32_t id = readNodeRecord(in, node, partners);
    if (!in.good()) break;  // a cut-off record is dropped; the result says where
    if (id == 0) {
      result.warnings.push_back(path + ":" + std::to_string(line) + ": record with id 0 dropped");
      continue;
    }
    Node* stored = network.addNode(node);
    if (!ids.assign(id, stored)) {
      result.warnings.push_back(path + ":" + std::to_string(line) + ": id " + std::to_string(id) +
                                " used again; links to it go to this record");
    }
    records.push_back({stored, partners, id, line});
  }
  {
    DropReport report(result);
    for (const ReadRecord& record : records) attachPartners(record, ids, report);
    dropUnreturnedLinks(records, report);
  }
  return result;
}

}  // namespace vendrel
