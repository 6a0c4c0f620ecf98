#include "app/qt/command_bars.h"

#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "app/menu_resources.h"
#include "app/qt/icons.h"
#include "app/qt/qt_text.h"
#include "app/string_table.h"

namespace vendrel {

namespace {

constexpr const char* kCommandProperty = "vendrelCommand";
constexpr const char* kPlaceholderProperty = "vendrelRecentPlaceholder";

void addItems(QMenu& menu, const MenuPopup& popup, CommandSink& sink) {
  for (const MenuItem& item : popup.items) {
    if (item.id == ID_SEPARATOR) {
      menu.addSeparator();
      continue;
    }
    QAction* action = newCommandAction(item.id, toQString(item.text), &menu, sink);
    if (item.greyed) {
      action->setEnabled(false);
      action->setProperty(kPlaceholderProperty, true);
    }
    menu.addAction(action);
  }
}

}  // namespace

QAction* newCommandAction(int id, const QString& text, QObject* parent, CommandSink& sink) {
  auto* action = new QAction(text, parent);  // owned by its parent
  action->setProperty(kCommandProperty, id);
  QObject::connect(action, &QAction::triggered, action, [&sink, id] { sink.OnCommand(id); });
  QObject::connect(action, &QAction::hovered, action, [&sink, id] { sink.OnCommandHovered(id); });
  return action;
}

int commandIdOf(const QAction* action) {
  if (action == nullptr) return 0;
  const QVariant id = action->property(kCommandProperty);
  return id.isValid() ? id.toInt() : 0;
}

void applyCommandState(QAction& action, const CommandUI& ui) {
  action.setEnabled(ui.enabled);
  action.setCheckable(ui.checkable);
  if (ui.checkable) action.setChecked(ui.checked);
}

bool isRecentFilePlaceholder(const QAction* action) {
  return action != nullptr && action->property(kPlaceholderProperty).toBool();
}

std::vector<QMenu*> buildMenus(int resourceId, QWidget* parent, CommandSink& sink) {
  std::vector<QMenu*> menus;
  for (const MenuPopup& popup : menuBar(resourceId)) {
    auto* menu = new QMenu(toQString(popup.text), parent);  // owned by its parent
    addItems(*menu, popup, sink);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&sink, menu] { sink.OnMenuAboutToShow(*menu); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [&sink] { sink.OnMenuHidden(); });
    menus.push_back(menu);
  }
  return menus;
}

QToolBar* buildToolBar(QWidget* parent, CommandSink& sink) {
  auto* bar = new QToolBar(parent);  // owned by its parent
  bar->setObjectName(QStringLiteral("toolbar"));
  bar->setIconSize(QSize(16, 15));
  for (int id : toolbarButtons()) {
    if (id == ID_SEPARATOR) {
      bar->addSeparator();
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

void addAccelerators(QWidget& window, CommandSink& sink) {
  for (const Accelerator& accelerator : acceleratorTable()) {
    QAction* action = newCommandAction(accelerator.id, QString(), &window, sink);
    action->setShortcut(QKeySequence(toQString(accelerator.keys), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
  }
}

}  // namespace vendrel
