// Whole files read item by item through TextSource and through a standard
// stream side by side, in the order the dump, script and change file readers
// ask for items: the same values, the same first failure, on the examples,
// kept dumps, generated networks and damaged copies of them all.

#include "files/text_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/node_kind.h"
#include "files/dump_file.h"
#include "files/input_file.h"
#include "files/network_generator.h"
#include "tests/support/build_network.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

// These are the six characters that formatted stream extraction skips in the classic locale.
// StreamSource uses the same set to locate a failed item.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The reading rules as formatted stream extraction gives them, and the line
// of the first item that could not be read.
class StreamSource {
 public:
  // The text is kept beside the stream so that positions can be turned into line numbers.
  explicit StreamSource(const std::string& text) : text_(text), in_(text) {}

  bool good() const { return !in_.fail(); }
  // The name of the expected item is ignored here. Only TextSource uses it, in its problem text.
  bool word(std::string& out, std::string_view) { return extract(out); }
  bool real(double& out, std::string_view) { return extract(out); }
  bool integer(std::int32_t& out, std::string_view) { return extract(out); }
  bool unsignedInteger(std::uint32_t& out, std::string_view) { return extract(out); }

  // This is false after a failure. It is true only when nothing but blanks remains.
  bool atEnd() { return good() && skipBlanks(position()) >= text_.size(); }

  std::size_t failedLine() const {
    // This is 0 when nothing failed; otherwise it is one more than the newlines before the failed
    // item. For example, a failure at the start of the third line has two newlines before it,
    // giving 3.
    return failedAt_ == std::string::npos ? 0 : 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(failedAt_), '\n'));
  }

 private:
  template <typename T>
  bool extract(T& out) {
    if (!good()) return false;
    // Extraction skips blanks first, so the failed item starts at the first non-blank after the
    // start position. For example, reading an integer from "1 x" after the 1 gives start 1 and an
    // item at 2.
    const std::size_t start = position();
    in_ >> out;
    if (in_.fail()) failedAt_ = skipBlanks(start);
    return !in_.fail();
  }
  // Once eof is set, the position is taken as the end of the text without asking tellg.
  std::size_t position() { return in_.eof() ? text_.size() : static_cast<std::size_t>(in_.tellg()); }
  std::size_t skipBlanks(std::size_t pos) const {
    while (pos < text_.size() && isBlank(text_[pos])) ++pos;
    return pos;
  }

  std::string text_;
  std::istringstream in_;
  std::size_t failedAt_ = std::string::npos;
};

