// The document's commands against a scripted shell: saving, Save As,
// applying changes and closing, and what the user is told when they fail.

#include "app/document_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <thread>

#include "app/command_ids.h"
#include "files/dump_file.h"
#include "files/input_file.h"
#include "tests/app/doc_test_helpers.h"
#include "tests/app/refusing_stream.h"
#include "tests/support/unusual_targets.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

using test::iterationCount;
using test::readWholeFile;
using test::TempDir;

class ScriptedHost : public DocumentHost, public UserDialogs {
 public:
  // Each file dialog takes the front entry. A nullopt entry, or an empty deque, reads as the user
  // cancelling.
  std::deque<std::optional<std::string>> answers;  // for the file dialogs, in order
  std::vector<FileRequest> requests;
  std::vector<std::string> messages;
  std::vector<std::string> statuses;
  int saved = 0;
  int reverted = 0;
  int closed = 0;

  // The commands reach their dialogs through the host, so questions and file requests land in this
  // same object.
  UserDialogs& dialogs() override { return *this; }
  void documentSaved(CVendrelappDoc&) override { ++saved; }
  void documentReverted(CVendrelappDoc&) override { ++reverted; }
  void closeDocument(CVendrelappDoc&) override { ++closed; }
  void showStatus(const std::string& text) override { statuses.push_back(text); }

  void showMessage(const std::string& text) override { messages.push_back(text); }
  // Answers with `yes`, which stays false unless a test sets it, so any yes/no question is refused
  // by default.
  bool askYesNo(const std::string& question) override {
    questions.push_back(question);
    return yes;
  }
  SaveAnswer askSaveChanges(const std::string& question) override {
    questions.push_back(question);
    return saveAnswer;
  }
  // Records the title and always cancels.
  std::optional<std::int64_t> askNumber(const std::string& title, const std::string&, std::int64_t, std::int64_t,
                                        std::int64_t) override {
    questions.push_back(title);
    return std::nullopt;
  }
  // Questions from askYesNo, askSaveChanges and askNumber together, in the order they were asked.
  std::vector<std::string> questions;
  bool yes = false;
  SaveAnswer saveAnswer = SaveAnswer::Cancel;

 protected:
  // The request is recorded before the answer is taken, so cancelled dialogs count in `requests`
  // too.
  std::optional<std::string> chooseFile(const FileRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Gives each test a document holding three drifting nodes, commands bound to the scripted host,
// and a route that turns command ids into calls.
class DocumentCommandsTest : public ::testing::Test {
 protected:
  DocumentCommandsTest() {
    // The nodes are added with a PauseScope held, as every direct touch of a document's network in
    // these tests is.
    CVendrelappDoc::PauseScope hold(doc);
    test::addDriftingNodes(doc.GetNetwork(), 3);
  }

  std::size_t nodesIn(const std::string& dumpPath) {
    Network network;
    // A dump that reads back only in part fails the test here, but the count of what was read is
    // still returned.
    EXPECT_TRUE(readDumpFile(dumpPath, network).complete());
    return network.nodeCount();
  }

  TempDir dir;
  CVendrelappDoc doc;
  ScriptedHost host;
  // Members are built in declaration order, so `doc` and `host` exist before `commands` takes
  // them, and `route` is destroyed before `commands`.
  DocumentCommands commands{doc, host};
  CommandRoute route{&commands};
};

TEST_F(DocumentCommandsTest, SaveWithoutAPathAsksAsSaveAsDoesProposingTheTitle) {
  doc.SetTitle("Vendrela3");
  host.answers = {dir.file("net.dmp")};
  // dispatch returns true when the command was routed and run. A cancelled dialog still counts as
  // run.
  ASSERT_TRUE(route.dispatch(ID_FILE_SAVE));

  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].mode, FileRequest::Mode::Save);
  EXPECT_EQ(host.requests[0].title, "Save As");
  // With no path, the document's title is offered as the starting name.
  EXPECT_EQ(host.requests[0].initialPath, "Vendrela3");
  EXPECT_EQ(host.requests[0].defaultExtension, "dmp");
  EXPECT_EQ(nodesIn(dir.file("net.dmp")), 3u);
  // The dialog's answer is stored as a full path, and the title becomes its file name.
  EXPECT_EQ(doc.GetPathName(), fullPath(dir.file("net.dmp")));
  EXPECT_EQ(doc.GetTitle(), "net.dmp");
  EXPECT_EQ(host.saved, 1);

