#include "app/document_commands.h"

#include <unistd.h>

#include "app/command_ids.h"
#include "files/network_loader.h"
#include "files/output_target.h"

namespace vendrel {

namespace {

// Save writes over the document's own file only where that is allowed and
// possible; elsewhere it asks for another name, as Save As does. A file
// without write permission counts as read-only even for root.
bool isWritableFile(const std::string& path) {
  const OutputTarget target = outputTarget(path);
  return target.allowed() && target.exists && ::access(target.path.c_str(), W_OK) == 0;
}

// A dump written over an input script could never be opened under that name
// again (the name's ending selects the reader), and the script would be lost.
bool isInputScript(const std::string& path) { return fileTypeOf(path) == FileType::Input; }

// The name Save As offers: the document's own, or its title when it has
// none; an input script's name with the dump ending in place of its own.
std::string proposedName(const CVendrelappDoc& doc) {
  const std::string& path = doc.GetPathName();
  if (path.empty()) return doc.GetTitle();
  if (isInputScript(path)) return path.substr(0, path.size() - 4) + ".dmp";
  return path;
}

}  // namespace

DocumentCommands::DocumentCommands(CVendrelappDoc& doc, DocumentHost& host) : doc_(doc), host_(host) {
  auto updateGo = [this](CommandUI& ui) { doc_.OnUpdateRunGo(ui); };
  commands().on(ID_RUN_GO, [this] { doc_.OnRunGo(); }, updateGo);
  commands().on(ID_RUN_STOP, [this] { doc_.OnRunStop(); }, [this](CommandUI& ui) { doc_.OnUpdateRunStop(ui); });
  commands().on(ID_RUN_STEP, [this] { doc_.OnRunStep(); }, updateGo);
  commands().on(ID_RUN_GOSTOP, [this] { OnRunGoStop(); });
  commands().on(ID_TOOLS_STOPANIMATION, [this] { OnToolsStopAnimation(); },
                [this](CommandUI& ui) { ui.Enable(doc_.IsAnimating()); });
  commands().on(ID_RUN_RUNFOR, [this] { OnRunRunFor(); });
  commands().on(ID_RUN_SPEED, [] {});  // the submenu and the toolbar's box: always there
  for (std::size_t i = 0; i < SpeedLimit::kChoices.size(); ++i) {
    const std::int32_t limit = SpeedLimit::kChoices[i];
    commands().on(speedCommand(i), [this, limit] { doc_.SetSpeedLimit(limit); },
                  [this, limit](CommandUI& ui) { ui.SetCheck(doc_.GetSpeedLimit() == limit); });
  }
  commands().on(ID_EDIT_APPLYCHANGES, [this] { OnEditApplyChanges(); });
  commands().on(ID_FILE_SAVE, [this] { OnFileSave(); });
  commands().on(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  commands().on(ID_FILE_CLOSE, [this] { OnFileClose(); });
  commands().on(ID_FILE_REVERT, [this] { OnFileRevert(); },
                [this](CommandUI& ui) { ui.Enable(!doc_.GetPathName().empty()); });
}

void DocumentCommands::OnFileSave() {
  const std::string& path = doc_.GetPathName();
  if (path.empty() || !isWritableFile(path) || isInputScript(path)) {
    OnFileSaveAs();
    return;
  }
  DoSave(path);
}

void DocumentCommands::OnFileSaveAs() {
  FileRequest request;
  request.mode = FileRequest::Mode::Save;
  request.title = "Save As";
  request.defaultExtension = "dmp";
  request.initialPath = proposedName(doc_);
  request.filters = {{"Vendrel dump file (*.dmp)", "*.dmp"},
                     {"Vendrel input file (*.inp)", "*.inp"},
                     {"All Files (*.*)", "*"}};
  const auto path = host_.dialogs().askForFile(request);
  if (!path) return;
  if (isInputScript(*path)) {
    SaveScript(*path);
  } else {
    DoSave(*path);
  }
}

void DocumentCommands::SaveScript(const std::string& path) {
  // What the script would lose is said before anything is written, with
  // the way to keep it.
  const std::vector<ScriptFinding> findings = doc_.FindingsOfScript();
  if (!findings.empty()) {
    std::string question = "A script cannot hold everything in this network:\n";
    for (const ScriptFinding& finding : findings) question += "- " + finding.describe(3) + "\n";
    question += std::string("Save as a dump instead: ") + kScriptFindingsAdvice + ".\n\nWrite the script anyway?";
    if (!host_.dialogs().askYesNo(question)) return;
  }
  const ScriptWriteResult written = doc_.OnSaveScript(path);
  if (!written.written.ok) {
    host_.dialogs().showMessage("Could not save the script.\n" + written.written.describe() +
                                "\nAny earlier file of that name is unchanged.");
    return;
  }
  Saved(path);
}

void DocumentCommands::Saved(const std::string& path) {
  doc_.SetPathName(fullPath(path));
  host_.documentSaved(doc_);
}

void DocumentCommands::DoSave(const std::string& path) {
  // The dump is written beside the target and renamed over it only when
  // complete, so a failure leaves any earlier file as it was.
  if (!doc_.OnSaveDocument(path)) {
    host_.dialogs().showMessage("Could not save the network.\n" + doc_.LastWriteResult().describe() +
                                "\nAny earlier file of that name is unchanged.");
    return;
  }
  Saved(path);
}

void DocumentCommands::OnFileClose() {
  if (SaveModified()) host_.closeDocument(doc_);
}

bool DocumentCommands::SaveModified() {
  if (!doc_.IsModified()) return true;
  switch (host_.dialogs().askSaveChanges("Save changes to " + doc_.GetTitle() + "?")) {
    case SaveAnswer::Discard:
      return true;
    case SaveAnswer::Cancel:
      return false;
    case SaveAnswer::Save:
      break;
  }
  OnFileSave();
  // Still modified: Save As was cancelled, the script was declined, or the
  // write failed and a message has said why.
  return !doc_.IsModified();
}

void DocumentCommands::OnFileRevert() {
  const std::string& path = doc_.GetPathName();
  if (path.empty()) return;
  if (doc_.HasChangedSinceFile() &&
      !host_.dialogs().askYesNo("Revert " + doc_.GetTitle() + " to its file?\nThe network has run or been changed since " +
                                "it was opened or saved, and that would be lost.")) {
    return;
  }
  const ReadResult read = doc_.Revert();
  if (!read.opened()) {
    host_.dialogs().showMessage("Could not revert: the file cannot be read.\n" + read.describe() +
                                "\nThe network is as it was.");
    return;
  }
  host_.documentReverted(doc_);
  if (!read.complete()) host_.showStatus(readStoppedNote(read));
}

void DocumentCommands::OnToolsStopAnimation() {
  const std::string path = doc_.AnimationPath();
  doc_.StopAnimation();
  host_.showStatus("The animation file " + path + " is closed, ending with its last complete frame");
}

void DocumentCommands::OnRunRunFor() {
  const auto count = host_.dialogs().askNumber("Run For", "Iterations to run, then stop:", 1, kMaxRunFor, lastRunFor_);
  if (!count || *count < 1 || *count > kMaxRunFor) return;
  lastRunFor_ = *count;
  doc_.RunFor(static_cast<std::uint32_t>(*count));
}

void DocumentCommands::OnIdle() {
  if (const auto failure = doc_.TakeAnimationFailure()) {
    const std::string text = failure->describe();
    host_.showStatus(doc_.GetTitle() + ": " + text);
    host_.dialogs().showMessage(text);
  }
  if (const auto stoppedAt = doc_.TakeRunForEnd()) {
    host_.showStatus(doc_.GetTitle() + ": ran " + std::to_string(doc_.RunForCount()) +
                     " iterations and stopped at iteration " + std::to_string(*stoppedAt));
  }
}

void DocumentCommands::OnRunGoStop() {
  CommandUI go;
  doc_.OnUpdateRunGo(go);
  if (go.enabled) {
    doc_.OnRunGo();
  } else {
    doc_.OnRunStop();
  }
}

void DocumentCommands::OnEditApplyChanges() {
  FileRequest request;
  request.mode = FileRequest::Mode::Open;
  request.defaultExtension = "rpl";
  request.filters = {{"Vendrel change file (*.rpl)", "*.rpl"}};
  const auto path = host_.dialogs().askForFile(request);
  if (!path) return;
  NetworkEditor::AppliedChanges applied = editor_.applyChangeFile(*path);
  const ReadResult& result = applied.read;
  if (applied.edit) host_.changesApplied(doc_, std::move(applied.edit));
  if (!result.opened()) {
    host_.dialogs().showMessage("Could not apply the changes.\n" + result.describe());
  } else if (!result.complete()) {
    host_.showStatus(readStoppedNote(result));
  }
}

void DocumentHost::changesApplied(CVendrelappDoc&, std::unique_ptr<NetworkEdit>) {}

std::string readStoppedNote(const ReadResult& result) {
  return "Read only in part, reading stopped at " + result.describe();
}

}  // namespace vendrel
