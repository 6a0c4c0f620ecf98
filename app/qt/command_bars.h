#pragma once
// Menus, the toolbar and the accelerators, built from the resource tables.
// Every item stands for a command id and reports to a CommandSink: chosen,
// under the pointer, or (for a popup) about to open.

#include <QAction>
#include <QToolBar>
#include <functional>
#include <vector>

#include "app/command_ui.h"

class QMenu;
class QWidget;

namespace vendrel {

class CommandSink {
 public:
  virtual ~CommandSink() = default;
  virtual void OnCommand(int id) = 0;
  virtual void OnCommandHovered(int id) = 0;
  virtual void OnMenuAboutToShow(QMenu& menu) = 0;
  virtual void OnMenuHidden() = 0;
};

// An action that stands for command `id`, parented to `parent`.
QAction* newCommandAction(int id, const QString& text, QObject* parent, CommandSink& sink);
// The command id an action stands for; 0 for other actions.
int commandIdOf(const QAction* action);
// Copies an update handler's verdict onto the action.
void applyCommandState(QAction& action, const CommandUI& ui);

// The popups of menu bar resource `resourceId`, owned by `parent`.
std::vector<QMenu*> buildMenus(int resourceId, QWidget* parent, CommandSink& sink);
// The toolbar: a button with its picture and tooltip for every command, and
// the box that chooses the speed limit.
QToolBar* buildToolBar(QWidget* parent, CommandSink& sink);
// Shows in the toolbar's speed box the choice whose command is checked.
void showSpeedChoice(QToolBar& bar, const std::function<CommandUI(int)>& state);
// Adds an action for each accelerator to `window`.
void addAccelerators(QWidget& window, CommandSink& sink);

// Marks the "Recent File" placeholder among a menu's actions.
bool isRecentFilePlaceholder(const QAction* action);

}  // namespace vendrel
