/*
 * Runs the main window: it hosts the MDI area of child frames, switches between the menu bar shown
 * with no document and the one shown with a document, and keeps the toolbar, status panes,
 * inspector panel and node palette in step with the active window. The frame is the CommandSink of
 * every menu item, button and shortcut. OnCommand hands each id to a CommandRoute built from the
 * active view, its document's commands, the child frame, this frame and the application, and the
 * same route gives the enabled and checked states for menus as they open and for the toolbar. A
 * timer refreshes the views, runs each document's idle work and updates the panes, and DocTemplate
 * calls OnChildrenChanged whenever frames come and go.
 */
#include "app/qt/main_frame.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <cmath>

#include "app/command_ids.h"
#include "app/qt/child_frame.h"
#include "app/qt/icons.h"
#include "app/qt/node_panel.h"
#include "app/qt/node_palette.h"
#include "app/qt/qt_text.h"
#include "app/qt/vendrelapp_app.h"
#include "app/qt/vendrelapp_view.h"
#include "app/recent_file_list.h"
#include "app/string_table.h"

namespace vendrel {

namespace {

// These mark the actions added on the fly to the recent-file list and the window list, so that
// each opening of a menu can remove the previous set before adding a fresh one.
constexpr const char* kRecentEntryProperty = "vendrelRecentEntry";
constexpr const char* kWindowEntryProperty = "vendrelWindowEntry";

void removeActionsMarked(QMenu& menu, const char* property) {
  for (QAction* action : menu.actions()) {
    if (action->property(property).toBool()) {
      menu.removeAction(action);
      // deleteLater waits for control to return to the event loop before deleting the action.
      action->deleteLater();  // the menu may still be delivering its signals
    }
  }
}

// Menus are recognised by a command they hold; for example, the menu with ID_FILE_MRU_FILE1 is the
// one that gets the recent-file list.
bool containsCommand(const QMenu& menu, int id) {
  const auto actions = menu.actions();
  return std::any_of(actions.begin(), actions.end(), [id](const QAction* a) { return commandIdOf(a) == id; });
}

}  // namespace

CMainFrame::CMainFrame(CVendrelappApp& app) : m_app(app), m_mdiArea(new QMdiArea(this)) {
  setWindowTitle(toQString(loadString(IDR_MAINFRAME)));
  setWindowIcon(applicationIcon());
  setCentralWidget(m_mdiArea);  // owned by the window from here on

  // Both sets of menus are built once and kept for the frame's lifetime; showMenuBar only changes
  // which set the bar shows.
  m_mainMenus = buildMenus(IDR_MAINFRAME, this, *this);
  m_documentMenus = buildMenus(IDR_VENDRELATYPE, this, *this);
  // Starts with the menus for no open document.
  showMenuBar(IDR_MAINFRAME);

  m_wndToolBar = buildToolBar(this, *this);
  addToolBar(Qt::TopToolBarArea, m_wndToolBar);
  for (QAction* action : m_wndToolBar->actions()) {
    // The filter also lands on the speed box, but eventFilter acts only on a QToolButton leaving.
    if (QWidget* button = m_wndToolBar->widgetForAction(action)) button->installEventFilter(this);
  }
  // The frame is both the window that holds the shortcuts and the sink they report to.
  addAccelerators(*this, *this);
  createStatusBar();
  // Hidden until asked for: the window starts as it always has.
  m_nodePanel = new NodePanel(this);  // owned by the window
  addDockWidget(Qt::RightDockWidgetArea, m_nodePanel);
  m_nodePanel->hide();
  // Showing or hiding the panel refills it from the active view.
  connect(m_nodePanel, &QDockWidget::visibilityChanged, this, [this] { updateInspector(); });
  connect(m_nodePanel, &NodePanel::fieldEdited, this, [this](const QString& label, const QString& text) {
    if (CVendrelappView* view = activeView()) view->OnInspectorEdit(label, text);
  });
  m_palette = new NodePalette(this);  // owned by the window
  addDockWidget(Qt::LeftDockWidgetArea, m_palette);
  m_palette->hide();

  // Each registration pairs a command's handler with a function that writes its state; the View
  // items show as checked while their bar is visible.
  commands().on(ID_VIEW_TOOLBAR, [this] { OnBarCheck(*m_wndToolBar); },
                [this](CommandUI& ui) { ui.SetCheck(!m_wndToolBar->isHidden()); });
  commands().on(ID_VIEW_STATUS_BAR, [this] { OnBarCheck(*statusBar()); },
                [this](CommandUI& ui) { ui.SetCheck(!statusBar()->isHidden()); });
  commands().on(ID_VIEW_INSPECTOR, [this] { OnViewInspector(); },
                [this](CommandUI& ui) { ui.SetCheck(!m_nodePanel->isHidden()); });
  commands().on(ID_VIEW_PALETTE, [this] { OnBarCheck(*m_palette); },
                [this](CommandUI& ui) { ui.SetCheck(!m_palette->isHidden()); });
  // The window commands are enabled only while a child frame is active.
  auto whileChildOpen = [this](CommandUI& ui) { ui.Enable(activeChild() != nullptr); };
  commands().on(ID_WINDOW_NEW, [this] { OnWindowNew(); }, whileChildOpen);
  commands().on(ID_WINDOW_CASCADE, [this] { m_mdiArea->cascadeSubWindows(); }, whileChildOpen);
  commands().on(ID_WINDOW_TILE_HORZ, [this] { m_mdiArea->tileSubWindows(); }, whileChildOpen);
  commands().on(ID_WINDOW_ARRANGE, [this] { arrangeIcons(); }, whileChildOpen);

  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { OnChildrenChanged(); });
  connect(&m_timer, &QTimer::timeout, this, &CMainFrame::OnTimer);
  m_timer.start(kRefreshMilliseconds);
  resize(1000, 720);
  UpdateToolBar();
}

