/*
 * Makes node readings on one worker thread. request stores the newest job in pending_ and wakes
 * the thread. The thread takes the job, reads through the reader under a fresh stop token, and
 * stores the result in finished_ for takeFinished. mutex_ guards all of this state. setReader and
 * the destructor discard waiting work and ask the reading under way to give up through
 * dropCurrent_.
 */
#include "app/node_watch.h"

#include <new>
#include <system_error>

namespace vendrel {

NodeWatch::~NodeWatch() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.reset();
    dropCurrent_.request_stop();
  }
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

void NodeWatch::setReader(Reader reader) {
  std::unique_lock<std::mutex> lock(mutex_);
  reader_ = std::move(reader);
  pending_.reset();
  finished_.reset();
  dropCurrent_.request_stop();
  // Waits until the worker has left the old reader. Any result it was making is then dropped by
  // the stop check in run.
  readOver_.wait(lock, [this] { return !working_; });
}

std::uint64_t NodeWatch::request(const NodeQuery& query) {
  std::uint64_t serial = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Every call consumes a serial, even when no reading will be made.
    serial = ++lastSerial_;
    if (!reader_) return serial;
    startThread();
    if (threadFailed_) return serial;
    pending_ = Job{query, serial};
  }
  wake_.notify_all();
  return serial;
}

void NodeWatch::startThread() {
  if (thread_.joinable() || threadFailed_) return;
  // Without a thread no reading is ever made, and the inspector stays empty.
  try {
    // The jthread constructor throws std::system_error when no thread can be started; the flag
    // stops any further attempts.
    thread_ = std::jthread([this](std::stop_token quit) { run(std::move(quit)); });
  } catch (const std::system_error&) {
    threadFailed_ = true;
  }
}

std::optional<NodeWatch::Result> NodeWatch::takeFinished() {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::optional<Result> taken = std::move(finished_);
  finished_.reset();
  return taken;
}

bool NodeWatch::busy() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return working_ || pending_.has_value();
}

void NodeWatch::run(std::stop_token quit) {
  for (;;) {
    Job job;
    Reader reader;
    std::stop_token drop;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Returns false once the thread is asked to quit, which ends it.
      if (!wake_.wait(lock, quit, [this] { return pending_.has_value(); })) return;
      job = *pending_;
      pending_.reset();
      reader = reader_;
      // A new stop source for each job, so a drop requested for an earlier reading does not cancel
      // this one.
      dropCurrent_ = std::stop_source();
      drop = dropCurrent_.get_token();
      working_ = true;
    }
    Result result{job.serial, job.query, std::nullopt};
    bool read = false;
    try {
      if (reader) {
        read = reader(drop, [&](const Network& network, const NodeNames& names) {
          result.reading = readNode(network, names, job.query);
        });
      }
    } catch (const std::bad_alloc&) {
      read = false;  // no memory for the reading: this one is not made; the next may be
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      working_ = false;
      // A reading dropped while it was under way is discarded, even if it completed.
      if (read && !drop.stop_requested()) finished_ = std::move(result);
    }
    readOver_.notify_all();
  }
}

}  // namespace vendrel
