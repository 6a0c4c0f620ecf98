/*
 * Builds the Qt menus, the toolbar and the keyboard shortcut actions from the program's resource
 * tables, and connects every action it makes to a CommandSink. Each action carries its command id
 * in a dynamic property, which commandIdOf reads back, so a caller can ask for each id's state and
 * copy it on with applyCommandState. Popups tell the sink when they are about to open and when
 * they hide; command actions tell it when they are triggered or hovered. The speed limit is a
 * combo box on the toolbar rather than a button, and showSpeedChoice keeps its selection in step
 * with whichever speed command is checked.
 */
#include "app/qt/command_bars.h"

#include <QComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidget>
#include <span>

#include "app/menu_resources.h"
#include "app/qt/icons.h"
#include "app/qt/qt_text.h"
#include "app/speed_limit.h"
#include "app/string_table.h"

namespace vendrel {

namespace {

// The property that holds the command id on each action made here; commandIdOf reads it, and an
// action without it counts as id 0.
constexpr const char* kCommandProperty = "vendrelCommand";
// Set on items the table marks greyed; isRecentFilePlaceholder reads it back.
constexpr const char* kPlaceholderProperty = "vendrelRecentPlaceholder";

// Both lambdas capture the sink by reference, so the sink must outlive every menu made here; the
// menu is the context object of its connections, so they end when the menu is destroyed.
QMenu* newPopup(const QString& title, QWidget* parent, CommandSink& sink) {
  auto* menu = new QMenu(title, parent);  // owned by its parent
  QObject::connect(menu, &QMenu::aboutToShow, menu, [&sink, menu] { sink.OnMenuAboutToShow(*menu); });
  QObject::connect(menu, &QMenu::aboutToHide, menu, [&sink] { sink.OnMenuHidden(); });
  return menu;
}

// A separator id adds a separator, an item with a submenu adds a nested popup filled by recursion,
// and any other item adds a command action; the nesting is as deep as the table's.
void addItems(QMenu& menu, std::span<const MenuItem> items, CommandSink& sink) {
  for (const MenuItem& item : items) {
    if (item.id == ID_SEPARATOR) {
      menu.addSeparator();
      continue;
    }
    if (!item.submenu.empty()) {
      QMenu* sub = newPopup(toQString(item.text), &menu, sink);
      addItems(*sub, item.submenu, sink);
      // The submenu's own action carries the item's id so that hovering it shows a prompt and a
      // state update can reach it; it has no triggered connection, because choosing it only opens
      // the submenu.
      QAction* action = menu.addMenu(sub);
      action->setProperty(kCommandProperty, item.id);
      QObject::connect(action, &QAction::hovered, action, [&sink, id = item.id] { sink.OnCommandHovered(id); });
      continue;
    }
    QAction* action = newCommandAction(item.id, toQString(item.text), &menu, sink);
    // A greyed item starts disabled and is marked, so code that updates menu states can tell it
    // apart from ordinary commands.
    if (item.greyed) {
      action->setEnabled(false);
      action->setProperty(kPlaceholderProperty, true);
    }
    menu.addAction(action);
  }
}

// The speed limits, as the Speed submenu offers them.
void addSpeedBox(QToolBar& bar, CommandSink& sink) {
  auto* box = new QComboBox(&bar);  // owned by the bar
  box->setObjectName(QStringLiteral("speed"));
  box->setFocusPolicy(Qt::NoFocus);  // the keys stay with the windows
  // Box index i stands for position i of SpeedLimit::kChoices, and speedCommand turns that index
  // into a command id both here and in showSpeedChoice; the two lists must keep the same order.
  for (const std::int32_t limit : SpeedLimit::kChoices) box->addItem(toQString(speedLimitText(limit)));
  const QString tip = toQString(commandPrompt(ID_RUN_SPEED).tooltip);
  box->setToolTip(tip);
  // The widget's action carries ID_RUN_SPEED, so the toolbar's state update enables or disables
  // the whole box with that command.
  QAction* action = bar.addWidget(box);
  action->setToolTip(tip);
  action->setProperty(kCommandProperty, ID_RUN_SPEED);
  // activated is emitted only when the user picks an entry, not by setCurrentIndex, so showing the
  // current limit never sends a command.
  QObject::connect(box, &QComboBox::activated, box, [&sink](int index) {
    sink.OnCommand(speedCommand(static_cast<std::size_t>(index)));
  });
}

}  // namespace

// Finds the box by the object name that addSpeedBox gave it and does nothing if the toolbar has
// none. Each index whose speed command is checked is selected in turn, so if several are checked
// the last one wins; if none is, the box keeps what it showed.
void showSpeedChoice(QToolBar& bar, const std::function<CommandUI(int)>& state) {
  auto* box = bar.findChild<QComboBox*>(QStringLiteral("speed"));
  if (box == nullptr) return;
  for (std::size_t i = 0; i < SpeedLimit::kChoices.size(); ++i) {
    if (!state(speedCommand(i)).checked) continue;
    // Blocks the box's signals only for this one change, so any listener to index changes does not
    // take it for the user's choice.
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(static_cast<int>(i));
  }
}

// Both connections capture the sink by reference, so the sink must outlive the action. Triggering
// sends the id to OnCommand, and hovering sends it to OnCommandHovered.
QAction* newCommandAction(int id, const QString& text, QObject* parent, CommandSink& sink) {
  auto* action = new QAction(text, parent);  // owned by its parent
  action->setProperty(kCommandProperty, id);
  QObject::connect(action, &QAction::triggered, action, [&sink, id] { sink.OnCommand(id); });
  QObject::connect(action, &QAction::hovered, action, [&sink, id] { sink.OnCommandHovered(id); });
  return action;
}

// Returns 0 for null and for any action made without the property, such as a plain separator.
int commandIdOf(const QAction* action) {
  if (action == nullptr) return 0;
  const QVariant id = action->property(kCommandProperty);
  return id.isValid() ? id.toInt() : 0;
}

// The checked state is written only when the action is checkable; otherwise the old checked flag
// is left as it was.
void applyCommandState(QAction& action, const CommandUI& ui) {
  action.setEnabled(ui.enabled);
  action.setCheckable(ui.checkable);
  if (ui.checkable) action.setChecked(ui.checked);
}

bool isRecentFilePlaceholder(const QAction* action) {
  return action != nullptr && action->property(kPlaceholderProperty).toBool();
}

// Makes one QMenu for each popup of the resource, in table order. Each menu is parented to
// `parent`, which deletes it; the vector only lends the pointers out.
std::vector<QMenu*> buildMenus(int resourceId, QWidget* parent, CommandSink& sink) {
  std::vector<QMenu*> menus;
  for (const MenuPopup& popup : menuBar(resourceId)) {
    QMenu* menu = newPopup(toQString(popup.text), parent, sink);
    addItems(*menu, popup.items, sink);
    menus.push_back(menu);
  }
  return menus;
}

QToolBar* buildToolBar(QWidget* parent, CommandSink& sink) {
  auto* bar = new QToolBar(parent);  // owned by its parent
  bar->setObjectName(QStringLiteral("toolbar"));
  // The same 16 x 15 grid that toolbarIcon's pictures are designed on.
  bar->setIconSize(QSize(16, 15));
  for (int id : toolbarButtons()) {
    if (id == ID_SEPARATOR) {
      bar->addSeparator();
      continue;
    }
    // The speed command gets the combo box in place of a button, at the same position in the
    // table.
    if (id == ID_RUN_SPEED) {
      addSpeedBox(*bar, sink);
      continue;
    }
    // No text: a button's tooltip would otherwise fall back to it, and the
    // program's own commands have no tooltip.
    QAction* action = newCommandAction(id, QString(), bar, sink);
    action->setIcon(toolbarIcon(id));
    action->setToolTip(toQString(commandPrompt(id).tooltip));
    bar->addAction(action);
  }
  return bar;
}

// Each shortcut becomes a textless action added to the window; WindowShortcut makes it fire while
// any widget of that window has focus. PortableText reads key text in the platform-neutral form,
// such as "Ctrl+O".
void addAccelerators(QWidget& window, CommandSink& sink) {
  for (const Accelerator& accelerator : acceleratorTable()) {
    QAction* action = newCommandAction(accelerator.id, QString(), &window, sink);
    action->setShortcut(QKeySequence(toQString(accelerator.keys), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
  }
}

}  // namespace vendrel