CMainFrame::~CMainFrame() {
  // Stopped first, so no timeout reaches a frame that is being destroyed.
  m_timer.stop();
  // The panels are destroyed with the window's QWidget part, after this
  // frame's own; as they hide then they must no longer call into it.
  m_nodePanel->disconnect(this);
  m_palette->disconnect(this);
}

void CMainFrame::createStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("statusbar"));
  // Owned by the status bar once added. The message pane takes what room
  // the others leave and cuts a long note rather than run under them.
  m_messagePane = new ElidedLabel(bar);
  // The message pane goes in first, at index 0, then one plain label for each index up to
  // kAnimationPane; the pane constants index this vector.
  m_panes.push_back(m_messagePane);
  for (int pane = 1; pane <= kAnimationPane; ++pane) m_panes.push_back(new QLabel(bar));
  for (int pane = 0; pane <= kAnimationPane; ++pane) {
    m_panes[static_cast<std::size_t>(pane)]->setObjectName(QStringLiteral("pane%1").arg(pane));
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  // On a screen 1920 pixels wide this gives 480 for the position pane and 360 for the iteration
  // pane; without a primary screen it falls back to 200.
  const int quarter = screen != nullptr ? screen->geometry().width() / 4 : 200;
  m_panes[kPositionPane]->setMinimumWidth(quarter);
  m_panes[kIterationPane]->setMinimumWidth(quarter * 3 / 4);
  // Stretch 1 gives the message pane all the width the permanent panes leave.
  bar->addWidget(m_panes[kMessagePane], 1);
  bar->addPermanentWidget(m_panes[kAnimationPane]);
  bar->addPermanentWidget(m_panes[kPositionPane]);
  bar->addPermanentWidget(m_panes[kIterationPane]);
  m_panes[kAnimationPane]->hide();
  // Starts with the idle message.
  OnMenuHidden();
}

void CMainFrame::showMenuBar(int resourceId) {
  // Returns early when the bar already shows this resource, so repeated calls from
  // OnChildrenChanged do not rebuild it.
  if (m_menuResource == resourceId) return;
  m_menuResource = resourceId;
  // The popups belong to the frame; the bar only shows them.
  menuBar()->clear();
  for (QMenu* menu : resourceId == IDR_MAINFRAME ? m_mainMenus : m_documentMenus) menuBar()->addMenu(menu);
}

CChildFrame* CMainFrame::activeChild() const {
  QMdiSubWindow* current = m_mdiArea->currentSubWindow();
  // qobject_cast gives null for a subwindow that is not a CChildFrame.
  if (current == nullptr) current = m_mdiArea->activeSubWindow();
  return qobject_cast<CChildFrame*>(current);
}

