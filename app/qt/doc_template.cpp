/*
 * Owns every open network document, together with its command handler, undo stack and the MDI
 * child frames that show it, and ties their lifetimes together. New and opened documents go
 * through makeDocument, which builds the parts, and then adopt, which stores the document and
 * gives it its first frame; a refused open is never stored, so it leaves no window. Frames report
 * their closing through OnFrameClosing, and the document is destroyed when its last frame goes.
 * CloseDocument sets the closing flag first, so the frames it closes do not destroy the document a
 * second time. Each change of frames is reported to the main frame through OnChildrenChanged.
 */
#include "app/qt/doc_template.h"

#include <algorithm>

#include "app/document.h"
#include "app/qt/child_frame.h"
#include "app/qt/main_frame.h"
#include "app/qt/qt_text.h"
#include "app/qt/vendrelapp_view.h"
#include "files/network_loader.h"

namespace vendrel {

namespace {
// The untitled counter only ever grows, so a number is not reused after its document closes.
constexpr const char* kDocumentName = "Vendrela";
}

DocTemplate::DocTemplate(CMainFrame& frame, DocumentHost& host) : m_frame(frame), m_host(host) {}

// Closes every document without asking whether to save.
DocTemplate::~DocTemplate() { CloseAllDocuments(); }

// The commands hold a reference to the doc, so the doc is built first. The result is not yet in
// m_documents and has no frames.
std::unique_ptr<DocTemplate::OpenDocument> DocTemplate::makeDocument() {
  auto document = std::make_unique<OpenDocument>();
  document->doc = std::make_unique<CVendrelappDoc>();
  document->commands = std::make_unique<DocumentCommands>(*document->doc, m_host);
  document->undoStack = std::make_unique<QUndoStack>();
  // Undoing every edit since the file was read or saved brings the network
  // back to it: nothing then to ask about on closing. The edits themselves
  // have marked the document modified already.
  CVendrelappDoc* doc = document->doc.get();
  // OpenDocument declares undoStack after doc, so the stack, which is the context of this
  // connection, is destroyed before the doc that the lambda points to.
  QObject::connect(document->undoStack.get(), &QUndoStack::cleanChanged, document->undoStack.get(),
                   [doc](bool clean) { doc->SetModifiedFlag(!clean); });
  return document;
}

// The unique_ptr keeps the OpenDocument at a fixed address while the vector grows, so the returned
// reference and the references held by its frames stay valid.
DocTemplate::OpenDocument& DocTemplate::adopt(std::unique_ptr<OpenDocument> document) {
  m_documents.push_back(std::move(document));
  OpenDocument& adopted = *m_documents.back();
  CreateNewFrame(adopted);
  return adopted;
}

// Keeps the message for lastProblem, shows it, and returns null so that a caller can return the
// result directly.
DocTemplate::OpenDocument* DocTemplate::refuse(std::string problem) {
  m_lastProblem = std::move(problem);
  m_host.showStatus(m_lastProblem);
  return nullptr;
}

DocTemplate::OpenDocument* DocTemplate::OpenDocumentFile(const std::string& path) {
  const std::string full = fullPath(path);
  // Open documents are matched on the full path, the same form that SetPathName stores below.
  if (OpenDocument* open = findByPath(full)) {
    // Activates the document's first window if that window still exists.
    if (!open->frames.empty() && open->frames.front()) m_frame.mdiArea().setActiveSubWindow(open->frames.front());
    return open;
  }
  if (fileTypeOf(full) == FileType::Unknown) {
    return refuse(full + ": not a Vendrel input file (.inp) or dump file (.dmp)");
  }
  auto document = makeDocument();
  CVendrelappDoc& doc = *document->doc;
  // Each refusal returns before adopt, so the unique_ptr frees the half-built document here and no
  // frame is ever created.
  if (!doc.IsThreadRunning()) return refuse(full + ": the simulation thread could not be started: " +
                                            doc.ThreadError().message());
  // Nothing is shown until the file has been read: a refused file leaves no window.
  if (!doc.OnOpenDocument(full)) return refuse(doc.LastReadResult().describe());
  // The path is set only after a successful read, so findByPath never matches a document whose
  // read failed.
  doc.SetPathName(full);
  OpenDocument& opened = adopt(std::move(document));
  if (!doc.LastReadResult().complete()) m_host.showStatus(readStoppedNote(doc.LastReadResult()));
  return &opened;
}

DocTemplate::OpenDocument* DocTemplate::NewDocument() {
  auto document = makeDocument();
  if (!document->doc->OnNewDocument()) {
    return refuse("A new document could not start its simulation thread: " +
                  document->doc->ThreadError().message());
  }
  // Pre-increment makes the first title Vendrela1. A document whose thread fails returns above and
  // uses up no number.
  document->doc->SetTitle(kDocumentName + std::to_string(++m_nUntitledCount));
  return &adopt(std::move(document));
}

// Frames are held as QPointer, so a frame the area has deleted reads as null instead of dangling.
// Adding a second frame to "Vendrela1" retitles both, to "Vendrela1:1" and "Vendrela1:2".
CChildFrame* DocTemplate::CreateNewFrame(OpenDocument& document) {
  auto frame = std::make_unique<CChildFrame>(*this, document, m_frame);
  CChildFrame* child = frame.get();
  // From here the MDI area owns the frame; the list keeps only a guarded pointer to it.
  m_frame.mdiArea().addSubWindow(frame.release());  // the area owns its windows
  document.frames.push_back(child);
  UpdateFrameTitles(document);
  child->show();
  m_frame.mdiArea().setActiveSubWindow(child);
  m_frame.OnChildrenChanged();
  return child;
}

void DocTemplate::UpdateFrameTitles(OpenDocument& document) {
  const QString title = toQString(document.doc->GetTitle());
  const std::size_t count = document.frames.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!document.frames[i]) continue;
    // Numbering follows positions in the list, so three frames give name:1, name:2 and name:3.
    document.frames[i]->setWindowTitle(count == 1 ? title : QStringLiteral("%1:%2").arg(title).arg(i + 1));
  }
  m_frame.OnChildrenChanged();
}

