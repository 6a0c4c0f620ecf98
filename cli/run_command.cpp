// vendrel run: the program's main loop without a window. Loads a network,
// applies scheduled change files, writes animation frames, a final dump and
// a final picture.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "cli/change_schedule.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/file_checks.h"
#include "cli/load_network.h"
#include "cli/network_output.h"
#include "cli/network_summary.h"
#include "cli/out_of_memory.h"
#include "cli/picture_output.h"
#include "cli/progress_line.h"
#include "files/animation_file.h"
#include "files/network_loader.h"
#include "files/output_file.h"
#include "files/output_target.h"

namespace vendrel::cli {

namespace {
// Run's own rows; joinOptions appends the shared picture rows after them.
constexpr OptionUsage kRunOwnOptions[] = {
    {"--iterations", "-n", "N", "iterations to run (default 1000)"},
    {"--save", "", "OUT", "write the network as a dump after the run (-: to standard output)"},
    {"--anim", "", "OUT.anm", "write an animation frame every E iterations (-: to standard output)"},
    {"--every", "", "E", "iterations per frame, 1..1000000000 (default 3000)"},
    {"--changes", "", "FILE.rpl[@K]", "apply a change file at count K (default 0, at most N); repeatable"},
    {"--progress", "", "", "show a live progress line on a terminal"},
    {"--threads", "", "T", "threads per iteration of a large network, 1..256 (default: one per processor)"},
    {"--help", "-h", "", "show this help"},
};
constexpr auto kRunOptions = joinOptions(kRunOwnOptions, kPictureOptions);

constexpr std::uint64_t kDefaultIterations = 1000;
constexpr long long kDefaultFrameInterval = 3000;
constexpr long long kMaxFrameInterval = 1000000000;
constexpr long long kMaxThreads = 256;

// What the command line asks for.
// The processors this machine offers, as the default number of threads: the
// results are the same for any number, only the time differs.
unsigned processorCount() {
  // hardware_concurrency may return 0 when the count is unknown; clamping turns that into 1 and
  // caps large machines at kMaxThreads.
  const unsigned n = std::thread::hardware_concurrency();
  return std::clamp(n, 1U, static_cast<unsigned>(kMaxThreads));
}

// Filled step by step by planRun, where later steps read fields set by earlier ones: planChanges
// checks due counts against iterations, and planDistinctFiles compares the outputs with the change
// files.
struct RunPlan {
  std::string input;
  std::uint64_t iterations = kDefaultIterations;
  std::optional<std::string> savePath;
  std::optional<std::string> animPath;
  // Every accepted --every fits in 32 bits, since its maximum, 10^9, is below 2^31 - 1.
  std::int32_t frameInterval = kDefaultFrameInterval;
  std::vector<ScheduledChange> changes;
  std::optional<PictureRequest> picture;  // drawn after the run
  bool progress = false;
  // Evaluated each time a RunPlan is made, so the default is the processor count clamped to
  // 1..256.
  unsigned threads = processorCount();
};

using UsageProblem = std::optional<std::string>;

UsageProblem planIterations(const ParsedArgs& args, RunPlan& plan) {
  const auto n = iterationCount(args, kDefaultIterations);
  if (!n) return std::string(kIterationCountProblem);
  plan.iterations = *n;
  return std::nullopt;
}

UsageProblem planOutputs(const ParsedArgs& args, RunPlan& plan) {
  plan.savePath = args.value("--save");
  plan.animPath = args.value("--anim");
  // An empty name is rejected for either option here, before any file is touched.
  if ((plan.savePath && plan.savePath->empty()) || (plan.animPath && plan.animPath->empty())) {
    return "--save and --anim need a file name";
  }
  if (const auto text = args.value("--every")) {
    // The --anim check comes before the value, so '--every x' without --anim reports the missing
    // --anim.
    if (!plan.animPath) return "--every needs --anim";
    const auto every = parseInteger(*text);
    if (!every || *every < 1 || *every > kMaxFrameInterval) return "--every needs a whole number from 1 to 1000000000";
    plan.frameInterval = static_cast<std::int32_t>(*every);
  }
  return std::nullopt;
}

UsageProblem planThreads(const ParsedArgs& args, RunPlan& plan) {
  if (const auto text = args.value("--threads")) {
    const auto threads = parseInteger(*text);
    if (!threads || *threads < 1 || *threads > kMaxThreads) return "--threads needs a whole number from 1 to 256";
    plan.threads = static_cast<unsigned>(*threads);
  }
  return std::nullopt;
}

UsageProblem planPicture(const ParsedArgs& args, RunPlan& plan) {
  std::string problem;
  plan.picture = pictureRequest(args, problem);
  // A nullopt from pictureRequest with no problem text means no picture was asked for, and
  // plan.picture stays empty.
  if (!problem.empty()) return problem;
  return std::nullopt;
}

UsageProblem planChanges(const ParsedArgs& args, RunPlan& plan) {
  for (const std::string& argument : args.values("--changes")) {
    ScheduledChange change = parseScheduledChange(argument);
    if (change.path.empty()) return "--changes needs a file name";
    // A change may be due at a count equal to the iteration count and is then applied after the
    // last iteration: with -n 100, '@100' is accepted and '@101' rejected.
    if (change.at > plan.iterations) {
      return "'" + argument + "' is due at count " + std::to_string(change.at) + ", after the last iteration (-n " +
             std::to_string(plan.iterations) + ")";
    }
    plan.changes.push_back(std::move(change));
  }
  return std::nullopt;
}

// The files a run writes, with the options that name them.
struct NamedOutput {
  std::string_view option;
  // Points into the RunPlan, so the list is only valid while the plan and its optionals are
  // unchanged.
  const std::string* name;
};

// The order --save, --anim, --png decides which option is named first in planDistinctFiles'
// messages.
std::vector<NamedOutput> outputsOf(const RunPlan& plan) {
  std::vector<NamedOutput> outputs;
  if (plan.savePath) outputs.push_back({"--save", &*plan.savePath});
  if (plan.animPath) outputs.push_back({"--anim", &*plan.animPath});
  if (plan.picture) outputs.push_back({"--png", &plan.picture->path});
  return outputs;
}

bool writesStandardOutput(const RunPlan& plan) {
  for (const NamedOutput& output : outputsOf(plan)) {
    if (isStandardOutput(*output.name)) return true;
  }
  return false;
}

// An output may not overwrite a file the run reads, nor another output; the
// one exception is --save over the network it started from, which is how a
// long run is carried on in steps.
UsageProblem planDistinctFiles(const ParsedArgs&, RunPlan& plan) {
  const std::vector<NamedOutput> outputs = outputsOf(plan);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const NamedOutput& out = outputs[i];
    const std::string& name = *out.name;
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      const std::string& other = *outputs[j].name;
      // Standard output is matched by name rather than by sameFile, and only one output may use
      // it.
      if (isStandardOutput(name) && isStandardOutput(other)) {
        return std::string(out.option) + " and " + std::string(outputs[j].option) + " both write to standard output";
      }
      if (!isStandardOutput(name) && !isStandardOutput(other) && sameFile(name, other)) {
        return std::string(out.option) + " and " + std::string(outputs[j].option) + " name the same file '" + name + "'";
      }
    }
    if (isStandardOutput(name)) continue;
    // Only --save may name the input, because the input is loaded before the run and replaced only
    // after it.
    if (out.option != "--save" && sameFile(name, plan.input)) {
      return std::string(out.option) + " '" + name + "' names the input file; it would be overwritten";
    }
    // Change files are read during the run, so no output may name one of them, --save included.
    for (const ScheduledChange& change : plan.changes) {
      if (sameFile(name, change.path)) {
        return std::string(out.option) + " '" + name + "' names the change file '" + change.path +
               "'; it would be overwritten";
      }
    }
  }
  return std::nullopt;
}