// What a reader saw, one entry per item: its value, or where reading ended.
class Log {
 public:
  template <typename T>
  bool operator()(bool read, const T& value) {
    // A failure is logged as an item too, so both readers must stop at the same item.
    if (!read) {
      items_.push_back("failed");
    } else if constexpr (std::is_same_v<T, double>) {
      // Doubles are logged by their bits, so -0.0 and NaN compare exactly rather than by value.
      items_.push_back("real " + std::to_string(std::bit_cast<std::uint64_t>(value)));
    } else if constexpr (std::is_same_v<T, std::string>) {
      items_.push_back("word " + value);
    } else {
      items_.push_back("integer " + std::to_string(value));
    }
    return read;
  }
  const std::vector<std::string>& items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

// The items of dump records, in the dump reader's order.
template <typename Source>
Log readAsDump(Source& in) {
  Log log;
  while (in.good() && !in.atEnd()) {
    std::int32_t number = 0;
    std::uint32_t unsignedNumber = 0;
    double real = 0;
    if (!log(in.integer(number, ""), number)) break;
    bool ok = true;
    // Each record is one int32, then 7 reals, 5 int32 and 9 uint32. The first failure ends the
    // record and the loop.
    for (int i = 0; i < 7 && ok; ++i) ok = log(in.real(real, ""), real);
    for (int i = 0; i < 5 && ok; ++i) ok = log(in.integer(number, ""), number);
    for (int i = 0; i < 9 && ok; ++i) ok = log(in.unsignedInteger(unsignedNumber, ""), unsignedNumber);
  }
  return log;
}

// The items of script and change file statements, as their readers ask.
template <typename Source>
Log readAsStatements(Source& in) {
  Log log;
  std::string word;
  double real = 0;
  std::int32_t number = 0;
  std::uint32_t unsignedNumber = 0;
  while (in.good() && !in.atEnd()) {
    if (!log(in.word(word, ""), word)) break;
    bool ok = true;
    auto words = [&](int n) { for (int i = 0; i < n && ok; ++i) ok = log(in.word(word, ""), word); };
    auto reals = [&](int n) { for (int i = 0; i < n && ok; ++i) ok = log(in.real(real, ""), real); };
    if (word == "node") {
      words(2);
      reals(4);
    } else if (word == "nodeatpos") {
      words(1);
      reals(2);
    } else if (word == "connect") {
      words(2);
    } else if (word == "setnum") {
      words(1);
      if (ok) log(in.integer(number, ""), number);
    } else if (word == "rep") {
      reals(2);
      words(1);
      if (ok) log(in.unsignedInteger(unsignedNumber, ""), unsignedNumber);
    } else if (word == "exc") {
      // Any other word reads nothing more, so the next item is taken as the next statement's word.
      reals(4);
    }
  }
  return log;
}

// Damaged copies: a few bytes replaced, inserted or removed, drawn from what
// makes numbers and words end early or late.
std::vector<std::string> damagedCopies(const std::string& text, int count, std::uint64_t seed) {
  // These are blanks, number characters, letters that start special number spellings, a high byte
  // and NUL.
  static const std::string alphabet = std::string(" \n\r\t.eE+-0123456789xainfINF\x80", 29) + std::string(1, '\0');
  // The same seed always gives the same copies.
  std::mt19937_64 random(seed);
  std::vector<std::string> copies;
  for (int i = 0; i < count; ++i) {
    std::string copy = text;
    // Each copy gets 1 to 3 edits. An edit stops early if erasing has emptied the copy.
    const int edits = static_cast<int>(random() % 3) + 1;
    for (int e = 0; e < edits && !copy.empty(); ++e) {
      const std::size_t at = random() % copy.size();
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0: copy[at] = c; break;
        case 1: copy.insert(copy.begin() + static_cast<std::ptrdiff_t>(at), c); break;
        default: copy.erase(at, 1); break;
      }
    }
    copies.push_back(std::move(copy));
  }
  return copies;
}

class TextSourceAgainstStream : public ::testing::Test {
 protected:
  // Read in pieces of `pieceBytes`, the source must see what the stream sees
  // in the whole text, whichever items the seams between pieces cut.
  template <typename Read>
  void expectSameItems(const std::string& text, Read read, const std::string& what,
                       std::size_t pieceBytes = TextSource::kPieceBytes) {
    // The file is read in pieces of pieceBytes, while the reference reads the whole text as one
    // stream.
    TextSource ours(dir.write("file.txt", text), pieceBytes);
    StreamSource reference(text);
    const Log got = read(ours);
    const Log want = read(reference);
    const std::string where = what + ", pieces of " + std::to_string(pieceBytes);
    ASSERT_EQ(got.items(), want.items()) << where;
    ASSERT_EQ(ours.result().line, reference.failedLine()) << where;
    // A text held in memory reads as the file does, seams and all.
    TextSource fromText(text, "file.txt", pieceBytes);
    ASSERT_EQ(read(fromText).items(), want.items()) << where << ", from memory";
    ASSERT_EQ(fromText.result().line, ours.result().line) << where << ", from memory";
    ASSERT_EQ(fromText.result().problem, ours.result().problem) << where << ", from memory";
  }

  template <typename Read>
  void expectSameItemsWhole(const std::string& text, Read read, const std::string& what) {
    // Pieces of 1, 7 and 100 bytes place seams inside most items, as well as between them.
    for (const std::size_t piece : {TextSource::kPieceBytes, std::size_t{1}, std::size_t{7}, std::size_t{100}}) {
      expectSameItems(text, read, what, piece);
    }
    int copy = 0;
    // The seed comes from the label, so each input gets its own fixed set of 60 copies.
    // Even-numbered copies are read in pieces of 5.
    for (const std::string& damaged : damagedCopies(text, 60, std::hash<std::string>{}(what))) {
      expectSameItems(damaged, read, what + ", damaged copy " + std::to_string(copy),
                      copy % 2 == 0 ? 5 : TextSource::kPieceBytes);
      ++copy;
    }
  }

  test::TempDir dir;
};

// Generic lambdas let the same reader run on TextSource and on StreamSource.
const auto kDump = [](auto& in) { return readAsDump(in); };
const auto kStatements = [](auto& in) { return readAsStatements(in); };

