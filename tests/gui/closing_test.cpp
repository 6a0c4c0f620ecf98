// Closing a network that has been edited since it was read or saved: its
// window (close button or File > Close) asks whether to save it, and so does
// quitting, for each such network in turn. Running is not an edit.

#include <QTest>
#include <QUndoStack>
#include <filesystem>

#include "app/command_ids.h"
#include "files/dump_file.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/dump_text.h"

namespace vendrel::test {
namespace {

// Turns the wire of kSmallScript into a not gate.
constexpr const char* kChanges = "rep 16 0 not 1\n";

class ClosingTest : public GuiTest {
 protected:
  // Opens the small network and saves it as the dump `name`, so that File >
  // Save writes to it directly.
  DocTemplate::OpenDocument* openDump(const std::string& name) {
    DocTemplate::OpenDocument* document = openThroughDialog(write(name + ".inp", kSmallScript));
    if (document == nullptr) return nullptr;
    dialogs.files = {dir.file(name + ".dmp")};
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(document->doc->GetPathName(), fullPath(dir.file(name + ".dmp")));
    EXPECT_FALSE(document->doc->IsModified());
    return document;
  }

  // An edit as the user makes one: Edit > Apply Changes on the active network.
  void edit() {
    dialogs.files = {write("edit.rpl", kChanges)};
    command(ID_EDIT_APPLYCHANGES);
  }

  // The network as a dump, leaving its file and its flags alone.
  static std::string dumpOf(CVendrelappDoc& doc) {
    CVendrelappDoc::PauseScope hold(doc);
    return test::dumpOf(doc.GetNetwork());
  }

  std::size_t windowCount() { return frame().childFrames().size(); }

  bool isOpen(const DocTemplate::OpenDocument* document) {
    for (const auto& open : documents().documents()) {
      if (open.get() == document) return true;
    }
    return false;
  }
};

enum class Edit { None, Edited, Ran, EditedThenUndone };

struct CloseCase {
  const char* name;
  Edit edit;
  std::optional<SaveAnswer> answer;  // nothing: no question expected
  bool closes;
  bool fileIsTheEditedNetwork;  // else the file is as it was saved
};

TEST_F(ClosingTest, ClosingAWindowAsksOnlyForAnEditedNetworkAndDoesWhatTheAnswerSays) {
  const CloseCase cases[] = {
      {"unedited", Edit::None, std::nullopt, true, false},
      {"run but unedited", Edit::Ran, std::nullopt, true, false},
      {"edited then undone", Edit::EditedThenUndone, std::nullopt, true, false},
      {"edited, Discard", Edit::Edited, SaveAnswer::Discard, true, false},
      {"edited, Cancel", Edit::Edited, SaveAnswer::Cancel, false, false},
      {"edited, Save", Edit::Edited, SaveAnswer::Save, true, true},
  };
  for (const bool fileClose : {false, true}) {
    for (const CloseCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fileClose ? ", File > Close" : ", close button"));
      DocTemplate::OpenDocument* document = openDump("net");
      ASSERT_NE(document, nullptr);
      CVendrelappDoc& doc = *document->doc;
      const std::string path = doc.GetPathName();
      const std::string saved = readWholeFile(path);
      switch (c.edit) {
        case Edit::None:
          break;
        case Edit::Edited:
          edit();
          break;
        case Edit::Ran: {
          const std::uint32_t end = doc.RunFor(3);
          ASSERT_TRUE(QTest::qWaitFor([&] { return doc.IterationCount() >= end; }));
          EXPECT_TRUE(doc.HasChangedSinceFile());
          break;
        }
        case Edit::EditedThenUndone:
          edit();
          EXPECT_TRUE(doc.IsModified());
          command(ID_EDIT_UNDO);
          break;
      }
      const std::string network = dumpOf(doc);
      if (c.edit == Edit::Edited) {
        EXPECT_NE(network, saved);
      }
      std::string direct;
      if (c.fileIsTheEditedNetwork) {
        CVendrelappDoc::PauseScope hold(doc);
        ASSERT_TRUE(writeDumpFile(doc.GetNetwork(), dir.file("direct.dmp")).ok);
        direct = readWholeFile(dir.file("direct.dmp"));
      }
      dialogs.questions.clear();
      if (c.answer) dialogs.saveAnswers = {*c.answer};

      if (fileClose) {
        command(ID_FILE_CLOSE);
      } else {
        document->frames.front()->close();
      }

      if (c.answer) {
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Save changes to net.dmp?"});
      } else {
        EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
      }
      EXPECT_TRUE(dialogs.saveAnswers.empty());
      EXPECT_TRUE(dialogs.messages.empty());
      EXPECT_EQ(readWholeFile(path), c.fileIsTheEditedNetwork ? direct : saved);
      ASSERT_EQ(isOpen(document), !c.closes);
      if (!c.closes) {
        EXPECT_EQ(windowCount(), 1u);
        EXPECT_EQ(dumpOf(doc), network);
        EXPECT_TRUE(doc.IsModified());
        documents().CloseAllDocuments();
      }
      EXPECT_EQ(documentCount(), 0u);
    }
  }
}