  // With a dump's path, Save writes there without asking.
  const std::string dump = dir.write("old.dmp", "");
  doc.SetPathName(dump);
  ASSERT_TRUE(route.dispatch(ID_FILE_SAVE));
  // Still one request, so this second Save opened no dialog.
  EXPECT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(nodesIn(dump), 3u);
}

TEST_F(DocumentCommandsTest, SaveOfAnInputScriptAsksForADumpNameAndKeepsTheScript) {
  const std::string script = "node a wire 0 0 0 8\n";
  const std::string input = dir.write("net.INP", script);
  doc.SetPathName(input);
  // The first answer cancels the Save and the second serves the Save As.
  host.answers = {std::nullopt, dir.file("net.dmp")};
  ASSERT_TRUE(route.dispatch(ID_FILE_SAVE));  // cancelled
  ASSERT_TRUE(route.dispatch(ID_FILE_SAVE_AS));

  ASSERT_EQ(host.requests.size(), 2u);
  // Both dialogs propose the script's name with its extension, including the upper-case INP,
  // replaced by dmp.
  for (const FileRequest& request : host.requests) EXPECT_EQ(request.initialPath, dir.file("net.dmp"));
  // The script is left byte for byte as it was.
  EXPECT_EQ(readWholeFile(input), script);
  EXPECT_EQ(nodesIn(dir.file("net.dmp")), 3u);
  EXPECT_EQ(doc.GetPathName(), fullPath(dir.file("net.dmp")));
}

TEST_F(DocumentCommandsTest, SaveOfAFileThatIsGoneAsksForAName) {
  doc.SetPathName(dir.file("gone.dmp"));
  ASSERT_TRUE(route.dispatch(ID_FILE_SAVE));  // and the user cancels
  ASSERT_EQ(host.requests.size(), 1u);
  // The missing path is offered as the starting name, and cancelling creates no file.
  EXPECT_EQ(host.requests[0].initialPath, dir.file("gone.dmp"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("gone.dmp")));
  EXPECT_EQ(host.saved, 0);
}

TEST_F(DocumentCommandsTest, SaveOfAReadOnlyFileAsksForAName) {
  // Even root, whom permission bits do not stop, is asked.
  const std::string locked = dir.write("locked.dmp", "old");
  ::chmod(locked.c_str(), 0444);
  doc.SetPathName(locked);
  ASSERT_TRUE(route.dispatch(ID_FILE_SAVE));
  EXPECT_EQ(host.requests.size(), 1u);
  // After the dialog is cancelled, the read-only file keeps its old contents.
  EXPECT_EQ(readWholeFile(locked), "old");
}

// Save As and the animation file onto every kind of target: written by the
// rules of an output file, or refused with a message, and nothing else left.
TEST_F(DocumentCommandsTest, SaveAndAnimationOntoUnusualTargets) {
  std::vector<std::string> leftOut;
  // Kinds of target that could not be made here are collected into `leftOut` and printed at the
  // end.
  const std::vector<test::UnusualTarget> saves = test::makeUnusualTargets(dir.file("saves"), leftOut);
  for (const test::UnusualTarget& t : saves) {
    SCOPED_TRACE("Save As onto " + t.what);
    host.answers = {t.name};
    host.messages.clear();
    ASSERT_TRUE(route.dispatch(ID_FILE_SAVE_AS));
    // An empty `written` means this target must be refused, with exactly one message containing
    // `t.said`.
    if (t.written.empty()) {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_NE(host.messages[0].find(t.said), std::string::npos) << host.messages[0];
    } else {
      EXPECT_TRUE(host.messages.empty());
      EXPECT_EQ(nodesIn(t.written), 3u);
    }
    // checkUnusualTarget returns an empty string when the target is left as the rules require.
    EXPECT_EQ(test::checkUnusualTarget(t), "");
  }
  // strayFiles lists, as text, any file in the directory that no target accounts for.
  EXPECT_EQ(test::strayFiles(dir.file("saves"), saves), "");

  const std::vector<test::UnusualTarget> frames = test::makeUnusualTargets(dir.file("frames"), leftOut);
  for (const test::UnusualTarget& t : frames) {
    SCOPED_TRACE("animation onto " + t.what);
    const WriteResult started = doc.StartAnimation(t.name, 1);
    EXPECT_EQ(started.ok, !t.written.empty()) << started.describe();
    if (!started.ok) {
      EXPECT_NE(started.describe().find(t.said), std::string::npos) << started.describe();
    }
    // Unlike after a save, the target may be found empty here.
    EXPECT_EQ(test::checkUnusualTarget(t, /*mayBeEmpty=*/true), "");
  }
  // The animation output is cleared before the directory is checked for strays.
  doc.SetAnimation(nullptr, 1);
  EXPECT_EQ(test::strayFiles(dir.file("frames"), frames), "");
  for (const std::string& kind : leftOut) std::printf("[ note     ] left out: %s\n", kind.c_str());
}