TEST_F(TextSourceAgainstStream, DumpsOfExamplesGeneratedAndExtremeNetworks) {
  std::vector<std::string> paths = {std::string(VENDREL_EXAMPLES) + "/assembly-coupled.dmp"};
  for (const auto& entry : std::filesystem::directory_iterator(VENDREL_GOLDEN)) {
    if (entry.path().extension() == ".dmp") paths.push_back(entry.path().string());
  }
  for (const std::string& path : paths) expectSameItemsWhole(test::readWholeFile(path), kDump, path);

  Network network;
  for (const NetworkFamily family : kNetworkFamilies) {
    // All families are read into one network and iterated five times, so the dump holds working
    // state.
    readInputFile(dir.write("gen.inp", generatedNetwork(family, 300, 3)), network);
  }
  for (int i = 0; i < 5; ++i) network.iterate();
  const double inf = std::numeric_limits<double>::infinity();
  // These are infinities, NaN, -0.0, and magnitudes near and past the ends of float and double.
  // The int32 extremes are added as signals.
  for (const double odd : {inf, -inf, std::numeric_limits<double>::quiet_NaN(), 1e39, -1e300, 1e-45, -0.0}) {
    Node* node = test::place(network, kWire, 5000, 5000);
    node->vx = odd;
    node->spin = -odd;
    node->signal = {std::numeric_limits<std::int32_t>::min(), -1, 0, std::numeric_limits<std::int32_t>::max()};
  }
  std::ostringstream dump;
  writeDump(network, dump);
  expectSameItemsWhole(dump.str(), kDump, "generated network dump");
}

TEST_F(TextSourceAgainstStream, ScriptsAndChangeFiles) {
  for (const auto& entry : std::filesystem::directory_iterator(VENDREL_EXAMPLES)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".inp" || extension == ".rpl") {
      expectSameItemsWhole(test::readWholeFile(entry.path().string()), kStatements, entry.path().string());
    }
  }
  for (const NetworkFamily family : kNetworkFamilies) {
    expectSameItemsWhole(generatedNetwork(family, 200, 5), kStatements, std::string(nameOf(family)) + " script");
  }
  // This is a hand-written change file covering rep, exc and setnum, including the int32 maximum.
  expectSameItemsWhole("rep 1.5 -2e1 wire 3\nexc 0 0 1e3 .5\nrep 0 0 not -1\nsetnum a 2147483647\n", kStatements,
                       "change file");
}

TEST(TextSource, ReadsWordsAndNumbersLongerThanAPieceAndCutsOnlyHugeWords) {
  test::TempDir dir;
  const std::size_t longest = TextSource::kLongestWord;
  const std::string longName(longest + 10, 'n');
  const std::string longNumber = "1" + std::string(3000, '0') + "e-3000";
  // Pieces of 64 bytes mean every long item crosses several seams.
  const std::string text = "a " + longName + "\n" + longNumber + " b\n" + std::string(2 * longest, '7');
  const std::string path = dir.write("long.txt", text);
  TextSource fromFile(path, 64);
  TextSource fromText(text, path, 64);
  for (TextSource* in : {&fromFile, &fromText}) {
    std::string word;
    double real = 0;
    std::int32_t integer = 0;
    EXPECT_TRUE(in->word(word, "a"));
    EXPECT_EQ(word, "a");
    EXPECT_TRUE(in->word(word, "a long word"));
    // An overlong word is cut rather than refused.
    EXPECT_EQ(word, longName.substr(0, longest)) << "cut to the longest word";
    EXPECT_TRUE(in->real(real, "a long number"));
    // A 3001-digit mantissa with exponent -3000 must still read as exactly 1.0.
    EXPECT_EQ(real, 1.0);
    EXPECT_TRUE(in->word(word, "b"));
    EXPECT_EQ(word, "b");
    EXPECT_EQ(in->nextLine(), 3u);
    // The last word is twice the longest word, which is too long even to cut. Reading it as an
    // integer fails, and the problem names its length.
    EXPECT_FALSE(in->integer(integer, "a huge number"));
    EXPECT_EQ(in->result().line, 3u);
    EXPECT_EQ(in->result().path, path);
    EXPECT_EQ(in->result().problem, "expected a huge number, found a word of more than 1048576 characters");
  }
}

}  // namespace
}  // namespace vendrel
