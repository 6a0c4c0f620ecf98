/*
 * Shares one job's parts between the calling thread and the workers. run publishes the job under
 * mutex_ and bumps generation_. Each serve loop wakes on a generation it has not seen and calls
 * drain, which hands out part numbers one at a time. The last finished part signals finished_.
 */
#include "engine/worker_pool.h"

#include <system_error>

namespace vendrel {

WorkerPool::WorkerPool(unsigned threads) {
  // Worker numbers start at 1 because 0 is the caller's; if the system refuses thread t, the loop
  // stops and threads() counts only the workers made.
  for (unsigned t = 1; t < threads; ++t) {
    try {
      workers_.emplace_back([this, t] { serve(t); });
    } catch (const std::system_error&) {
      break;  // fewer threads: slower, never different
    }
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkerPool::run(std::size_t parts, Task task, void* job) {
  if (parts == 0) return;
  if (workers_.empty() || parts == 1) {
    for (std::size_t part = 0; part < parts; ++part) task(job, part, 0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    task_ = task;
    job_ = job;
    parts_ = parts;
    nextPart_ = 0;
    partsLeft_ = parts;
    ++generation_;
  }
  wake_.notify_all();
  drain(0);
  std::unique_lock lock(mutex_);
  // Waiting on partsLeft_ rather than nextPart_ keeps run from returning while a worker is still
  // inside a part it took.
  finished_.wait(lock, [this] { return partsLeft_ == 0; });
  task_ = nullptr;
  job_ = nullptr;
}

void WorkerPool::drain(unsigned thread) {
  std::unique_lock lock(mutex_);
  while (nextPart_ < parts_) {
    const std::size_t part = nextPart_++;
    const Task task = task_;
    void* job = job_;
    lock.unlock();
    task(job, part, thread);
    lock.lock();
    if (--partsLeft_ == 0) finished_.notify_all();
  }
}

void WorkerPool::serve(unsigned thread) {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    drain(thread);
  }
}

}  // namespace vendrel
