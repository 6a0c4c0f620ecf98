#pragma once
// The program's pictures, drawn in code: the toolbar buttons and the
// application icon.

#include <QIcon>
#include <QImage>

namespace vendrel {

// The toolbar picture of a command; a null icon for commands without one.
QIcon toolbarIcon(int commandId);

// A node with its port dots, on a transparent background.
QImage applicationIconImage(int size);
QIcon applicationIcon();

}  // namespace vendrel
