/*
 * The application object registers the commands that need no document, keeps the recent-file list
 * in step with QSettings, and owns the main frame and the document template. As the DocumentHost
 * it is told of saves, reverts, applied changes and closes, and it updates the undo stack, the
 * frames and the recent list to match. The constructor has to build the main frame before the
 * template, because the template is given a reference to the frame.
 */
#include "app/qt/vendrelapp_app.h"

#include "app/command_ids.h"
#include "app/qt/about_dlg.h"
#include "app/qt/child_frame.h"
#include "app/qt/edit_command.h"
#include "app/qt/main_frame.h"
#include "app/qt/qt_text.h"
#include "app/qt/vendrelapp_view.h"

namespace vendrel {

CVendrelappApp::CVendrelappApp(ShellDialogs& dialogs, QSettings& settings)
    : m_dialogs(dialogs), m_settings(settings), m_recentFiles(kRecentFileCount) {
  commands().on(ID_APP_ABOUT, [this] { OnAppAbout(); });
  commands().on(ID_FILE_OPEN, [this] { OnFileOpen(); });
  commands().on(ID_FILE_NEW, [this] { OnFileNew(); });
  commands().on(ID_APP_EXIT, [this] { OnAppExit(); });
  // One command is registered per slot of the list, with ids running on from ID_FILE_MRU_FILE1. A
  // slot is enabled only while the list has an entry for it: with two entries, slots 0 and 1 are
  // enabled and slot 2 is not.
  for (std::size_t i = 0; i < m_recentFiles.capacity(); ++i) {
    commands().on(
        ID_FILE_MRU_FILE1 + static_cast<int>(i), [this, i] { OnOpenRecentFile(i); },
        [this, i](CommandUI& ui) { ui.Enable(i < m_recentFiles.entries().size()); });
  }
  loadRecentFiles();
  m_pMainWnd = std::make_unique<CMainFrame>(*this);
  m_template = std::make_unique<DocTemplate>(*m_pMainWnd, *this);
}

// The template and its documents are destroyed before the main frame the template was built on.
CVendrelappApp::~CVendrelappApp() {
  m_template.reset();
  m_pMainWnd.reset();
}

bool CVendrelappApp::InitInstance(const QStringList& files) {
  for (const QString& file : files) {
    // The first file that fails stops the start: the files after it are not opened and the main
    // frame is not shown.
    if (OpenDocumentFile(file.toStdString()) == nullptr) {
      // Said on standard error too, but a desktop user sees only this.
      m_startProblem = m_template->lastProblem();
      m_dialogs.showMessage("Could not open the file.\n" + m_startProblem);
      return false;
    }
  }
  m_pMainWnd->show();
  return true;
}

DocTemplate::OpenDocument* CVendrelappApp::OpenDocumentFile(const std::string& path) {
  // Counting the documents before and after the call tells a new opening from an existing one.
  // With 3 open before and 4 after, the path joins the recent list; with 3 after, the list is left
  // as it was.
  const std::size_t before = m_template->documents().size();
  DocTemplate::OpenDocument* document = m_template->OpenDocumentFile(path);
  // A path that was open already is only brought to the front.
  if (document != nullptr && m_template->documents().size() > before) addRecentFile(document->doc->GetPathName());
  return document;
}

void CVendrelappApp::OnFileOpen() {
  FileRequest request;
  request.mode = FileRequest::Mode::Open;
  request.defaultExtension = "inp";
  request.filters = {{"Vendrel input file (*.inp)", "*.inp"}, {"Vendrel dump file (*.dmp)", "*.dmp"}};
  if (const auto path = m_dialogs.askForFile(request)) OpenDocumentFile(*path);
}

void CVendrelappApp::OnFileNew() {
  // The reason for a failure comes from the template.
  if (m_template->NewDocument() == nullptr) m_dialogs.showMessage(m_template->lastProblem());
}

void CVendrelappApp::OnAppAbout() {
  CAboutDlg dlg(m_pMainWnd.get());
  dlg.m_strBuild = QStringLiteral("Build %1").arg(kBuildNumber);
  dlg.UpdateData();
  m_dialogs.runModal(dlg);
}

void CVendrelappApp::OnOpenRecentFile(std::size_t index) {
  // An index with no entry in the list is ignored.
  if (index >= m_recentFiles.entries().size()) return;
  const std::string path = m_recentFiles.entries()[index];
  if (OpenDocumentFile(path) == nullptr) {
    // The failed entry is taken off the list and the settings are saved before the user is told.
    m_recentFiles.remove(index);
    saveRecentFiles();
    m_dialogs.showMessage("Could not open the file.\n" + m_template->lastProblem() +
                          "\nIt has been taken off the list of recent files.");
  }
}

void CVendrelappApp::OnAppExit() { m_pMainWnd->close(); }

void CVendrelappApp::documentSaved(CVendrelappDoc& doc) {
  if (DocTemplate::OpenDocument* document = m_template->find(doc)) {
    // Undoing back to here brings the network back to its file.
    document->undoStack->setClean();
    m_template->UpdateFrameTitles(*document);
  }
  // The path joins the recent list even when the template no longer holds the document.
  addRecentFile(doc.GetPathName());
}

void CVendrelappApp::documentReverted(CVendrelappDoc& doc) {
  DocTemplate::OpenDocument* document = m_template->find(doc);
  if (document == nullptr) return;
  // The edits name nodes of the network that has gone.
  document->undoStack->clear();
  document->commands->editor().forget();
  // A QPointer becomes null once its frame is destroyed, so closed frames are skipped.
  for (const QPointer<CChildFrame>& frame : document->frames) {
    if (frame) frame->OnDocumentReverted();
  }
  m_pMainWnd->OnChildrenChanged();  // the inspector's header says what the file says now
}

void CVendrelappApp::changesApplied(CVendrelappDoc& doc, std::unique_ptr<NetworkEdit> edit) {
  DocTemplate::OpenDocument* document = m_template->find(doc);
  if (document == nullptr) return;
  document->undoStack->push(
      new EditCommand(document->commands->editor(), std::move(edit), QStringLiteral("Apply Changes"), EditCommand::kMadeAlready));
  // Each open view asks for a new picture, so that the applied change is shown.
  for (const QPointer<CChildFrame>& frame : document->frames) {
    if (frame) frame->view()->RequestPicture();
  }
}

void CVendrelappApp::closeDocument(CVendrelappDoc& doc) { m_template->CloseDocument(doc); }

void CVendrelappApp::showStatus(const std::string& text) { m_pMainWnd->ShowNote(toQString(text)); }

void CVendrelappApp::addRecentFile(const std::string& path) {
  m_recentFiles.add(path);
  saveRecentFiles();
}

void CVendrelappApp::loadRecentFiles() {
  std::vector<std::string> paths;
  m_settings.beginGroup(QString::fromLatin1(kRecentFileSection));
  for (std::size_t i = 1; i <= m_recentFiles.capacity(); ++i) {
    // Keys run File1 to FileN. A key with no stored value reads as an empty string.
    paths.push_back(m_settings.value(QStringLiteral("File%1").arg(i)).toString().toStdString());
  }
  m_settings.endGroup();
  m_recentFiles.assign(paths);
}

void CVendrelappApp::saveRecentFiles() {
  // Written at once, so that a crash loses nothing.
  m_settings.beginGroup(QString::fromLatin1(kRecentFileSection));
  // An empty key removes every key in the group. Without this, a list that shrank from 4 entries
  // to 3 would leave File4 behind.
  m_settings.remove(QString());
  const auto& entries = m_recentFiles.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    m_settings.setValue(QStringLiteral("File%1").arg(i + 1), toQString(entries[i]));
  }
  m_settings.endGroup();
  // sync writes the settings to storage now rather than at some later time.
  m_settings.sync();
}

}  // namespace vendrel