TEST_F(DocumentCommandsTest, AFailedSaveTellsTheUserAndLeavesTheOldFileAndPath) {
  const std::string old = dir.write("keep.dmp", "earlier contents");
  doc.SetPathName(old);
  // A directory where the file should be cannot be replaced, even by root.
  const std::string blocked = dir.file("blocked.dmp");
  std::filesystem::create_directory(blocked);
  // The inner directory makes `blocked` non-empty, and after the failure it must still be there.
  std::filesystem::create_directory(blocked + "/x");
  host.answers = {blocked};
  ASSERT_TRUE(route.dispatch(ID_FILE_SAVE_AS));

  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("Could not save"), std::string::npos);
  EXPECT_NE(host.messages[0].find(blocked), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(blocked + "/x"));
  EXPECT_EQ(readWholeFile(old), "earlier contents");
  // The document keeps its old path, and the host is never told of a save.
  EXPECT_EQ(doc.GetPathName(), old);
  EXPECT_EQ(host.saved, 0);
}

TEST_F(DocumentCommandsTest, AFailedAnimationFrameIsSaidOnceOnTheNextTick) {
  // A stream that refuses its first byte.
  doc.SetAnimation(std::make_unique<test::RefusingStream>(std::make_shared<test::StreamProbe>(), 0), 1);
  // The refused byte makes the run stop by itself, so this loop waits for that.
  doc.OnRunGo();
  while (doc.IsRunning()) std::this_thread::yield();
  // The failure is reported from the idle handler, not from the simulation thread.
  commands.OnIdle();

  ASSERT_EQ(host.messages.size(), 1u);
  const std::string& said = host.messages[0];
  for (const char* part : {"iteration 0", "No space left on device", "run was stopped", "closed"}) {
    EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
  }
  ASSERT_EQ(host.statuses.size(), 1u);
  // The status line carries the same text as the message.
  EXPECT_NE(host.statuses[0].find(said), std::string::npos);
  EXPECT_FALSE(doc.IsAnimating());
  EXPECT_FALSE(doc.IsRunning());
  // A second idle pass says nothing more: the failure is reported once.
  commands.OnIdle();
  EXPECT_EQ(host.messages.size(), 1u);
  // A file opened by name is named.
  const AnimationFailure named{"/x/net.anm", 7, 0};
  EXPECT_NE(named.describe().find("/x/net.anm"), std::string::npos);
}

TEST_F(DocumentCommandsTest, ApplyChangesReportsUnreadableAndPartlyReadFiles) {
  host.answers = {dir.file("missing.rpl")};
  ASSERT_TRUE(route.dispatch(ID_EDIT_APPLYCHANGES));
  // The change-file dialog defaults to rpl.
  EXPECT_EQ(host.requests.at(0).defaultExtension, "rpl");
  ASSERT_EQ(host.messages.size(), 1u);
  // A file that cannot be read gives one message naming it.
  EXPECT_NE(host.messages[0].find("missing.rpl"), std::string::npos);

  // Removes the first node, then stops at a word that is not a number.
  host.answers = {dir.write("cut.rpl", "exc -10 -10 10 10\nexc 1 two 3 4\n")};
  ASSERT_TRUE(route.dispatch(ID_EDIT_APPLYCHANGES));
  // The partly read file adds no second message. Its stopping point goes to the status line
  // instead.
  EXPECT_EQ(host.messages.size(), 1u);
  ASSERT_EQ(host.statuses.size(), 1u);
  // "cut.rpl:2" names the file and the line where reading stopped.
  EXPECT_NE(host.statuses[0].find("cut.rpl:2"), std::string::npos) << host.statuses[0];
  CVendrelappDoc::PauseScope hold(doc);
  // 3 nodes less the one inside the rectangle leaves 2: the first line's change stays although the
  // second line failed.
  EXPECT_EQ(doc.GetNetwork().nodeCount(), 2u);
}

