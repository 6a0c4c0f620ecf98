// Small parts of the shell: the recent-file list, the iteration rate, the
// repaint pacing, the speed limit, the dialogs' integer fields and default
// extensions, and the string table.

#include <gtest/gtest.h>

#include <limits>

#include "app/command_ids.h"
#include "app/int_field.h"
#include "app/iteration_rate.h"
#include "app/recent_file_list.h"
#include "app/repaint_pacer.h"
#include "app/speed_limit.h"
#include "app/string_table.h"
#include "app/user_dialogs.h"

namespace vendrel {
namespace {

using Strings = std::vector<std::string>;

// A capacity of 4 keeps the four newest of five paths, newest first. Adding "/c" again moves it to
// the front instead of adding a second copy. The empty path, remove(1) and remove(7) are checked
// together below: from {"/c", "/e", "/d", "/b"}, only index 1 ("/e") goes, so the empty path added
// nothing and an index past the end is ignored.
TEST(RecentFileList, NewestFirstWithoutRepeatsAtMostTheCapacity) {
  RecentFileList list(4);
  for (const char* p : {"/a", "/b", "/c", "/d", "/e"}) list.add(p);
  EXPECT_EQ(list.entries(), (Strings{"/e", "/d", "/c", "/b"}));
  list.add("/c");
  EXPECT_EQ(list.entries(), (Strings{"/c", "/e", "/d", "/b"}));
  list.add("");
  list.remove(1);
  list.remove(7);
  EXPECT_EQ(list.entries(), (Strings{"/c", "/d", "/b"}));

  // assign keeps the given order rather than reversing it. It skips the empty path and the second
  // "/x", and stops at the capacity, so "/v" is dropped.
  list.assign({"/x", "", "/y", "/x", "/z", "/w", "/v"});
  EXPECT_EQ(list.entries(), (Strings{"/x", "/y", "/z", "/w"}));
}

TEST(FileDialogs, ANameWithoutAnExtensionGetsTheDefaultOne) {
  struct Case {
    const char* chosen;
    const char* extension;
    const char* path;
  };
  // Only a dot in the last path component counts, and not as its first character. "/d.x/net" and
  // "/d/.net" both get the default, and "net." gets it without a second dot. Any extension already
  // there is kept, even "v2". An empty default, or a path ending in "/", comes back unchanged.
  const Case cases[] = {
      {"/d/net", "dmp", "/d/net.dmp"},          {"/d/net.dmp", "dmp", "/d/net.dmp"},
      {"/d/net.inp", "dmp", "/d/net.inp"},      {"/d/net.v2", "dmp", "/d/net.v2"},
      {"/d/net.", "dmp", "/d/net.dmp"},         {"/d/.net", "inp", "/d/.net.inp"},
      {"/d.x/net", "rpl", "/d.x/net.rpl"},      {"net", "anm", "net.anm"},
      {"/d/net", "", "/d/net"},                 {"/d/", "dmp", "/d/"},
  };
  for (const Case& c : cases) EXPECT_EQ(withDefaultExtension(c.chosen, c.extension), c.path) << c.chosen;
}

TEST(RecentFileList, MenuTextNumbersTheEntryAndShowsAmpersands) {
  // Index 0 shows as "&1", and each '&' in the path is doubled so that it is shown rather than
  // taken as an access key.
  EXPECT_EQ(recentFileMenuText(0, "/nets/R&D/clock.inp"), "&1 /nets/R&&D/clock.inp");
  const std::string longPath = "/home/someone/projects/networks/archive/2024/experiments/clock.inp";
  // The long path is cut to its root and its last two components, with "..." between them.
  EXPECT_EQ(recentFileMenuText(3, longPath), "&4 /.../experiments/clock.inp");
}

// The sample counts are 32-bit and wrap. From 0xFFFFFF00 to 0x100 is 0x100 + 0x100 = 512
// iterations in 200 ms, which gives 2560 per second. A single sample has no interval, so it reads
// 0.
TEST(IterationRate, CountsOverAboutTheLastSecondAcrossTheWrap) {
  using namespace std::chrono_literals;
  const IterationRate::Clock::time_point t0{};
  IterationRate rate;
  EXPECT_EQ(rate.perSecond(), 0.0);
  rate.sample(0xFFFFFF00u, t0);
  EXPECT_EQ(rate.perSecond(), 0.0);
  rate.sample(0x00000100u, t0 + 200ms);  // 512 iterations, through the wrap
  EXPECT_DOUBLE_EQ(rate.perSecond(), 2560.0);
  // Older samples drop out: a stop shows as a falling rate, then 0.
  for (int i = 2; i <= 8; ++i) rate.sample(0x100, t0 + i * 200ms);
  // Samples at 400 to 1600 ms all carry 0x100. Once the 512-iteration step falls out of the
  // window, no change is left in it and the rate is 0.
  EXPECT_EQ(rate.perSecond(), 0.0);
  EXPECT_EQ(rate.lastCount(), 0x100u);
}

// Worked rests: held 0 and painting 5 give max(10, 0) = 10 ms. Held 1 and painting 900 give
// max(1800, 39) = 1800. Held 40 and painting 10 give max(20, 1560) = 1560. Zero or negative
// durations make the next tick due at once.
TEST(RepaintPacer, ATickRepaintsOnceTheViewHasRestedForItsLastPicture) {
  using std::chrono::milliseconds;
  const RepaintPacer::Clock::time_point end = RepaintPacer::Clock::time_point{} + milliseconds(5000);
  RepaintPacer pacer;
  EXPECT_TRUE(pacer.due(end)) << "nothing painted yet";
  // The rest is twice the painting or thirty-nine times the hold, the longer.
  struct Case {
    int heldMs;
    int paintingMs;
    int tickAfterMs;  // after the picture was finished
    bool due;
  };
  const Case cases[] = {
      {0, 5, 9, false},      {0, 5, 10, true},                        // quick: the next tick repaints
      {1, 900, 1799, false}, {1, 900, 1800, true},                    // slow painting
      {40, 10, 1559, false}, {40, 10, 1560, true},                    // a long hold of the simulation
      {0, 0, 0, true},       {-3, -3, 0, true},                       // a clock that went back
  };
  for (const Case& c : cases) {
    pacer.painted(milliseconds(c.heldMs), milliseconds(c.paintingMs), end);
    EXPECT_EQ(pacer.due(end + milliseconds(c.tickAfterMs)), c.due) << c.heldMs << " " << c.paintingMs << " "
                                                                   << c.tickAfterMs;
  }
}

// The period is 1e9 / perSecond nanoseconds rounded up: 3 per second gives 333,333,333.3, so
// 333,333,334. heldUntil gives the end of the period until that instant and nullopt from it on.
TEST(SpeedLimit, HoldsTheNextIterationAWholePeriodAfterTheLastEnded) {
  using std::chrono::nanoseconds;
  const SpeedLimit::Clock::time_point end = SpeedLimit::Clock::time_point{} + std::chrono::seconds(7);
  SpeedLimit limit;
  limit.iterated(end);
  EXPECT_EQ(limit.heldUntil(end), std::nullopt) << "full speed never holds";
  struct Case {
    std::int32_t perSecond;
    std::int64_t periodNs;  // rounded up, so that a second never holds more
  };
  for (const Case c : {Case{1, 1'000'000'000}, Case{3, 333'333'334}, Case{10, 100'000'000}, Case{1000, 1'000'000}}) {
    limit.set(c.perSecond);
    // set alone holds nothing. The hold starts from the next iterated call.
    EXPECT_EQ(limit.heldUntil(end), std::nullopt) << "a limit set at full speed holds from the next iteration";
    limit.iterated(end);
    EXPECT_EQ(limit.heldUntil(end), end + nanoseconds(c.periodNs)) << c.perSecond;
    EXPECT_EQ(limit.heldUntil(end + nanoseconds(c.periodNs - 1)), end + nanoseconds(c.periodNs));
    EXPECT_EQ(limit.heldUntil(end + nanoseconds(c.periodNs)), std::nullopt);
    limit.set(0);
    EXPECT_EQ(limit.heldUntil(end), std::nullopt) << "back to full speed at once";
    limit.iterated(end);
  }
  // A negative limit reads back as 0, full speed.
  limit.set(-5);
  EXPECT_EQ(limit.get(), 0);
  EXPECT_EQ(speedLimitText(0), "Full speed");
  EXPECT_EQ(speedLimitText(30), "30 per second");
}

// The range is 1 to 1e9. Spaces around the number and a leading '+' are accepted. Any wholly
// numeric text outside the range, even past the int32 limit ("2147483648") or past 64 bits, gets
// the range message. Text with stray characters gets the integer message, even when its digits
// would overflow.
TEST(IntField, AcceptsIntegersInRangeAndSaysWhatIsWrongOtherwise) {
  const std::string notInteger = "Please enter an integer.";
  const std::string range = "Please enter an integer between 1 and 1000000000.";
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
    const std::string* message;
  };
  const Case cases[] = {
      {"1", true, 1, nullptr},
      {"1000000000", true, 1000000000, nullptr},
      {" +3000 ", true, 3000, nullptr},
      {"0", false, 0, &range},
      {"-5", false, 0, &range},
      {"1000000001", false, 0, &range},
      {"2147483648", false, 0, &range},
      {"99999999999999999999999", false, 0, &range},
      {"", false, 0, &notInteger},
      {"abc", false, 0, &notInteger},
      {"12abc", false, 0, &notInteger},
      {"99999999999999999999x", false, 0, &notInteger},
      {"--5", false, 0, &notInteger},
      {"1 2", false, 0, &notInteger},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const IntFieldResult r = readIntField(c.text, 1, 1'000'000'000);
    EXPECT_EQ(r.ok, c.ok);
    // The value is only checked for accepted text; every rejected case names the message it
    // expects.
    if (c.ok) {
      EXPECT_EQ(r.value, c.value);
    }
    if (c.message != nullptr) {
      EXPECT_EQ(r.message, *c.message);
    }
  }
}

TEST(StringTable, PromptsSplitIntoMessageAndTooltip) {
  EXPECT_EQ(commandPrompt(ID_FILE_OPEN).message, "Open an existing document");
  EXPECT_EQ(commandPrompt(ID_FILE_OPEN).tooltip, "Open");
  EXPECT_EQ(commandPrompt(ID_APP_EXIT).message, "Quit the application; prompts to save documents");
  // ID_FILE_MRU_FILE1 + 2 checks that a later recent-file entry shares the first one's prompt.
  EXPECT_EQ(commandPrompt(ID_FILE_MRU_FILE1 + 2).message, "Open this document");
  // The program's own commands leave the message pane empty; those with a
  // button name it and its key there.
  for (int id : {ID_RUN_GO, ID_VIEW_ZOOMIN, ID_EDIT_APPLYCHANGES, ID_VIEW_SHOWSIGNALVALUES}) {
    EXPECT_TRUE(commandPrompt(id).message.empty()) << id;
  }
  EXPECT_EQ(commandPrompt(ID_RUN_GO).tooltip, "Go (Space)");
  EXPECT_EQ(commandPrompt(ID_VIEW_SHOWSIGNALVALUES).tooltip, "Show Signal Values");
  EXPECT_TRUE(commandPrompt(ID_EDIT_APPLYCHANGES).tooltip.empty());
  // This resource is compared whole, with its embedded newlines, so loadString does not split it
  // the way commandPrompt does.
  EXPECT_EQ(loadString(IDR_VENDRELATYPE), "\nVendrela\nVendrela\n\n\nVendrelapp.Document\nVendrela Document");
  EXPECT_EQ(loadString(IDS_IDLE_MESSAGE), "Ready");
}

}  // namespace
}  // namespace vendrel
