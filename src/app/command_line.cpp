/*
 * Answers the command line before any application object or display exists: --version and --help
 * print to standard output and give 0, a wrong argument prints to standard error and gives 2, and
 * anything else lets the program start. Qt's own options are declared as hidden options, so the
 * parser accepts them instead of calling them unknown. They stay in argv for QApplication to take.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace versetta {
namespace {

constexpr const char* kProgramName = "versetta";

// Qt's own options, which QApplication takes off the command line itself.
constexpr const char* kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme",
    "plugin",      "qmljsdebugger",      "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",
    "display",     "geometry",           "name",
    "style",       "stylesheet"};
constexpr const char* kQtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  // Qt's options are single-dash words (-platform xcb), so ours are read that way too.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral("Learn texts by heart."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  // Declared with a value name, so "-style fusion" takes "fusion" as its value instead of leaving
  // it as a positional argument, which would be refused below.
  for (const char* name : kQtOptionsWithValue) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtSwitches) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

  // parse rather than process: process would print and exit by itself, but here the result picks
  // the message and the status.
  const bool parsed = parser.parse(arguments);
  if (parsed && parser.isSet(version)) {
    Print(stdout, QStringLiteral("%1 %2\n").arg(kProgramName, VERSETTA_VERSION));
    return 0;
  }
  if (parsed && (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))) {
    // No application object exists yet, so the parser cannot name the program.
    Print(stdout,
          parser.helpText().replace(QStringLiteral("<executable_name>"), kProgramName) +
              QStringLiteral("\nThe standard options of Qt programs (-platform, -style, ...) "
                             "are accepted too.\n"
                             "\nYour texts, settings and check results are kept in the data "
                             "folder:\n$XDG_DATA_HOME/Versetta when XDG_DATA_HOME is set, "
                             "otherwise\n~/.local/share/Versetta.\n"));
    return 0;
  }
  // Empty when parsing succeeded. The program takes no positional arguments, so the first one
  // becomes the error: "versetta notes.txt" prints "versetta: Unexpected argument 'notes.txt'."
  // and returns 2.
  QString error = parser.errorText();
  if (parsed && !parser.positionalArguments().isEmpty()) {
    error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
  }
  if (!error.isEmpty()) {
    Print(stderr, QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(kProgramName, error));
    return 2;
  }
  // Nothing was answered, so the program goes on to start.
  return std::nullopt;
}

}  // namespace versetta