bool DocTemplate::CanCloseFrame(CChildFrame& frame) {
  OpenDocument* document = findByFrame(frame);
  // An unknown frame, or one whose document is already closing, closes without asking.
  if (document == nullptr || document->closing) return true;
  const auto open = std::ranges::count_if(document->frames, [](const QPointer<CChildFrame>& f) { return !f.isNull(); });
  // Only frames still alive are counted, so a document asks about saving only when its last live
  // window closes.
  if (open > 1) return true;
  return document->commands->SaveModified();
}

bool DocTemplate::SaveAllModified() {
  // By index: no answer opens or closes a document, and an index stays
  // valid even if one did.
  for (std::size_t i = 0; i < m_documents.size(); ++i) {
    OpenDocument* document = m_documents[i].get();
    if (!document->doc->IsModified()) continue;
    // The user sees which network the question is about.
    if (!document->frames.empty() && document->frames.front()) {
      m_frame.mdiArea().setActiveSubWindow(document->frames.front());
    }
    // SaveModified's false ends the loop at once, so documents later in the list are not asked.
    if (!document->commands->SaveModified()) return false;
  }
  return true;
}

// Takes the frame off its document's list and detaches its view. A document being closed by
// CloseDocument is left for it to destroy; otherwise the last frame's going destroys the document,
// and a remaining frame gets renumbered titles.
void DocTemplate::OnFrameClosing(CChildFrame& frame) {
  for (auto& document : m_documents) {
    auto& frames = document->frames;
    const auto it = std::ranges::find_if(frames, [&](const QPointer<CChildFrame>& f) { return f.data() == &frame; });
    if (it == frames.end()) continue;
    frames.erase(it);
    if (frame.view() != nullptr) frame.view()->Detach();
    if (document->closing) return;  // CloseDocument finishes the job
    if (frames.empty()) {
      destroy(*document);
    } else {
      UpdateFrameTitles(*document);
    }
    return;
  }
}

void DocTemplate::CloseDocument(CVendrelappDoc& doc) {
  OpenDocument* document = find(doc);
  if (document == nullptr || document->closing) return;
  // Set before any frame closes, so CanCloseFrame lets each frame close without asking and
  // OnFrameClosing does not destroy the document.
  document->closing = true;
  // Copied: each window takes itself off the list as it closes.
  const std::vector<QPointer<CChildFrame>> frames = document->frames;
  for (const QPointer<CChildFrame>& frame : frames) {
    // A null entry is a frame that is already gone and is skipped.
    if (frame) frame->close();
  }
  destroy(*document);
}

// Closes from the back of the list; destroy, at the end of CloseDocument, takes each closed
// document out of the list.
void DocTemplate::CloseAllDocuments() {
  while (!m_documents.empty()) CloseDocument(*m_documents.back()->doc);
}

void DocTemplate::destroy(OpenDocument& document) {
  // The views have let go of it; the document stops its thread as it goes.
  for (const QPointer<CChildFrame>& frame : document.frames) {
    if (frame && frame->view() != nullptr) frame->view()->Detach();
  }
  // Erasing frees the OpenDocument, with its doc, commands and undo stack, so `document` must not
  // be used after this line; only m_frame is.
  std::erase_if(m_documents, [&](const auto& d) { return d.get() == &document; });
  m_frame.OnChildrenChanged();
}

DocTemplate::OpenDocument* DocTemplate::find(const CVendrelappDoc& doc) {
  // A linear search that returns null when no entry holds that doc; findByFrame and findByPath
  // below work the same way.
  const auto it = std::ranges::find_if(m_documents, [&](const auto& d) { return d->doc.get() == &doc; });
  return it != m_documents.end() ? it->get() : nullptr;
}

DocTemplate::OpenDocument* DocTemplate::findByFrame(const CChildFrame& frame) {
  const auto holds = [&](const auto& d) {
    return std::ranges::any_of(d->frames, [&](const QPointer<CChildFrame>& f) { return f.data() == &frame; });
  };
  const auto it = std::ranges::find_if(m_documents, holds);
  return it != m_documents.end() ? it->get() : nullptr;
}

DocTemplate::OpenDocument* DocTemplate::findByPath(const std::string& full) {
  // Untitled documents are compared by their path name too, so a full path only matches a document
  // that has been read or saved.
  const auto it = std::ranges::find_if(m_documents, [&](const auto& d) { return d->doc->GetPathName() == full; });
  return it != m_documents.end() ? it->get() : nullptr;
}

}  // namespace vendrel
