#pragma once
// The commands a document answers: run control, saving, closing and applying
// a change file; and its editor, which the views' edit commands use.

#include <memory>
#include <string>

#include "app/command_table.h"
#include "app/network_editor.h"
#include "app/user_dialogs.h"
#include "app/vendrelapp_doc.h"
#include "files/read_result.h"

namespace vendrel {

// What the document's commands need from the shell around them.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;

  virtual UserDialogs& dialogs() = 0;
  // The document has just been saved under its (possibly new) path.
  virtual void documentSaved(CVendrelappDoc& doc) = 0;
  // The document's network has just been read again from its file.
  virtual void documentReverted(CVendrelappDoc& doc) = 0;
  // A change file has changed the network; `edit` undoes and redoes that,
  // made already (the shell keeps it on its undo stack, if it has one).
  virtual void changesApplied(CVendrelappDoc& doc, std::unique_ptr<NetworkEdit> edit);
  // Closes the document and all its windows; the document and its commands
  // are gone when this returns.
  virtual void closeDocument(CVendrelappDoc& doc) = 0;
  // A line for the message pane.
  virtual void showStatus(const std::string& text) = 0;
};

class DocumentCommands : public CommandTarget {
 public:
  DocumentCommands(CVendrelappDoc& doc, DocumentHost& host);

  CVendrelappDoc& document() { return doc_; }
  NetworkEditor& editor() { return editor_; }

  // Saves to the document's own path; asks for a path, as Save As does, when
  // there is none, the file is gone or cannot be written, or it is an input
  // script (a dump there would replace the script and not open again).
  void OnFileSave();
  // Offers a dump (exact) or an input script, chosen by the name's ending;
  // before a script is written the user learns what it would not hold.
  void OnFileSaveAs();
  // Closes the document, once SaveModified lets it.
  void OnFileClose();
  // Before the document closes: when it has been edited since it was read
  // or saved, asks whether to save it, and saves it as File > Save does on
  // Save. True when it may close (not modified, Discard, or saved); false
  // on Cancel or when the save was cancelled or failed (the failure has
  // been said), and the document then stays as it is.
  bool SaveModified();
  // Reads the network again from the document's file, asking first when it
  // has run or been changed since it was read or saved.
  void OnFileRevert();
  void OnEditApplyChanges();
  // Space: Go while the network is parked, Stop while it runs.
  void OnRunGoStop();
  // Closes the animation file after its last complete frame.
  void OnToolsStopAnimation();
  // Asks for a number of iterations, runs that many and stops.
  void OnRunRunFor();
  // Called on every refresh tick: says in the message pane when a Run For
  // has made its iterations (and stops the network there), and in a message
  // box as well when an animation frame could not be written (the run has
  // stopped and the file is closed).
  void OnIdle();

 private:
  void DoSave(const std::string& path);
  // Save As with a name ending in ".inp": the network as an input script.
  void SaveScript(const std::string& path);
  // After a save to `path` succeeded: the document now belongs to that file.
  void Saved(const std::string& path);

  CVendrelappDoc& doc_;
  DocumentHost& host_;
  std::int64_t lastRunFor_ = 100;  // what Run For proposes next
  NetworkEditor editor_{doc_};
};

// For the message pane: where reading a file stopped.
std::string readStoppedNote(const ReadResult& result);

}  // namespace vendrel
