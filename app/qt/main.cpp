// vendrelapp [--screenshot OUT.png] [FILE...]: the desktop program.

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <cstdio>

#include "app/qt/icons.h"
#include "app/qt/main_frame.h"
#include "app/qt/screenshot.h"
#include "app/qt/shell_dialogs.h"
#include "app/qt/vendrelapp_app.h"

int main(int argc, char** argv) {
  using vendrel::CVendrelappApp;
  // The QApplication must exist before the other Qt calls below.
  QApplication qapp(argc, argv);
  // Set before QSettings is built below, because a default-constructed QSettings takes its storage
  // location from these names.
  QApplication::setOrganizationName(QString::fromLatin1(CVendrelappApp::kOrganisation));
  QApplication::setApplicationName(QString::fromLatin1(CVendrelappApp::kApplication));
  QApplication::setApplicationVersion(QStringLiteral("1.0"));
  QApplication::setWindowIcon(vendrel::applicationIcon());

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Runs and shows networks of Vendrel nodes."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Run the files' networks for a moment, write a picture of the window to <png> and quit."),
      QStringLiteral("png"));
  parser.addOption(screenshot);
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Input (.inp) or dump (.dmp) files to open."),
                               QStringLiteral("[file...]"));
  // parse, unlike process, leaves error handling to this code: the message goes to stderr and the
  // exit code is 2.
  if (!parser.parse(QApplication::arguments())) {
    std::fprintf(stderr, "vendrelapp: %s\n", qPrintable(parser.errorText()));
    return 2;
  }
  // showHelp and showVersion print and end the process, so neither returns here.
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();

  vendrel::QtShellDialogs dialogs;
  QSettings settings;
  CVendrelappApp app(dialogs, settings);
  // The positional arguments are the files to open; a failure exits with code 1 and the reason.
  if (!app.InitInstance(parser.positionalArguments())) {
    std::fprintf(stderr, "vendrelapp: %s\n", app.startProblem().c_str());
    return 1;
  }
  // The screenshot path returns takeScreenshot's result as the exit code, without main entering
  // the event loop.
  if (parser.isSet(screenshot)) return vendrel::takeScreenshot(app, parser.value(screenshot).toStdString());
  return QApplication::exec();
}
