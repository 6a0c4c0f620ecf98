#pragma once
// The program's main window: the area that holds the document windows, the
// menu bar (one without and one with a document window), the toolbar, the
// status bar and the refresh timer that repaints every view five times a
// second.
//
// Commands from menus, toolbar buttons and accelerators travel along the
// route: the active view, its document, the active child frame, this frame,
// the application.

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "app/command_table.h"
#include "app/qt/command_bars.h"
#include "app/qt/elided_label.h"

namespace vendrel {

class CChildFrame;
class CVendrelappApp;
class CVendrelappView;
class NodePanel;
class NodePalette;

class CMainFrame final : public QMainWindow, public CommandTarget, public CommandSink {
  Q_OBJECT

 public:
  static constexpr int kRefreshMilliseconds = 200;
  // The animation pane shows only while the active network writes an
  // animation file.
  enum Pane { kMessagePane = 0, kPositionPane = 1, kIterationPane = 2, kAnimationPane = 3 };

  explicit CMainFrame(CVendrelappApp& app);
  ~CMainFrame() override;

  CVendrelappApp& app() { return m_app; }
  QMdiArea& mdiArea() { return *m_mdiArea; }
  CChildFrame* activeChild() const;
  CVendrelappView* activeView() const;
  std::vector<CChildFrame*> childFrames() const;

  CommandRoute route();
  // The state a menu item of command `id` would show now.
  CommandUI commandState(int id) { return route().state(id); }

  void SetPaneText(int pane, const QString& text);
  // The whole text of a pane (the message pane shows as much as fits).
  QString paneText(int pane) const;
  // A note in the message pane about the active network (or about none);
  // it goes when another network is opened or activated.
  void ShowNote(const QString& text);

  // Shows the document menu while a document window is open, the other one
  // otherwise; and the title of the active document in the caption.
  void OnChildrenChanged();
  // One refresh tick: every view repaints, the toolbar follows the commands'
  // states and the iteration pane the active document.
  void OnTimer();
  void UpdateToolBar();

  // Which menu bar resource is shown (IDR_MAINFRAME or IDR_VENDRELATYPE).
  int menuResource() const { return m_menuResource; }
  QToolBar& toolBar() { return *m_wndToolBar; }
  NodePanel& nodePanel() { return *m_nodePanel; }
  NodePalette& palette() { return *m_palette; }

  // True when `view` is the active view and the Node Inspector is open:
  // the view then reads the node under the pointer.
  bool IsInspecting(const CVendrelappView& view) const;
  // The active view has read a node, or has none to show.
  void ShowInspection(const CVendrelappView& view);

  // CommandSink
  void OnCommand(int id) override;
  void OnCommandHovered(int id) override;
  void OnMenuAboutToShow(QMenu& menu) override;
  void OnMenuHidden() override;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void createStatusBar();
  void showMenuBar(int resourceId);
  void refreshRecentFiles(QMenu& menu);
  void refreshWindowList(QMenu& menu);
  void updateIterationPane();
  void updateAnimationPane();
  void updateCaption();
  // Clears the note once its network is no longer the active one.
  void dropStaleNote();
  void arrangeIcons();

  void OnWindowNew();
  void OnBarCheck(QWidget& bar);
  void OnViewInspector();
  // The inspector follows the active view: its network and its last reading.
  void updateInspector();

  CVendrelappApp& m_app;
  QMdiArea* m_mdiArea = nullptr;
  QToolBar* m_wndToolBar = nullptr;
  NodePanel* m_nodePanel = nullptr;
  NodePalette* m_palette = nullptr;
  bool m_inspectorShown = false;  // once shown, its width is the user's
  std::vector<QLabel*> m_panes;
  ElidedLabel* m_messagePane = nullptr;  // m_panes[kMessagePane]
  bool m_noteShown = false;
  QPointer<CChildFrame> m_noteWindow;  // active when the note was shown
  bool m_noteHadWindow = false;
  std::vector<QMenu*> m_mainMenus;
  std::vector<QMenu*> m_documentMenus;
  int m_menuResource = 0;
  QTimer m_timer;
};

}  // namespace vendrel
