/*
 * Writes a finished network as a dump or a script, either to a named file through the file writers
 * or to a duplicated standard output from openStandardOutput. Each save first names its step with
 * nowWriting. The outcome of the write then goes through reportWrite. Script findings are printed
 * only after a successful write, and they never change the exit status.
 */
#include "cli/network_output.h"

#include <cstdio>
#include <memory>

#include "cli/exit_codes.h"
#include "cli/file_checks.h"
#include "cli/out_of_memory.h"
#include "files/dump_file.h"
#include "files/output_file.h"
#include "files/script_writer.h"

namespace vendrel::cli {

namespace {

void nowWriting(const std::string& what, const std::string& name) {
  nowDoing(isStandardOutput(name) ? "writing the " + what + " to standard output" : "writing " + name);
}

void warnOfFindings(const std::vector<ScriptFinding>& findings, const std::string& name) {
  if (findings.empty()) return;
  // The name shown in warnings is "standard output" for "-", and the file name otherwise.
  const char* shown = isStandardOutput(name) ? "standard output" : name.c_str();
  for (const ScriptFinding& finding : findings) {
    std::fprintf(stderr, "vendrel: warning: %s: %s\n", shown, finding.describe().c_str());
  }
  // The advice is printed once, after all the findings.
  std::fprintf(stderr, "vendrel: warning: %s: a script cannot hold these; %s\n", shown, kScriptFindingsAdvice);
}

}  // namespace

int reportWrite(const WriteResult& result) {
  if (result.ok) return kExitOk;
  std::fprintf(stderr, "vendrel: %s\n", result.describe().c_str());
  return kExitFileError;
}

int saveDump(const Network& network, const std::string& name) {
  nowWriting("dump", name);
  if (!isStandardOutput(name)) return reportWrite(writeDumpFile(network, name));
  const std::unique_ptr<OutputFile> out = openStandardOutput();
  // The stream is closed through the OutputFile, so a failed write or flush shows up in the
  // result.
  writeDump(network, out->stream());
  return reportWrite(out->close());
}

int saveScript(const Network& network, const std::string& name) {
  nowWriting("script", name);
  ScriptWriteResult result;
  if (isStandardOutput(name)) {
    const std::unique_ptr<OutputFile> out = openStandardOutput();
    result.findings = writeScript(network, out->stream());
    result.written = out->close();
  } else {
    result = writeScriptFile(network, name);
  }
  // A failed write returns before any findings, so no warnings are given for output that was not
  // written.
  if (!result.written.ok) return reportWrite(result.written);
  warnOfFindings(result.findings, name);
  return kExitOk;
}

}  // namespace vendrel::cli
