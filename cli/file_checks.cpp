/*
 * Checks files before a verb uses them. unreadableReason works out why a path cannot be read as a
 * regular file. checkOutput and reportOutputRefused turn an output target's refusal into a message
 * and kExitFileError. openStandardOutput wraps a duplicate of the standard output descriptor in an
 * OutputFile. The name "-" skips the output checks.
 */
#include "cli/file_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "cli/exit_codes.h"
#include "files/output_target.h"
#include "files/read_result.h"
#include "files/write_result.h"

namespace vendrel::cli {

int unreadableReason(const std::string& path) {
  struct stat st {};
  // A failed stat that leaves errno at 0 still gives a non-zero reason (EIO), so 0 always means
  // readable.
  if (::stat(path.c_str(), &st) != 0) return errno != 0 ? errno : EIO;
  // A readable directory would pass access, so it is rejected first with EISDIR.
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kNotARegularFile;
  return ::access(path.c_str(), R_OK) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

int checkOutput(const std::string& name) {
  if (isStandardOutput(name)) return kExitOk;
  const OutputTarget target = outputTarget(name);
  return target.allowed() ? kExitOk : reportOutputRefused(name, target.refusal);
}

int reportOutputRefused(const std::string& name, int reason) {
  WriteResult refused;
  refused.ok = false;
  refused.path = name;
  refused.systemError = reason;
  const char* hint = "";
  // Only these two reasons get a hint; any other reason is printed as described with nothing
  // added.
  if (reason == kNotARegularFile) {
    hint = " (outputs are written to regular files only; - writes to standard output)";
  } else if (reason == kReadOnlyFile) {
    hint = "; it is not replaced";
  }
  std::fprintf(stderr, "vendrel: %s%s\n", refused.describe().c_str(), hint);
  return kExitFileError;
}

std::unique_ptr<OutputFile> openStandardOutput() {
  std::fflush(stdout);  // whatever the tool printed comes first
  // Without a copy (-1) every write fails, and says why.
  return std::make_unique<OutputFile>(::dup(STDOUT_FILENO), "standard output");
}

}  // namespace vendrel::cli
