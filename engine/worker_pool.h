#pragma once
// A few threads that share the parts of one job with the thread that hands
// it over, for the passes whose per-node work is independent.
//
// The pool belongs to one network. Its threads wait between jobs and are
// joined when the pool is destroyed. Which thread runs which part is left to
// chance, so a job must write each part's results to places of their own:
// what a pass computes never depends on the number of threads.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vendrel {

class WorkerPool {
 public:
  // task(part, thread): thread is 0 for the calling thread and 1 to
  // threads() - 1 for the pool's own, so that a job can give each thread
  // scratch space of its own.
  using Task = void (*)(void* job, std::size_t part, unsigned thread);

  // `threads` counts the calling thread; 1 (or 0) starts none. Where the
  // system refuses a thread, the pool works with those it has.
  explicit WorkerPool(unsigned threads);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

  // Runs task(job, part, thread) for every part in [0, parts) and returns
  // once all of them are done. Tasks must not throw.
  void run(std::size_t parts, Task task, void* job);

  // Convenience for a callable f(part, thread).
  template <typename F>
  void forEach(std::size_t parts, F& f) {
    run(parts, [](void* job, std::size_t part, unsigned thread) { (*static_cast<F*>(job))(part, thread); },
        &f);
  }

 private:
  void serve(unsigned thread);
  // Runs parts of the current job until none is left to start.
  void drain(unsigned thread);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::vector<std::thread> workers_;
  // The job under way, guarded by mutex_.
  Task task_ = nullptr;
  void* job_ = nullptr;
  std::size_t parts_ = 0;
  std::size_t nextPart_ = 0;
  std::size_t partsLeft_ = 0;
  std::uint64_t generation_ = 0;
  bool stopping_ = false;
};

}  // namespace vendrel
