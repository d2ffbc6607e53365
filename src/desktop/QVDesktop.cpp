// The desktop program: QVDesktop [database file]. It opens the option files,
// installs the cemetery exception handler, shows the main window and starts
// the log-in. A database file given on the command line is opened when the
// log-in names no registered database.
#include <QApplication>
#include <QTimer>
#include <filesystem>

#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinOptions.h"
#include "desktop/CEMExceptionHandler.h"
#include "desktop/QuitSignalNotifier.h"
#include "desktop/ZINMainFrm.h"

namespace {

using namespace zin;

// Every exception that leaves an event handler ends at the exception handler.
class TZinApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      HandleApplicationException(e);
    } catch (...) {
      HandleApplicationException(rtl::Exception("An unknown error occurred."));
    }
    return false;
  }
};

// The cemetery program's main window: its schema script (cem.sql, which the
// build places beside the program) is used when it ships beside the program;
// a database made by scripts/make-database records that it is already at the
// script's revision.
class TQVDesktopMainForm : public TZINMainForm {
 public:
  TQVDesktopMainForm() { AppSchemaID = "cem"; }

 protected:
  void OpenDatabase(bool use_schema_manager) override {
    const std::filesystem::path folder =
        std::filesystem::path(PlatformEnvironment::ProgramPath()).parent_path();
    const bool scripts = std::filesystem::exists(folder / (AppSchemaID + ".sql")) ||
                         (AppIniOpen() && AppIni().SectionExists(AppSchemaID + " Schema Manager"));
    TZINMainForm::OpenDatabase(use_schema_manager && scripts);
  }
};

}  // namespace

int main(int argc, char** argv) {
  TZinApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QApplication::setApplicationName("QVDesktop");
  QApplication::setApplicationDisplayName("Cemetery Records");
  SetStartupErrorReporter([](const std::string& message) {
    ShowMessageDialog("Error: " + message, TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  });
  InitializeOptionFiles();
  TCEMExceptionHandler handler;
  SetApplicationExceptionHandler(&handler);
  int result = 0;
  {
    TQVDesktopMainForm form;
    if (argc > 1) form.SetStartupDatabase(std::filesystem::absolute(argv[1]).string());
    // Termination and interrupt end the program as File > Exit does, rather
    // than leaving it to the database client library, which would only shut
    // the connection down under the open window.
    QuitSignalNotifier quit_signals([&form](int) { form.ExitOnSignal(); });
    form.show();
    QTimer::singleShot(0, &form, [&form] { form.FileOpenAction->trigger(); });
    result = app.exec();
  }
  SetApplicationExceptionHandler(nullptr);
  FinalizeOptionFiles();
  return result;
}