CVendrelappView* CMainFrame::activeView() const {
  const CChildFrame* child = activeChild();
  return child != nullptr ? child->view() : nullptr;
}

std::vector<CChildFrame*> CMainFrame::childFrames() const {
  std::vector<CChildFrame*> frames;
  for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
    // A frame whose view has lost its document is on its way out and is left out, so the menus and
    // window list ignore it.
    if (auto* child = qobject_cast<CChildFrame*>(window); child != nullptr && child->view()->GetDocument()) {
      frames.push_back(child);
    }
  }
  return frames;
}

CommandRoute CMainFrame::route() {
  CChildFrame* child = activeChild();
  CVendrelappView* view = child != nullptr ? child->view() : nullptr;
  // A route built for a closing window would point at a view without a document, so the child and
  // view are dropped and commands go on to the frame and the application.
  if (view != nullptr && view->GetDocument() == nullptr) {
    child = nullptr;  // a window on its way out
    view = nullptr;
  }
  DocumentCommands* doc = view != nullptr ? view->documentCommands() : nullptr;
  return CommandRoute{view, doc, child, this, &m_app};
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
  if (pane == kMessagePane) {
    // Any direct message cancels a note, so dropStaleNote leaves the new text alone.
    m_noteShown = false;
    m_messagePane->setFullText(text);
  } else if (pane > 0 && pane < static_cast<int>(m_panes.size())) {
    m_panes[static_cast<std::size_t>(pane)]->setText(text);
  }
}

QString CMainFrame::paneText(int pane) const {
  if (pane == kMessagePane) return m_messagePane->fullText();
  if (pane < 0 || pane >= static_cast<int>(m_panes.size())) return {};
  return m_panes[static_cast<std::size_t>(pane)]->text();
}

void CMainFrame::ShowNote(const QString& text) {
  SetPaneText(kMessagePane, text);
  m_noteShown = true;
  // Remembers the window that was active when the note appeared; the QPointer turns null if that
  // window closes.
  m_noteWindow = activeChild();
  m_noteHadWindow = !m_noteWindow.isNull();
}

// A note stays while its network's window is active, or, if it was shown with no window, until a
// network becomes active. If note A is shown while document A is active and the user then
// activates document B, the next OnChildrenChanged replaces the note with the idle message.
void CMainFrame::dropStaleNote() {
  if (!m_noteShown) return;
  const CVendrelappView* active = activeView();
  const CVendrelappDoc* now = active != nullptr ? active->GetDocument() : nullptr;
  if (m_noteHadWindow) {
    const CVendrelappDoc* noted = m_noteWindow ? m_noteWindow->view()->GetDocument() : nullptr;
    if (noted != nullptr && noted == now) return;
  } else if (now == nullptr) {
    return;  // a note about no network stays until one is opened or activated
  }
  OnMenuHidden();
}

void CMainFrame::OnChildrenChanged() {
  // Runs first, so a stale note is replaced before the rest of the frame is brought up to date.
  dropStaleNote();
  // Once the last document's frame goes, the bar switches back to the menus without a document.
  showMenuBar(childFrames().empty() ? IDR_MAINFRAME : IDR_VENDRELATYPE);
  updateCaption();
  UpdateToolBar();
  updateAnimationPane();
  updateInspector();
}

bool CMainFrame::IsInspecting(const CVendrelappView& view) const {
  // Only when the panel is visible, the view is active and the view still has a document.
  return !m_nodePanel->isHidden() && activeView() == &view && view.GetDocument() != nullptr;
}

void CMainFrame::ShowInspection(const CVendrelappView& view) {
  if (!IsInspecting(view)) return;
  m_nodePanel->SetEditable(view.CanEditInspected());
  m_nodePanel->ShowReading(view.reading(), view.holdsNode());
}

void CMainFrame::updateInspector() {
  CVendrelappView* view = activeView();
  const CVendrelappDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc == nullptr) {
    m_nodePanel->SetEditable(false);
    m_nodePanel->ShowNetwork({}, {});
    return;
  }
  m_nodePanel->SetEditable(view->CanEditInspected());
  m_nodePanel->ShowNetwork(doc->GetTitle(), doc->Description());
  m_nodePanel->ShowReading(view->reading(), view->holdsNode());
  // The node is read only while this view is being inspected.
  if (IsInspecting(*view)) view->ReadNode();
}

