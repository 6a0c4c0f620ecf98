#pragma once
// The application: start-up, the recent-file list and its settings, the
// document template, and the commands that need no document (Open, New,
// About, the recent files, Exit).

#include <QSettings>
#include <QStringList>
#include <memory>
#include <string>

#include "app/command_table.h"
#include "app/document_commands.h"
#include "app/qt/doc_template.h"
#include "app/qt/shell_dialogs.h"
#include "app/recent_file_list.h"

namespace vendrel {

class CMainFrame;

class CVendrelappApp final : public CommandTarget, public DocumentHost {
 public:
  // The organisation and application names the settings are kept under.
  static constexpr const char* kOrganisation = "Vendrel";
  static constexpr const char* kApplication = "Vendrelapp";
  static constexpr const char* kRecentFileSection = "Recent File List";

  // `dialogs` and `settings` outlive the application.
  CVendrelappApp(ShellDialogs& dialogs, QSettings& settings);
  ~CVendrelappApp() override;

  // Creates and shows the main frame and opens the files given, each as
  // Open would. False when one of them cannot be opened; startProblem()
  // says why.
  bool InitInstance(const QStringList& files);
  const std::string& startProblem() const { return m_startProblem; }

  CMainFrame& mainFrame() { return *m_pMainWnd; }
  DocTemplate& docTemplate() { return *m_template; }
  const RecentFileList& recentFiles() const { return m_recentFiles; }

  // Opens `path` as File > Open does after its dialog.
  DocTemplate::OpenDocument* OpenDocumentFile(const std::string& path);

  void OnFileOpen();
  void OnFileNew();
  void OnAppAbout();
  void OnOpenRecentFile(std::size_t index);
  void OnAppExit();

  // DocumentHost
  ShellDialogs& dialogs() override { return m_dialogs; }
  void documentSaved(CVendrelappDoc& doc) override;
  void documentReverted(CVendrelappDoc& doc) override;
  void changesApplied(CVendrelappDoc& doc, std::unique_ptr<NetworkEdit> edit) override;
  void closeDocument(CVendrelappDoc& doc) override;
  void showStatus(const std::string& text) override;

 private:
  void addRecentFile(const std::string& path);
  void loadRecentFiles();
  void saveRecentFiles();

  ShellDialogs& m_dialogs;
  QSettings& m_settings;
  RecentFileList m_recentFiles;
  std::unique_ptr<CMainFrame> m_pMainWnd;
  std::unique_ptr<DocTemplate> m_template;  // goes first: documents before the frame
  std::string m_startProblem;
};

}  // namespace vendrel
