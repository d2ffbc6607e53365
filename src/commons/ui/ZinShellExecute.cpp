/*
 * Opens files and folders through xdg-open and runs programs to their end, raising rtl::Exception
 * with a readable text on failure. Opening goes through Launch, which prefers an installed
 * launcher and otherwise starts a detached process. RunAndWait uses a QProcess of its own and a
 * local event loop, so an installed launcher does not affect it.
 */
#include "commons/ui/ZinShellExecute.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <utility>

#include "rtl/Exceptions.h"

namespace zin {

namespace {

// Answers only whether the program started; how it ends later is not reported back.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& argument : arguments) args << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(program), args);
}

// The launcher lives in a function-local static, so it exists from the first call on. It starts
// out empty, which Launch takes as the sign to use StartDetached.
ShellLauncher& Launcher() {
  static ShellLauncher launcher;
  return launcher;
}

bool Launch(const std::string& program, const std::vector<std::string>& arguments) {
  const ShellLauncher& launcher = Launcher();
  return launcher ? launcher(program, arguments) : StartDetached(program, arguments);
}

// Opens the file with its handler; the failures as the person reads them.
void OpenWithHandler(const std::string& file_name) {
  // The checks run from the most basic to the most specific so that the message names the real
  // cause. For "/a/b/c.txt" a missing "/a/b" gives the path error, and a missing file in an
  // existing "/a/b" gives the file error.
  const QFileInfo file(QString::fromStdString(file_name));
  const std::string suffix = "  File: " + file_name;
  if (!file.exists()) {
    if (!file.dir().exists()) {
      throw rtl::Exception("The file could not be found. Path not found error from windows." +
                           suffix);
    }
    throw rtl::Exception("The file could not be found. File not found error from windows." +
                         suffix);
  }
  if (!file.isReadable()) {
    throw rtl::Exception(
        "The file could not be opened. There was a sharing or network-protection error." + suffix);
  }
  // An absolute name: a file called "-x" is never read as an option.
  if (!Launch("xdg-open", {file.absoluteFilePath().toStdString()})) {
    throw rtl::Exception("There is not an editor or viewer for this file type." + suffix);
  }
}

}  // namespace

ShellLauncher SetShellLauncher(ShellLauncher launcher) {
  return std::exchange(Launcher(), std::move(launcher));
}

void TZinShellExecute::Open(const std::string& file_name) { OpenWithHandler(file_name); }

void TZinShellExecute::Edit(const std::string& file_name) { OpenWithHandler(file_name); }

void TZinShellExecute::ShowInFolder(const std::string& file_name) {
  const QFileInfo file(QString::fromStdString(file_name));
  if (!file.exists()) throw rtl::Exception("File '" + file_name + "' was not found.");
  // Passes the folder without the file name: "/a/b/c.txt" opens "/a/b". The file was checked first
  // because the folder could open without it and hide that it is missing.
  if (!Launch("xdg-open", {file.absolutePath().toStdString()})) {
    throw rtl::Exception("There is not an editor or viewer for this file type.  File: " +
                         file.absolutePath().toStdString());
  }
}

// The window state is accepted but has no effect, as its parameter is unnamed.
int TZinShellExecute::RunAndWait(const std::string& file_name,
                                 const std::vector<std::string>& arguments,
                                 const std::string& starting_dir, TZinShellExecuteShowWindow) {
  const QFileInfo program(QString::fromStdString(file_name));
  if (!starting_dir.empty() && !QFileInfo(QString::fromStdString(starting_dir)).isDir()) {
    throw rtl::Exception("specified path was not found: " + starting_dir);
  }
  // Only a name with a slash is checked as a path. A bare name such as "ls" is looked up through
  // PATH when the process starts, so its absence here proves nothing.
  if (file_name.find('/') != std::string::npos && !program.exists()) {
    throw rtl::Exception("file not found: " + file_name);
  }
  // Lives on the stack: if the application closes first, the wait ends and the destructor kills a
  // program that is still running.
  QProcess process;
  QStringList args;
  for (const std::string& argument : arguments) args << QString::fromStdString(argument);
  if (!starting_dir.empty()) process.setWorkingDirectory(QString::fromStdString(starting_dir));
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop,
                   &QEventLoop::quit);
  process.start(QString::fromStdString(file_name), args);
  if (!process.waitForStarted(-1)) {
    // FailedToStart covers both a missing program and one that may not be executed. If the file
    // exists, for instance without execute permission, the cause is reported as denied access.
    if (process.error() == QProcess::FailedToStart && program.exists()) {
      throw rtl::Exception("Access Denied Error.");
    }
    throw rtl::Exception("file not found: " + file_name);
  }
  // A short program may already have finished inside waitForStarted. Its quit would then have come
  // before exec and been lost, and the loop would wait on, so the state is tested first.
  if (process.state() != QProcess::NotRunning) loop.exec();
  return process.exitCode();
}

}  // namespace zin