// A document opened from a script, as the shell opens one.
class RevertTest : public ::testing::Test {
 protected:
  RevertTest() {
    // The script's first line is its description, checked again after a revert.
    path = dir.write("net.inp", "Ring: a not and a wire.\nnode a not 0 0 0 8\nnode b wire 16 0 0 8\nconnect a b\n");
    EXPECT_TRUE(doc.OnOpenDocument(path));
    doc.SetPathName(path);
  }

  // The network as a dump, in bytes.
  std::string dumpBytes() {
    // The dump is written with the pause held, so the network cannot iterate mid-write.
    CVendrelappDoc::PauseScope hold(doc);
    const std::string out = dir.file("now.dmp");
    EXPECT_TRUE(writeDumpFile(doc.GetNetwork(), out).ok);
    return readWholeFile(out);
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      // Each step is requested, then the PauseScope built below waits for it to finish. It is
      // released at the end of each pass, so the next step can run.
      doc.OnRunStep();
      CVendrelappDoc::PauseScope done(doc);  // returns once the step is done
    }
  }

  TempDir dir;
  std::string path;
  CVendrelappDoc doc;
  ScriptedHost host;
  DocumentCommands commands{doc, host};
  CommandRoute route{&commands};
};

TEST_F(RevertTest, RevertGivesTheNetworkOfAFreshLoadAskingFirstWhenItHasChanged) {
  const std::string fresh = dumpBytes();
  // An untouched network reverts at once, with no question asked.
  ASSERT_TRUE(route.dispatch(ID_FILE_REVERT));  // nothing has happened: no question
  EXPECT_TRUE(host.questions.empty());
  EXPECT_EQ(host.reverted, 1);

  steps(5);
  // Five steps change the dump bytes but not the modified flag.
  ASSERT_NE(dumpBytes(), fresh);
  EXPECT_FALSE(doc.IsModified()) << "running is not an edit: closing asks nothing";
  ASSERT_TRUE(route.dispatch(ID_FILE_REVERT));  // and the user says no
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_NE(host.questions[0].find("net.inp"), std::string::npos);
  // The question was answered no, so all 5 iterations remain.
  EXPECT_EQ(iterationCount(doc), 5u);

  host.yes = true;
  doc.OnRunGo();
  // Here the revert is made while the network runs, and it asks: the second question.
  ASSERT_TRUE(route.dispatch(ID_FILE_REVERT));
  EXPECT_EQ(host.reverted, 2);
  EXPECT_EQ(dumpBytes(), fresh);
  EXPECT_EQ(iterationCount(doc), 0u);
  // The reverted network is left paused, as a fresh load is.
  EXPECT_EQ(doc.Flags().pause, 1) << "a reverted network stands still, as a fresh one does";
  EXPECT_EQ(doc.Description(), "Ring: a not and a wire.");

  // Applying changes counts as a change too.
  host.answers = {dir.write("cut.rpl", "exc -10 -10 10 10\n")};
  ASSERT_TRUE(route.dispatch(ID_EDIT_APPLYCHANGES));
  EXPECT_TRUE(doc.HasChangedSinceFile());
  EXPECT_TRUE(doc.IsModified()) << "a change file is an edit";
  ASSERT_TRUE(route.dispatch(ID_FILE_REVERT));
  // The third question, after one each from the two earlier reverts that found changes.
  EXPECT_EQ(host.questions.size(), 3u);
  EXPECT_EQ(dumpBytes(), fresh);
  // Reverting clears the modified flag that applying changes set.
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(RevertTest, AFileThatCannotBeReadLeavesTheNetworkAndANewOneHasNothingToRevertTo) {
  steps(2);
  std::filesystem::remove(path);
  host.yes = true;
  ASSERT_TRUE(route.dispatch(ID_FILE_REVERT));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("net.inp"), std::string::npos);
  // The unreadable file leaves the network where it was, after 2 steps, and no revert is reported.
  EXPECT_EQ(iterationCount(doc), 2u);
  EXPECT_EQ(host.reverted, 0);

  CVendrelappDoc fresh;
  DocumentCommands freshCommands(fresh, host);
  // A document with no file has nothing to revert to, so the command is disabled.
  EXPECT_FALSE(CommandRoute{&freshCommands}.state(ID_FILE_REVERT).enabled);
}