void CMainFrame::updateCaption() {
  QString caption = toQString(loadString(IDR_MAINFRAME));
  const CChildFrame* child = activeChild();
  // For example, the frame's title followed by " - Vendrela1:2" for the second window of the first
  // untitled network.
  if (child != nullptr && child->view()->GetDocument() != nullptr) caption += QStringLiteral(" - ") + child->windowTitle();
  setWindowTitle(caption);
}

void CMainFrame::OnCommand(int id) {
  // A new route is built for every command, so the command always goes to the window active at
  // that moment.
  route().dispatch(id);
  // The command may have closed this very window's last document; the
  // frame itself lives on.
  UpdateToolBar();
  updateAnimationPane();
}

void CMainFrame::OnCommandHovered(int id) {
  SetPaneText(kMessagePane, toQString(commandPrompt(id).message));
}

void CMainFrame::OnMenuHidden() { SetPaneText(kMessagePane, toQString(loadString(IDS_IDLE_MESSAGE))); }

void CMainFrame::OnMenuAboutToShow(QMenu& menu) {
  // The dynamic entries are rebuilt before states are applied, so new recent-file entries get
  // their state in the same pass.
  if (containsCommand(menu, ID_FILE_MRU_FILE1)) refreshRecentFiles(menu);
  if (containsCommand(menu, ID_WINDOW_NEW)) refreshWindowList(menu);
  const CommandRoute now = route();
  for (QAction* action : menu.actions()) {
    const int id = commandIdOf(action);
    // Entries with no command id, such as window-list entries, and greyed placeholders keep the
    // state they were given.
    if (id == 0 || isRecentFilePlaceholder(action)) continue;
    applyCommandState(*action, now.state(id));
  }
}

// Entries are inserted before the placeholder with consecutive ids, so the third entry gets
// ID_FILE_MRU_FILE1 + 2. A menu without a placeholder gets no entries.
void CMainFrame::refreshRecentFiles(QMenu& menu) {
  removeActionsMarked(menu, kRecentEntryProperty);
  QAction* placeholder = nullptr;
  for (QAction* action : menu.actions()) {
    if (isRecentFilePlaceholder(action)) placeholder = action;
  }
  if (placeholder == nullptr) return;
  const auto& entries = m_app.recentFiles().entries();
  // The greyed placeholder stands in for an empty list.
  placeholder->setVisible(entries.empty());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    QAction* entry = newCommandAction(ID_FILE_MRU_FILE1 + static_cast<int>(i),
                                      toQString(recentFileMenuText(i, entries[i])), &menu, *this);
    entry->setProperty(kRecentEntryProperty, true);
    menu.insertAction(placeholder, entry);
  }
}

// Appends a separator and one numbered, checkable entry per live frame, with the active frame
// checked. These entries carry no command property, so state updates skip them.
void CMainFrame::refreshWindowList(QMenu& menu) {
  removeActionsMarked(menu, kWindowEntryProperty);
  const auto frames = childFrames();
  if (frames.empty()) return;
  QAction* separator = menu.addSeparator();
  separator->setProperty(kWindowEntryProperty, true);
  const CChildFrame* active = activeChild();
  int number = 1;
  for (CChildFrame* frame : frames) {
    QString title = frame->windowTitle();
    // Doubled so a title cannot create a mnemonic: "A&B" becomes "&1 A&&B", which the menu shows
    // as "1 A&B".
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* entry = menu.addAction(QStringLiteral("&%1 %2").arg(number++).arg(title));
    entry->setProperty(kWindowEntryProperty, true);
    entry->setCheckable(true);
    entry->setChecked(frame == active);
    QPointer<CChildFrame> target(frame);
    // The guarded pointer keeps an entry for a window closed since the menu was built from
    // activating anything.
    connect(entry, &QAction::triggered, this, [this, target] {
      if (target) m_mdiArea->setActiveSubWindow(target);
    });
  }
}

void CMainFrame::UpdateToolBar() {
  // Buttons without a handler along the route are disabled, as menu items are.
  const CommandRoute now = route();
  for (QAction* action : m_wndToolBar->actions()) {
    if (const int id = commandIdOf(action)) applyCommandState(*action, now.state(id));
  }
  // The speed box has its selection set separately from its enabled state.
  showSpeedChoice(*m_wndToolBar, [&now](int id) { return now.state(id); });
}