TEST_F(ClosingTest, OneOfSeveralWindowsClosesWithoutAskingTheLastOneAsks) {
  DocTemplate::OpenDocument* document = openDump("net");
  ASSERT_NE(document, nullptr);
  edit();
  command(ID_WINDOW_NEW);
  ASSERT_EQ(document->frames.size(), 2u);
  document->frames.back()->close();
  EXPECT_TRUE(dialogs.questions.empty());
  ASSERT_EQ(document->frames.size(), 1u);

  dialogs.saveAnswers = {SaveAnswer::Cancel};
  document->frames.front()->close();
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_TRUE(isOpen(document));
}

TEST_F(ClosingTest, ASaveThatDoesNotHappenKeepsTheWindowAndSaysWhyWhenItFailed) {
  command(ID_FILE_NEW);
  CVendrelappDoc& doc = activeDoc();
  const DocTemplate::OpenDocument* document = documents().find(doc);
  edit();
  ASSERT_TRUE(doc.IsModified());

  // A new network has no file: Save goes through Save As, here cancelled.
  dialogs.saveAnswers = {SaveAnswer::Save};
  command(ID_FILE_CLOSE);
  EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Save changes to Vendrela1?"});
  ASSERT_EQ(dialogs.fileRequests.size(), 2u);  // the change file, then Save As
  EXPECT_EQ(dialogs.fileRequests.back().title, "Save As");
  EXPECT_TRUE(isOpen(document));
  EXPECT_TRUE(dialogs.messages.empty());

  // A write that fails says why, and the window stays.
  const std::string nowhere = dir.file("no-such-dir/net.dmp");
  dialogs.saveAnswers = {SaveAnswer::Save};
  dialogs.files = {nowhere};
  frame().activeChild()->close();
  EXPECT_TRUE(isOpen(document));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages.front().find("Could not save the network"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(nowhere));

  // Saved where it can be, it closes.
  dialogs.saveAnswers = {SaveAnswer::Save};
  dialogs.files = {dir.file("new.dmp")};
  command(ID_FILE_CLOSE);
  EXPECT_FALSE(isOpen(document));
  EXPECT_TRUE(std::filesystem::exists(dir.file("new.dmp")));
}

TEST_F(ClosingTest, SavingAndUndoingMoveTheCleanState) {
  DocTemplate::OpenDocument* document = openDump("net");
  ASSERT_NE(document, nullptr);
  CVendrelappDoc& doc = *document->doc;
  edit();
  command(ID_FILE_SAVE);
  EXPECT_FALSE(doc.IsModified());
  command(ID_EDIT_UNDO);  // back before the save: the file holds the edit
  EXPECT_TRUE(doc.IsModified());
  command(ID_EDIT_REDO);
  EXPECT_FALSE(doc.IsModified());

  // Revert reads the file again: nothing left to save.
  edit();
  ASSERT_TRUE(doc.IsModified());
  dialogs.answers = {true};
  command(ID_FILE_REVERT);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ClosingTest, QuittingAsksForEachEditedNetworkAndCancelAtAnyKeepsThemAllOpen) {
  for (const int how : {0, ID_APP_EXIT}) {
    SCOPED_TRACE(how == 0 ? "main window's close button" : "File > Exit");
    DocTemplate::OpenDocument* first = openDump("first");
    ASSERT_NE(first, nullptr);
    edit();
    DocTemplate::OpenDocument* unedited = openDump("unedited");
    ASSERT_NE(unedited, nullptr);
    DocTemplate::OpenDocument* second = openDump("second");
    ASSERT_NE(second, nullptr);
    edit();
    dialogs.questions.clear();
    dialogs.saveAnswers = {SaveAnswer::Discard, SaveAnswer::Cancel};

    if (how == 0) {
      frame().close();
    } else {
      command(how);
    }

    EXPECT_EQ(dialogs.questions,
              (std::vector<std::string>{"Save changes to first.dmp?", "Save changes to second.dmp?"}));
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(documentCount(), 3u);
    EXPECT_EQ(windowCount(), 3u);
    EXPECT_TRUE(first->doc->IsModified() && second->doc->IsModified());
    // The window asked about last is the one in front.
    EXPECT_EQ(frame().activeChild(), second->frames.front().data());
    documents().CloseAllDocuments();
  }

  // Answered all the way, the program closes.
  ASSERT_NE(openDump("last"), nullptr);
  edit();
  dialogs.questions.clear();
  dialogs.saveAnswers = {SaveAnswer::Save};
  const std::string direct = dumpOf(activeDoc());
  command(ID_APP_EXIT);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(documentCount(), 0u);
  EXPECT_FALSE(frame().isVisible());
  EXPECT_EQ(readWholeFile(dir.file("last.dmp")), direct);
}

}  // namespace
}  // namespace vendrel::test