TEST_F(DocumentCommandsTest, RunControlFollowsThePauseFlagAndCloseGoesToTheShell) {
  EXPECT_TRUE(route.state(ID_RUN_GO).enabled);
  EXPECT_TRUE(route.state(ID_RUN_STEP).enabled);
  EXPECT_FALSE(route.state(ID_RUN_STOP).enabled);
  ASSERT_TRUE(route.dispatch(ID_RUN_GO));
  EXPECT_FALSE(route.state(ID_RUN_GO).enabled);
  EXPECT_FALSE(route.state(ID_RUN_STEP).enabled);
  EXPECT_TRUE(route.state(ID_RUN_STOP).enabled);
  // A disabled command is not run, and dispatch returns false.
  EXPECT_FALSE(route.dispatch(ID_RUN_STEP));  // disabled while running
  ASSERT_TRUE(route.dispatch(ID_RUN_STOP));
  EXPECT_TRUE(route.state(ID_RUN_GO).enabled);
  // One key for both: Go while parked, Stop while running.
  ASSERT_TRUE(route.dispatch(ID_RUN_GOSTOP));
  EXPECT_EQ(doc.Flags().pause, 0);
  ASSERT_TRUE(route.dispatch(ID_RUN_GOSTOP));
  EXPECT_EQ(doc.Flags().pause, 1);

  ASSERT_TRUE(route.dispatch(ID_FILE_CLOSE));
  // Close only asks the host, which counts it.
  EXPECT_EQ(host.closed, 1);
}

TEST_F(DocumentCommandsTest, SaveAsAScriptSaysWhatItWouldLoseAndSuggestsADump) {
  // Two answers are queued, but the first Save As opens only one dialog. The second answer serves
  // the next Save As.
  host.answers = {dir.file("net.inp"), dir.file("net.inp")};
  ASSERT_TRUE(route.dispatch(ID_FILE_SAVE_AS));
  ASSERT_EQ(host.requests.size(), 1u);
  ASSERT_GE(host.requests[0].filters.size(), 2u);
  // The second filter offers scripts.
  EXPECT_EQ(host.requests[0].filters[1].pattern, "*.inp");
  // The drifting nodes move, which a script cannot say: asked, and "no" writes nothing.
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_NE(host.questions[0].find("moving"), std::string::npos) << host.questions[0];
  EXPECT_NE(host.questions[0].find(".dmp"), std::string::npos) << host.questions[0];
  // Refusing the question leaves no file and reports no save.
  EXPECT_FALSE(std::filesystem::exists(dir.file("net.inp")));
  EXPECT_EQ(host.saved, 0);

  host.yes = true;
  ASSERT_TRUE(route.dispatch(ID_FILE_SAVE_AS));
  Network network;
  // The written script reads back in full, with all three nodes.
  ASSERT_TRUE(readInputFile(dir.file("net.inp"), network).complete());
  EXPECT_EQ(network.nodeCount(), 3u);
  EXPECT_EQ(doc.GetPathName(), fullPath(dir.file("net.inp")));
  EXPECT_EQ(host.saved, 1);
}

TEST_F(DocumentCommandsTest, SaveAsAScriptOfANetworkAtRestAsksNothing) {
  {
    CVendrelappDoc::PauseScope hold(doc);
    for (const auto& cell : doc.GetNetwork().cells()) {
      // With no velocity or spin, nothing moves, so a script loses nothing.
      for (Node* node : cell->nodes) node->vx = node->vy = node->spin = 0;
    }
  }
  host.answers = {dir.file("rest.inp")};
  ASSERT_TRUE(route.dispatch(ID_FILE_SAVE_AS));
  // A network at rest is written as a script without any question.
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(std::filesystem::exists(dir.file("rest.inp")));
}

}  // namespace
}  // namespace vendrel
