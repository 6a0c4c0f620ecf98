#pragma once
// Readings of one node made on a thread of their own, so that the interface
// that asks for them never waits for the network's turn: the reading is
// taken when the turn comes (through the reader given: the document's gate
// in the desktop program) and waits to be taken up.
//
// Only the newest request counts: one made while another waits replaces
// it. The thread starts with the first request.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "app/node_reading.h"

namespace vendrel {

class NodeWatch {
 public:
  // Calls the function with the network and the names of its nodes while
  // they stand still and returns true; or returns false without a call when
  // the token asks to stop first.
  using Reader =
      std::function<bool(std::stop_token, const std::function<void(const Network&, const NodeNames&)>&)>;

  struct Result {
    std::uint64_t serial = 0;
    NodeQuery query;
    std::optional<NodeReading> reading;  // nothing: no node there, or it has gone
  };

  NodeWatch() = default;
  // Drops the request under way and waits for the thread.
  ~NodeWatch();
  NodeWatch(const NodeWatch&) = delete;
  NodeWatch& operator=(const NodeWatch&) = delete;

  // Where readings come from. Returns once no reading through the old reader
  // is under way (one waiting for its turn gives up at once). With an empty
  // reader no reading is made.
  void setReader(Reader reader);
  // Asks for a reading; returns its serial, larger than any before.
  std::uint64_t request(const NodeQuery& query);
  // The newest finished reading not taken yet.
  std::optional<Result> takeFinished();
  // True while a reading is being made or waits to be.
  bool busy() const;

 private:
  struct Job {
    NodeQuery query;
    std::uint64_t serial = 0;
  };

  void run(std::stop_token quit);
  void startThread();

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable_any readOver_;
  Reader reader_;
  std::optional<Job> pending_;
  bool working_ = false;
  std::stop_source dropCurrent_;  // asks the reading under way to give up its wait
  std::optional<Result> finished_;
  std::uint64_t lastSerial_ = 0;
  bool threadFailed_ = false;
  std::jthread thread_;  // last: it goes first
};

}  // namespace vendrel
