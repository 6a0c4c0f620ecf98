// The examples as a collection: each one opens with a title and prose that
// the readers skip, and together they put every kind to work.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/network.h"
#include "engine/node_kind.h"
#include "files/network_loader.h"
#include "tests/support/build_network.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

namespace fs = std::filesystem;

// directory_iterator does not descend into subdirectories and yields entries in no fixed order.
// Sorting makes the order of files, and of failures, the same on every run. The extension includes
// the dot, as in ".inp".
std::vector<fs::path> examplesWith(const std::string& extension) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(VENDREL_EXAMPLES)) {
    if (entry.path().extension() == extension) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string lower(std::string text) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct Statements {
  std::vector<std::string> keywords;
  bool anyCase;  // change-file keywords match without regard to case

  // A line starts a statement when its first whitespace-separated word is a keyword. A blank line
  // gives an empty word, which never matches.
  bool starts(const std::string& line) const {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (anyCase) first = lower(first);
    return std::find(keywords.begin(), keywords.end(), first) != keywords.end();
  }
};

// Script keywords must match exactly. Change-file words are lower-cased first, so "Rep" and "EXC"
// also count.
const Statements kInputStatements{{"node", "nodeatpos", "connect", "setnum"}, false};
const Statements kChangeStatements{{"rep", "exc"}, true};

// Checks that `text` is prose lines, then statement lines only, and that no
// whole word of the prose, in any case, is a statement keyword.
void expectProseThenStatements(const std::string& name, const std::string& text, const Statements& statements) {
  std::istringstream lines(text);
  std::string line;
  std::string prose;
  bool inStatements = false;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    // Once the first statement line is seen, every later line belongs to the statement part. Blank
    // lines there are allowed, and any other line must begin with a keyword.
    inStatements = inStatements || statements.starts(line);
    if (!inStatements) {
      prose += line + "\n";
    } else if (line.find_first_not_of(" \t\r") != std::string::npos) {
      EXPECT_TRUE(statements.starts(line)) << name << ":" << lineNumber << ": prose among statements: " << line;
    }
  }
  EXPECT_TRUE(inStatements) << name << ": no statements";
  // The title is the first prose line. With no prose the title is empty and title[0] is the
  // terminating null, so the uppercase check fails.
  const std::string title = prose.substr(0, prose.find('\n'));
  EXPECT_TRUE(title.find(':') != std::string::npos && std::isupper(static_cast<unsigned char>(title[0])))
      << name << ": does not open with \"Title: ...\": " << title;

  std::string word;
  // The extra space flushes the last word. Words are runs of letters lower-cased, so "Connect."
  // yields "connect", and digits or punctuation end a word.
  for (const char c : prose + " ") {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      continue;
    }
    const auto& keys = statements.keywords;
    EXPECT_TRUE(std::find(keys.begin(), keys.end(), word) == keys.end())
        << name << ": the prose uses the statement word \"" << word << "\"";
    word.clear();
  }
}

TEST(Gallery, EveryScriptOpensWithProseFreeOfStatementWords) {
  const std::vector<fs::path> scripts = examplesWith(".inp");
  EXPECT_GE(scripts.size(), 12u);
  for (const fs::path& p : scripts) {
    expectProseThenStatements(p.filename(), test::readWholeFile(p), kInputStatements);
  }
  const std::vector<fs::path> changes = examplesWith(".rpl");
  EXPECT_FALSE(changes.empty());
  for (const fs::path& p : changes) {
    expectProseThenStatements(p.filename(), test::readWholeFile(p), kChangeStatements);
  }
}

// The fake reporter captures failures from this thread, so the deliberate failures do not fail
// this test. The four texts cover a keyword in the prose, a keyword in another case, prose after
// the statements, and a missing title.
TEST(Gallery, TheProseCheckCatchesAStatementWord) {
  // The check itself must fail on the mistakes it is there for.
  for (const std::string& text : {std::string("Bad: every node shows.\n\nnode a wire 0 0 0 8\n"),
                                  std::string("Bad: Connect them.\n\nnode a wire 0 0 0 8\n"),
                                  std::string("Bad: fine.\n\nnode a wire 0 0 0 8\nstray words\n"),
                                  std::string("no title here\n\nnode a wire 0 0 0 8\n")}) {
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      expectProseThenStatements("bad.inp", text, kInputStatements);
    }
    // Each text must produce at least one captured failure.
    EXPECT_GT(failures.size(), 0) << text;
  }
}

TEST(Gallery, EveryKindWorksInSomeMachine) {
  std::set<std::int32_t> working;
  for (const fs::path& p : examplesWith(".inp")) {
    Network net;
    const ReadResult result = loadNetworkFile(p, net);
    ASSERT_TRUE(result.complete()) << result.describe();
    std::multiset<std::int32_t> kinds;
    for (const Node* n : test::nodesInWalkOrder(net)) kinds.insert(n->kind);
    // kinds.inp is kept out of `working`, so every kind must also appear in some other example,
    // not only in the key.
    if (p.filename() == "kinds.inp") {
      // The key shows each kind once, in code order.
      for (std::int32_t k = 0; k < kKindCount; ++k) EXPECT_EQ(kinds.count(k), 1u) << keywordOfKind(k);
    } else {
      working.insert(kinds.begin(), kinds.end());
    }
  }
  // kKindCount bounds the codes, so kinds are numbered from 0 with no gaps.
  for (std::int32_t k = 0; k < kKindCount; ++k) EXPECT_TRUE(working.count(k)) << keywordOfKind(k);
}

}  // namespace
}  // namespace vendrel