UsageProblem planRun(const ParsedArgs& args, RunPlan& plan) {
  if (args.positional.size() != 1) return "expected exactly one FILE";
  plan.input = args.positional[0];
  if (fileTypeOf(plan.input) == FileType::Unknown) {
    return "'" + plan.input + "' is not a network file (expected a name ending in .inp or .dmp)";
  }
  plan.progress = args.has("--progress");
  // The steps run in this order and stop at the first problem: planChanges needs the iteration
  // count, and planDistinctFiles needs every output and change already set.
  for (auto step : {planIterations, planOutputs, planThreads, planPicture, planChanges, planDistinctFiles}) {
    if (UsageProblem problem = step(args, plan)) return problem;
  }
  return std::nullopt;
}

int fileError(const std::string& path, int error) {
  // kNotARegularFile is a code of its own beside errno values, so it gets its own text instead of
  // strerror's.
  const char* reason = error == kNotARegularFile ? "not a regular file" : std::strerror(error);
  std::fprintf(stderr, "vendrel: %s: %s\n", path.c_str(), reason);
  return kExitFileError;
}

// Files the run needs later are checked now, before any time is spent.
int checkFilesAhead(const RunPlan& plan) {
  for (const ScheduledChange& change : plan.changes) {
    // A change file is only read when it is due, possibly far into the run, so it is checked for
    // readability now.
    if (const int error = unreadableReason(change.path)) return fileError(change.path, error);
  }
  for (const NamedOutput& output : outputsOf(plan)) {
    if (const int status = checkOutput(*output.name)) return status;
  }
  return kExitOk;
}

std::unique_ptr<OutputFile> openAnimation(const std::string& name) {
  if (isStandardOutput(name)) return openStandardOutput();
  return std::make_unique<OutputFile>(name);
}

struct RunOutcome {
  int status = kExitOk;
  std::uint64_t reached = 0;     // iteration count at the end
  bool animationFailed = false;  // a frame could not be written; the run stopped there
};