void CMainFrame::updateAnimationPane() {
  const CVendrelappView* view = activeView();
  const CVendrelappDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  QLabel& pane = *m_panes[kAnimationPane];
  // The pane is hidden and emptied when no active document is animating.
  if (doc == nullptr || !doc->IsAnimating()) {
    pane.hide();
    pane.clear();
    return;
  }
  const QString path = toQString(doc->AnimationPath());
  // Only the file name goes into the pane; the full path becomes its tooltip.
  const QString name = path.isEmpty() ? tr("an animation file") : QFileInfo(path).fileName();
  pane.setText(tr("Animation: %1, a frame every %2 iterations").arg(name).arg(doc->FrameInterval()));
  pane.setToolTip(path);
  pane.show();
}

void CMainFrame::OnTimer() {
  // Only frames whose view still has a document are refreshed.
  for (CChildFrame* frame : childFrames()) frame->view()->OnUpdate();
  // Copied: a command may close a document.
  std::vector<DocumentCommands*> commands;
  for (const auto& document : m_app.docTemplate().documents()) commands.push_back(document->commands.get());
  for (DocumentCommands* c : commands) c->OnIdle();
  // The node shown follows the running network.
  if (CVendrelappView* view = activeView(); view != nullptr && IsInspecting(*view)) view->ReadNode();
  // The timer refreshes the toolbar on every tick as well as after each command, so its states
  // follow the documents' threads.
  UpdateToolBar();
  updateIterationPane();
  updateAnimationPane();
}

void CMainFrame::updateIterationPane() {
  CVendrelappView* view = activeView();
  CVendrelappDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  DocTemplate::OpenDocument* document = doc != nullptr ? m_app.docTemplate().find(*doc) : nullptr;
  if (document == nullptr) {
    SetPaneText(kIterationPane, QString());
    return;
  }
  // Published by the simulation thread: read without holding it up.
  const std::uint32_t count = doc->IterationCount();
  // The rate is sampled from the count on each tick, and its per-second value is rounded to a
  // whole number for the pane.
  document->rate.sample(count, IterationRate::Clock::now());
  SetPaneText(kIterationPane, QStringLiteral("Iteration %1, %2 per second")
                                  .arg(count)
                                  .arg(static_cast<qlonglong>(std::llround(document->rate.perSecond()))));
}

void CMainFrame::OnWindowNew() {
  CVendrelappView* view = activeView();
  CVendrelappDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  // A new window is made only when the active view has a document that the template knows.
  if (DocTemplate::OpenDocument* document = doc != nullptr ? m_app.docTemplate().find(*doc) : nullptr) {
    m_app.docTemplate().CreateNewFrame(*document);
  }
}

// Toggles visibility, whatever kind of bar it is given.
void CMainFrame::OnBarCheck(QWidget& bar) { bar.setVisible(bar.isHidden()); }

void CMainFrame::OnViewInspector() {
  const bool first = !m_inspectorShown;
  OnBarCheck(*m_nodePanel);
  m_inspectorShown = true;
  // The windows keep most of the room; the user may widen the panel.
  if (first) resizeDocks({m_nodePanel}, {m_nodePanel->sizeHint().width()}, Qt::Horizontal);
}

void CMainFrame::arrangeIcons() {
  // Minimised windows in a row along the bottom of the area.
  int x = 0;
  for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    window->move(x, m_mdiArea->viewport()->height() - size.height());
    x += size.width();
  }
}

bool CMainFrame::event(QEvent* e) {
  // Prompts go to the message pane, which the shell fills itself; the
  // status bar's own message would cover the panes.
  if (e->type() == QEvent::StatusTip) return true;
  return QMainWindow::event(e);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* e) {
  // Leaving a tool button puts the idle message back, as hiding a menu does.
  if (e->type() == QEvent::Leave && qobject_cast<QToolButton*>(watched) != nullptr) OnMenuHidden();
  return QMainWindow::eventFilter(watched, e);
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  // Each modified network asks first; Cancel at any of them keeps every
  // window open. Every document stops its thread as it closes.
  if (!m_app.docTemplate().SaveAllModified()) {
    e->ignore();
    return;
  }
  // Every modified document has been answered by now, so this closes without asking again.
  m_app.docTemplate().CloseAllDocuments();
  QMainWindow::closeEvent(e);
}

}  // namespace vendrel
