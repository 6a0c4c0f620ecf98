#pragma once
// One edit of a network on a document's undo stack: Qt's undo framework
// around the editor's own edits (app/network_edits.h), which do the work
// inside the pause bracket.

#include <QString>
#include <QUndoCommand>
#include <memory>

#include "app/network_editor.h"

namespace vendrel {

class EditCommand final : public QUndoCommand {
 public:
  // An edit made already (a change file's) is not made again when the
  // stack takes it.
  enum Made { kToMake, kMadeAlready };

  EditCommand(NetworkEditor& editor, std::unique_ptr<NetworkEdit> edit, const QString& text, Made made = kToMake)
      : QUndoCommand(text), editor_(editor), edit_(std::move(edit)), skipRedo_(made == kMadeAlready) {}

  void redo() override {
    if (!skipRedo_) editor_.apply(*edit_);
    skipRedo_ = false;
  }
  void undo() override { editor_.revert(*edit_); }

 private:
  NetworkEditor& editor_;
  std::unique_ptr<NetworkEdit> edit_;
  bool skipRedo_;
};

}  // namespace vendrel
