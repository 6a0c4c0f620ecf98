// The vendrel tool end to end: exit statuses, messages and reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "files/network_generator.h"
#include "tests/cli/cli_fixture.h"

namespace vendrel {
namespace {

using test::Cli;
using test::ToolRun;

// Help goes to standard output with status 0, both at the top level and for a subcommand. The
// version text is searched for anywhere in the output, not only at its start.
TEST_F(Cli, HelpAndVersion) {
  const ToolRun help = tool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("vendrel info FILE"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  EXPECT_EQ(tool("info --help").status, 0);
  const ToolRun version = tool("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("vendrel 1.0"), std::string::npos);
}

TEST_F(Cli, UsageErrorsExitTwoWithAHint) {
  // Each argument list here is a usage error: no command, an unknown command, no FILE, two FILEs,
  // an unknown option, -n with no value, a non-number and a negative number. Every one must exit 2
  // and point the user at --help on standard error.
  for (const char* args : {"", "frobnicate", "info", "info a.inp b.inp", "info --bogus x.inp",
                           "run -n", "run -n ten x.inp", "run -n -1 x.inp"}) {
    const ToolRun r = tool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << args << ": " << r.err;
  }
  // The largest count is named, and taken.
  const ToolRun beyond = tool("run -n 18446744073709551616 x.inp");
  // The count 18446744073709551616 is one more than the upper bound the message must name, so it
  // is refused with status 2.
  EXPECT_EQ(beyond.status, 2);
  EXPECT_NE(beyond.err.find("from 0 to 18446744073709551615"), std::string::npos) << beyond.err;
  // The bound itself is accepted. Status 1 rather than 2 shows that parsing the arguments passed
  // and only the missing input file failed.
  EXPECT_EQ(tool("render -n 18446744073709551615 " + dir.file("absent.inp") + " --png x.png").status, 1);
}

TEST_F(Cli, InfoSummarisesAnExample) {
  const ToolRun r = tool("info " + example("clock.inp"));
  EXPECT_EQ(r.status, 0) << r.err;
  // The report's lines are matched with their exact spacing, so a change to the column alignment
  // of info's report fails these checks.
  EXPECT_NE(r.out.find("nodes:   6"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("links:   6"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("wire       5"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("extent:  x -13.8564 .. 13.8564, y -16 .. 16"), std::string::npos) << r.out;
}

// Three separate statuses apply. Status 1 is for a file that cannot be opened, with the system's
// error text after the path. Status 2 is for a name ending in neither .inp nor .dmp, even though
// net.txt holds a valid line. Status 3 is for a file read only in part.
TEST_F(Cli, FileProblemsHaveTheirOwnStatuses) {
  const ToolRun missing = tool("info " + dir.file("absent.inp"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("absent.inp: No such file or directory"), std::string::npos) << missing.err;

  const ToolRun wrongType = tool("info " + dir.write("net.txt", "node a wire 0 0 0 8"));
  EXPECT_EQ(wrongType.status, 2);
  EXPECT_NE(wrongType.err.find(".inp or .dmp"), std::string::npos) << wrongType.err;

  // The second line's y field is not a number. The message gives path:line and the offending
  // token, and the report still counts the one node read before it.
  const std::string partial = dir.write("part.inp", "node a wire 0 0 0 8\nnode b wire 16 zz 0 8\n");
  const ToolRun r = tool("info " + partial);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find(partial + ":2: expected a real number for y, found 'zz'"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("nodes:   1"), std::string::npos) << r.out;
}

TEST_F(Cli, RunPrintsAOneLineSummary) {
  const ToolRun r = tool("run -n 10 " + example("clock.inp"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("iterations 10, nodes 6, links 6"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("iterations/s"), std::string::npos) << r.out;
}

// Width and height from a PNG's header chunk; {0, 0} if it is not a PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& bytes) {
  // Under the PNG standard, bytes 0 to 7 are the signature and bytes 12 to 15 the type of the
  // first chunk, which must be IHDR. At least 24 bytes are needed to reach the end of the width
  // and height fields.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  // Reads four bytes at `at` as a big-endian unsigned value, most significant byte first. For
  // example, bytes 00 00 03 20 give 800.
  const auto be32 = [&](std::size_t at) {
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  // Width sits at offset 16 and height at offset 20, right after the IHDR chunk's length and type
  // fields.
  return {be32(16), be32(20)};
}

TEST_F(Cli, RenderWritesAPictureOfTheRequestedSize) {
  // The key to the kinds: nothing in it touches anything else, so nothing moves.
  const std::string out = dir.file("kinds.png");
  // With no --size, the picture is 800x600. With no --center, the reported centre 80,-80 depends
  // only on this file, since nothing in it moves during the five iterations.
  const ToolRun r = tool("render " + example("kinds.inp") + " -n 5 --png " + out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(test::readWholeFile(out)), std::make_pair(800u, 600u));
  EXPECT_NE(r.out.find("centre 80,-80"), std::string::npos) << r.out;

  const ToolRun sized = tool("render " + example("clock.inp") +
                             " --png " + out + " --size 123x45 --center 1.5,-2 --scale 0.5 --signals off --values on");
  // With every view option given, the PNG takes --size exactly and the summary echoes --center and
  // --scale as they were passed.
  EXPECT_EQ(sized.status, 0) << sized.err;
  EXPECT_EQ(pngSize(test::readWholeFile(out)), std::make_pair(123u, 45u));
  EXPECT_NE(sized.out.find("centre 1.5,-2, scale 0.5"), std::string::npos) << sized.out;
}

TEST_F(Cli, RenderStatuses) {
  const std::string clock = example("clock.inp");
  const std::string out = dir.file("out.png");
  // Each list is a usage error: no --png, no input, --png with no path, a zero or missing size
  // part, an oversized width, a zero or negative scale, a centre without a y, an on/off option
  // given another word, and a negative count.
  for (const std::string& args : {"render " + clock, "render --png " + out, "render " + clock + " --png",
                                 "render " + clock + " --png " + out + " --size 0x10",
                                 "render " + clock + " --png " + out + " --size 100",
                                 "render " + clock + " --png " + out + " --size 20000x10",
                                 "render " + clock + " --png " + out + " --scale 0",
                                 "render " + clock + " --png " + out + " --scale -2",
                                 "render " + clock + " --png " + out + " --center 3",
                                 "render " + clock + " --png " + out + " --values maybe",
                                 "render " + clock + " --png " + out + " -n -1"}) {
    const ToolRun r = tool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << args << ": " << r.err;
  }
  // None of those runs created out.png, so usage errors are caught before any output file is made.
  EXPECT_FALSE(std::filesystem::exists(out));

  const ToolRun missing = tool("render " + dir.file("absent.inp") + " --png " + out);
  EXPECT_EQ(missing.status, 1);
  // A missing input also leaves no picture behind.
  EXPECT_FALSE(std::filesystem::exists(out));

  const std::string unwritable = dir.file("no-such-dir/out.png");
  const ToolRun cannotWrite = tool("render " + clock + " --png " + unwritable);
  EXPECT_EQ(cannotWrite.status, 1);
  // A missing parent folder is reported with the picture's full path and the system's error text.
  EXPECT_NE(cannotWrite.err.find(unwritable + ": No such file or directory"), std::string::npos) << cannotWrite.err;

  // A device is refused before anything is drawn, and left as it was.
  const ToolRun device = tool("render " + clock + " --png /dev/full");
  // /dev/full is refused by its type with status 1, instead of being written to. The last check
  // confirms the device is still a character device.
  EXPECT_EQ(device.status, 1);
  EXPECT_NE(device.err.find("/dev/full: not a regular file"), std::string::npos) << device.err;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

  // A file read in part is still drawn, and says so in its status.
  const std::string partial = dir.write("part.inp", "node a wire 0 0 0 8\nnode b wire 16 zz 0 8\n");
  // Status 3 for a partial read does not stop the drawing: a full 800x600 PNG is still written
  // from the one node that was read.
  const ToolRun r = tool("render " + partial + " --png " + out);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(pngSize(test::readWholeFile(out)), std::make_pair(800u, 600u));
}

TEST_F(Cli, RunDrawsThePictureAfterTheRun) {
  const std::string clock = example("clock.inp");
  const std::string out = dir.file("after.png");
  // The picture is taken after the three iterations, at the given size and scale.
  const ToolRun r = tool("run -n 3 " + clock + " --png " + out + " --size 64x48 --scale 1");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pngSize(test::readWholeFile(out)), std::make_pair(64u, 48u));
  EXPECT_NE(r.out.find("iterations 3"), std::string::npos) << r.out;

  const ToolRun noPicture = tool("run -n 3 " + clock + " --size 64x48");
  EXPECT_EQ(noPicture.status, 2);
  EXPECT_NE(noPicture.err.find("--size needs --png"), std::string::npos) << noPicture.err;

  // A picture that cannot be written is found out before the run.
  const std::string dump = dir.file("never.dmp");
  // The unwritable --png path is caught before the run starts, so the run never reaches its --save
  // and never.dmp is not created.
  const ToolRun cannotWrite = tool("run -n 3 " + clock + " --save " + dump + " --png " + dir.file("no/dir.png"));
  EXPECT_EQ(cannotWrite.status, 1);
  EXPECT_NE(cannotWrite.err.find("no/dir.png: No such file or directory"), std::string::npos) << cannotWrite.err;
  EXPECT_FALSE(std::filesystem::exists(dump));
}

TEST_F(Cli, RunWorksOnEveryExample) {
  int examples = 0;
  // Every .inp and .dmp example must run 300 iterations with status 0.
  for (const auto& entry : std::filesystem::directory_iterator(VENDREL_EXAMPLES)) {
    const std::string path = entry.path().string();
    if (entry.path().extension() != ".inp" && entry.path().extension() != ".dmp") continue;
    ++examples;
    const ToolRun r = tool("run -n 300 " + path);
    EXPECT_EQ(r.status, 0) << path << ": " << r.err;
    // rfind at position 0 tests that the summary begins the output.
    EXPECT_EQ(r.out.rfind("iterations 300, nodes ", 0), 0u) << path << ": " << r.out;
  }
  // Requiring at least four examples keeps an empty or wrong examples folder from passing without
  // testing anything.
  EXPECT_GE(examples, 4);
  // The count of lit ports is the state after the last iteration: the
  // blinker's five inverters are all on after an odd number.
  const ToolRun blink = tool("run -n 3 " + example("blinker.inp"));
  EXPECT_NE(blink.out.find("iterations 3, nodes 5, links 5, non-zero signals 5, "), std::string::npos) << blink.out;
}

TEST_F(Cli, GenWritesTheGeneratedScriptToStandardOutput) {
  const ToolRun r = tool("gen --family mixed --nodes 300 --seed 9");
  EXPECT_EQ(r.status, 0) << r.err;
  // gen's output must equal generatedNetwork byte for byte for the same family, size and seed.
  // Short options work too, and with no -s the seed is 1.
  EXPECT_EQ(r.out, generatedNetwork(NetworkFamily::Mixed, 300, 9));
  EXPECT_EQ(tool("gen -f lattice -n 300").out, generatedNetwork(NetworkFamily::Lattice, 300, 1));

  // The generated crowd script, read back by info, has exactly the 77 nodes asked for.
  const ToolRun info = tool("info " + dir.write("gen.inp", tool("gen -f crowd -n 77").out));
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("nodes:   77\n"), std::string::npos) << info.out;

  // A large mixed network comes out short, and says so.
  const ToolRun mixed = tool("gen -f mixed -n 20000");
  EXPECT_EQ(mixed.status, 0) << mixed.err;
  std::size_t nodes = 0;
  // Counts "node " only at the start of the output or right after a newline, so the word inside a
  // line is not counted. `at` moves one byte past each match to find the next one.
  for (std::size_t at = 0; (at = mixed.out.find("node ", at)) != std::string::npos; ++at) nodes += at == 0 || mixed.out[at - 1] == '\n';
  EXPECT_EQ(nodes, 19911u);
  EXPECT_NE(mixed.err.find("19911 nodes written of the 20000 asked for"), std::string::npos) << mixed.err;
  // A crowd network of the same size is written in full, so nothing is said on standard error.
  EXPECT_TRUE(tool("gen -f crowd -n 20000").err.empty());

  const ToolRun help = tool("gen --help");
  // The gen help names all three families, and the top-level help lists the gen command.
  for (const char* family : {"lattice", "crowd", "mixed"}) EXPECT_NE(help.out.find(family), std::string::npos);
  EXPECT_NE(tool("--help").out.find("vendrel gen"), std::string::npos);
}

TEST_F(Cli, GenStatuses) {
  // Each is a usage error with nothing on standard output: no family, -f with no value, an unknown
  // family, a negative count, 100000001, a count in exponent form, a non-numeric seed, and a stray
  // positional argument.
  for (const char* args : {"gen", "gen -f", "gen -f grid", "gen -f mixed -n -1", "gen -f mixed -n 100000001",
                           "gen -f mixed -n 1e3", "gen -f mixed -s x", "gen -f mixed out.inp"}) {
    const ToolRun r = tool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << args;
  }
  // A script that cannot be written in full is a failure.
  const std::string err = dir.file("full.txt");
  // Bypasses the fixture, whose tool() would send standard output to a file. Writing to /dev/full
  // fails with no space left, and the tool must notice the failure and exit 1 instead of 0.
  const int raw = std::system((std::string(VENDREL_TOOL) + " gen -f lattice -n 5000 >/dev/full 2>" + err).c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
  EXPECT_NE(test::readWholeFile(err).find("standard output: No space left on device"), std::string::npos)
      << test::readWholeFile(err);
}

}  // namespace
}  // namespace vendrel
