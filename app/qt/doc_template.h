#pragma once
// The one kind of document the program opens: a network document with its
// child frames, each holding one view. Creates documents for File > New and
// File > Open, gives new ones the titles Vendrela1, Vendrela2, ..., finds a
// path that is already open, and closes a document with its last window.

#include <QPointer>
#include <QUndoStack>
#include <memory>
#include <string>
#include <vector>

#include "app/document_commands.h"
#include "app/iteration_rate.h"
#include "app/vendrelapp_doc.h"

namespace vendrel {

class CChildFrame;
class CMainFrame;

class DocTemplate {
 public:
  struct OpenDocument {
    std::unique_ptr<CVendrelappDoc> doc;
    std::unique_ptr<DocumentCommands> commands;
    // The edits of the network, for Undo and Redo; after the commands,
    // whose editor its commands use.
    std::unique_ptr<QUndoStack> undoStack;
    std::vector<QPointer<CChildFrame>> frames;
    IterationRate rate;
    bool closing = false;
  };

  DocTemplate(CMainFrame& frame, DocumentHost& host);
  ~DocTemplate();
  DocTemplate(const DocTemplate&) = delete;
  DocTemplate& operator=(const DocTemplate&) = delete;

  // Opens `path` in a new document window, or activates the window of the
  // document that has it open already. Null when the file is refused or
  // cannot be opened (lastProblem() says why; no window is left behind). A
  // file read only in part opens, and the message pane says where reading
  // stopped.
  OpenDocument* OpenDocumentFile(const std::string& path);
  // A new empty document in its window; null only if its thread cannot start.
  OpenDocument* NewDocument();
  // Another window on the document (Window > New Window).
  CChildFrame* CreateNewFrame(OpenDocument& document);

  // Close without asking; the shell has asked already where it should.
  void CloseDocument(CVendrelappDoc& doc);
  void CloseAllDocuments();
  // Whether `frame` may close: a document's last window asks to save its
  // network when it is modified (DocumentCommands::SaveModified); other
  // windows, and the windows of a document being closed, just close.
  bool CanCloseFrame(CChildFrame& frame);
  // Before quitting: asks for each modified document in turn, showing its
  // window; false as soon as one answer keeps its document open.
  bool SaveAllModified();
  // Called by a child frame that is closing; the document goes with its last window.
  void OnFrameClosing(CChildFrame& frame);

  OpenDocument* find(const CVendrelappDoc& doc);
  const std::vector<std::unique_ptr<OpenDocument>>& documents() const { return m_documents; }
  // Window titles follow the document's: "name", or "name:1", "name:2", ...
  // when it has several windows.
  void UpdateFrameTitles(OpenDocument& document);

  const std::string& lastProblem() const { return m_lastProblem; }

 private:
  std::unique_ptr<OpenDocument> makeDocument();
  OpenDocument& adopt(std::unique_ptr<OpenDocument> document);
  OpenDocument* findByPath(const std::string& fullPath);
  OpenDocument* findByFrame(const CChildFrame& frame);
  void destroy(OpenDocument& document);
  OpenDocument* refuse(std::string problem);

  CMainFrame& m_frame;
  DocumentHost& m_host;
  std::vector<std::unique_ptr<OpenDocument>> m_documents;
  int m_nUntitledCount = 0;
  std::string m_lastProblem;
};

}  // namespace vendrel