// The loop of the simulation thread: due changes, due frame, one iteration.
// A frame that cannot be written stops the run at once.
RunOutcome iterate(const RunPlan& plan, Network& network, ChangeSchedule& schedule, OutputFile* anim) {
  RunOutcome outcome;
  ProgressLine progress(plan.progress, plan.iterations);
  nowDoing("running", true);
  for (std::uint64_t count = 0; count < plan.iterations; ++count) {
    // Called at every count; ProgressLine only looks at the clock every 64 counts.
    progress.update(count);
    // Changes due at a count are applied before that count's frame and iteration, so a frame at
    // count K already shows the changes due at K.
    if (schedule.hasDue(count)) {
      outcome.status = worseStatus(outcome.status, schedule.applyDue(count, network));
      // The activity is set again after the changes are applied, so a later report says running
      // and gives the node count.
      nowDoing("running", true);
    }
    runningWith(network.nodeCount());
    // A frame failure is found from the stream's state just after a frame is written. The run
    // stops before this count's iteration, so `reached` is count rather than count + 1.
    if (anim != nullptr && writeFrameIfDue(network, anim->stream(), plan.frameInterval) && !anim->stream().good()) {
      progress.finish(count);
      outcome.reached = count;
      outcome.animationFailed = true;
      return outcome;
    }
    network.iterate();
  }
  progress.finish(plan.iterations);
  outcome.reached = plan.iterations;
  // Changes due exactly at the final count are applied after the loop, which is why planChanges
  // lets a count equal -n.
  outcome.status = worseStatus(outcome.status, schedule.applyDue(plan.iterations, network));
  return outcome;
}

int reportFailedAnimation(const RunPlan& plan, const OutputFile& anim, std::uint64_t count) {
  std::fprintf(stderr, "vendrel: %s (writing the frame at count %llu)\n", anim.result().describe().c_str(),
               static_cast<unsigned long long>(count));
  // Names the outputs that are skipped after a failed frame: both, one, or neither, naming --save
  // before --png.
  const char* skipped = plan.savePath && plan.picture ? "; no --save or --png was written"
                        : plan.savePath               ? "; --save was not written"
                        : plan.picture                ? "; --png was not written"
                                                      : "";
  std::fprintf(stderr, "vendrel: the run stopped at count %llu of %llu%s\n", static_cast<unsigned long long>(count),
               static_cast<unsigned long long>(plan.iterations), skipped);
  return kExitFileError;
}

void printRunSummary(std::FILE* to, const Network& network, std::uint64_t iterations, double seconds) {
  const NetworkSummary s = summarize(network);
  const double rate = seconds > 0 ? static_cast<double>(iterations) / seconds : 0.0;
  std::fprintf(to, "iterations %llu, nodes %zu, links %zu, non-zero signals %zu, %.3f s, %.1f iterations/s\n",
               static_cast<unsigned long long>(iterations), s.nodes, s.links, s.nonZeroSignals, seconds, rate);
}
}  // namespace

const VerbUsage& runUsage() {
  static const VerbUsage usage{"run", "FILE", "Load a network (.inp or .dmp) and run it without a window.", kRunOptions};
  return usage;
}

int runCommand(std::span<const std::string> args) {
  std::string error;
  const auto parsed = parseArgs(runUsage(), args, error);
  if (!parsed) return usageError("run", error);
  if (parsed->has("--help")) {
    std::fputs(verbHelp(runUsage()).c_str(), stdout);
    return kExitOk;
  }
  RunPlan plan;
  if (const UsageProblem problem = planRun(*parsed, plan)) return usageError("run", *problem);
  if (const int status = checkFilesAhead(plan)) return status;
  // When standard output carries a file, the tool's own lines go to standard error.
  std::FILE* const notes = writesStandardOutput(plan) ? stderr : stdout;

  Network network(32.0, 32.0);
  network.setThreads(plan.threads);
  const LoadOutcome loaded = loadNetwork(plan.input, network);
  if (!loaded.usable) return loaded.exitStatus;
  std::unique_ptr<OutputFile> anim;
  if (plan.animPath) {
    anim = openAnimation(*plan.animPath);
    // A failed open ends the command before any iteration runs.
    if (!anim->opened()) return reportWrite(anim->result());
  }

  ChangeSchedule schedule(plan.changes);
  const auto start = std::chrono::steady_clock::now();
  // The timing covers only the iteration loop, not loading or writing the outputs.
  const RunOutcome run = iterate(plan, network, schedule, anim.get());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A frame failure returns at once: the animation is not closed, and neither the dump nor the
  // picture is written, as the message states.
  if (run.animationFailed) return reportFailedAnimation(plan, *anim, run.reached);
  int status = worseStatus(loaded.exitStatus, run.status);
  // The animation's close result is folded into the status, so a failure found at close is
  // reported too.
  if (anim) status = worseStatus(status, reportWrite(anim->close()));
  if (plan.savePath) status = worseStatus(status, saveDump(network, *plan.savePath));
  if (plan.picture) {
    nowDoing("drawing the picture " + plan.picture->path);
    status = worseStatus(status, writePicture(network, *plan.picture, notes));
  }
  // plan.iterations is also the count reached here, because a failed animation has already
  // returned.
  printRunSummary(notes, network, plan.iterations, seconds);
  return status;
}

}  // namespace vendrel::cli
