// SIGINT during a run: counted, handed on to the program's handler, and
// the handler put back afterwards.

#include "python/interrupt_watch.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>

namespace vendrel::python {
namespace {

// Counts calls of the program's handler; atomic, since it is changed from a signal handler.
std::atomic<int> handled{0};
void programHandler(int) { handled.fetch_add(1); }

class InterruptWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handled = 0;
    struct sigaction ours {};
    ours.sa_handler = programHandler;
    sigemptyset(&ours.sa_mask);
    // Installs programHandler as the program's SIGINT handler, keeping the previous action in
    // before_ for TearDown to put back.
    ASSERT_EQ(::sigaction(SIGINT, &ours, &before_), 0);
  }
  void TearDown() override { ::sigaction(SIGINT, &before_, nullptr); }

  // Reads the SIGINT handler without changing it, as no new action is passed.
  static void (*currentHandler())(int) {
    struct sigaction now {};
    ::sigaction(SIGINT, nullptr, &now);
    return now.sa_handler;
  }

  struct sigaction before_ {};
};

TEST_F(InterruptWatchTest, ASignalIsSeenAndHandedOn) {
  {
    InterruptWatch watch(true);
    EXPECT_FALSE(watch.interrupted());
    ::raise(SIGINT);
    EXPECT_TRUE(watch.interrupted());
    EXPECT_EQ(handled.load(), 1);
    // rearm clears the seen state so that a later signal can be told apart.
    watch.rearm();
    EXPECT_FALSE(watch.interrupted());
    {
      InterruptWatch inner(true);  // a run in a callback of a run
      ::raise(SIGINT);
      EXPECT_TRUE(inner.interrupted());
    }
    // The signal raised under the inner watch is seen by the outer one too, and handed on just
    // once.
    EXPECT_TRUE(watch.interrupted());
    EXPECT_EQ(handled.load(), 2);
  }
  // Leaving the watch's scope puts programHandler back.
  EXPECT_EQ(currentHandler(), &programHandler);
  ::raise(SIGINT);
  EXPECT_EQ(handled.load(), 3);
}

TEST_F(InterruptWatchTest, OffTheMainThreadOrWithTheDefaultActionNothingIsWatched) {
  InterruptWatch other(false);
  ::raise(SIGINT);
  EXPECT_FALSE(other.interrupted());
  // A watch made with false does not see the signal, yet the program's handler still runs.
  EXPECT_EQ(handled.load(), 1);

  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_IGN;  // ignored: the watch leaves it so
  ::sigaction(SIGINT, &defaultAction, nullptr);
  InterruptWatch ignored(true);
  EXPECT_EQ(currentHandler(), SIG_IGN);
  ::raise(SIGINT);
  EXPECT_FALSE(ignored.interrupted());
}

}  // namespace
}  // namespace vendrel::python
