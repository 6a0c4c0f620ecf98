// vendrelapp_icons DIR: writes the application icon in the sizes a desktop
// looks for, as DIR/hicolor/NxN/apps/vendrelapp.png.

#include <QDir>
#include <QImage>
#include <cstdio>

#include "app/qt/icons.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vendrelapp_icons DIR\n");
    return 2;
  }
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
    const QString file = folder + QStringLiteral("/vendrelapp.png");
    if (!QDir().mkpath(folder) || !vendrel::applicationIconImage(size).save(file, "PNG")) {
      std::fprintf(stderr, "vendrelapp_icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
