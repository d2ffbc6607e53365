/*
 * Drives the desktop program's real main window inside a gtest process, sending it mouse and key
 * events as a person would. Each test gets a private folder tree with its own databases, built in
 * SetUp and released last in TearDown. Message, input and file dialogs are answered from queued
 * rules, while modal windows are met by a polling timer. Answers and handlers are registered
 * before the step that needs them, because that step may not return until its window closes.
 * Failed lookups and waits throw with what was on screen, and TearDown reports unanswered messages
 * and unhandled windows as failures.
 */
#include "workflow/WorkflowSession.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/metadata/KMDDao.h"
#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/PlatformSandbox.h"
#include "desktop/QVDesktopStartup.h"
#include "desktop/QVMainFrm.h"
#include "rtl/SysUtils.h"
#include "support/DemoDatabase.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"

namespace workflow {

namespace fs = std::filesystem;

namespace {

// A modal window nobody handles is closed after this long, and the test fails.
constexpr auto kUnhandledModalGrace = 5s;

// The process's own engine root: its own lock folder and copy of the security
// database (scripts/make-firebird-root), set before the first attachment.
// The administrator's log-in lists the server's users, which opens the
// security database; embedded engines of two processes cannot share it, so
// without a root of its own every workflow suite would wait for the others.
// The engine uses the root until the process has ended, so a root is removed
// by a later process, once the one whose id it carries is gone.
class PrivateEngineRoot : public ::testing::Environment {
 public:
  // The old variable values are recorded before the script runs. If the script fails, ASSERT_EQ
  // leaves with the environment untouched, and TearDown still has the right values to put back.
  void SetUp() override {
    RemoveRootsOfEndedProcesses();
    // nullopt marks a variable that was not set at all, as distinct from one set to an empty text:
    // TearDown unsets the first and restores the second.
    for (const char* name : kVariables) {
      const char* value = getenv(name);
      previous_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    // Process 4711 gets the folder "zin-workflow-engine-4711" under the temporary folder.
    // RemoveRootsOfEndedProcesses reads the number back out of that name, so both must agree on
    // its form.
    const std::string root =
        (fs::temp_directory_path() / (kPrefix + std::to_string(getpid()))).string();
    const testsupport::ProcessResult made =
        testsupport::RunProcess({ZIN_TEST_MAKE_FIREBIRD_ROOT, root});
    ASSERT_EQ(made.exit_code, 0) << made.output;
    setenv("FIREBIRD", root.c_str(), 1);
    setenv("FIREBIRD_LOCK", (root + "/lock").c_str(), 1);
  }
  void TearDown() override {
    // Runs over previous_, not kVariables, so that nothing is changed when SetUp never came to
    // record the values.
    for (std::size_t i = 0; i < previous_.size(); ++i) {
      if (previous_[i])
        setenv(kVariables[i], previous_[i]->c_str(), 1);
      else
        unsetenv(kVariables[i]);
    }
  }

 private:
  static constexpr const char* kVariables[] = {"FIREBIRD", "FIREBIRD_LOCK"};
  static inline const std::string kPrefix = "zin-workflow-engine-";

  // Errors go into an error_code where one is passed, so an unreadable temporary folder or a root
  // that cannot be deleted does not stop the tests; such a root is tried again by a later process.
  static void RemoveRootsOfEndedProcesses() {
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::temp_directory_path(), error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(kPrefix, 0) != 0) continue;
      // "zin-workflow-engine-4711" gives 4711. A name with no number after the prefix gives 0,
      // which the test for pid > 0 keeps from kill, where 0 would mean the caller's process group.
      const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + kPrefix.size()));
      // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH proves that
      // it has ended: with EPERM it runs under another user, and its root must stay.
      if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), error);
    }
  }

  // Entry i belongs to kVariables[i].
  std::vector<std::optional<std::string>> previous_;
};

// Registered while static objects are initialised, so that it is in place before the tests run.
// gtest takes ownership of the object and deletes it; nothing here may do so.
[[maybe_unused]] ::testing::Environment* const kEngineRoot =
    ::testing::AddGlobalTestEnvironment(new PrivateEngineRoot);

// Builds one line for a failure report: class, object name, title, then the text of each visible
// label or text editor that is not blank, for example: QDialog 'dlg' "Save" | Disk full.
std::string Describe(const QWidget& window) {
  std::string text = std::string(window.metaObject()->className()) + " '" +
                     window.objectName().toStdString() + "' \"" +
                     window.windowTitle().toStdString() + "\"";
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    if (!child->isVisible()) continue;
    QString shown;
    if (const auto* label = qobject_cast<const QLabel*>(child)) shown = label->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(child))
      shown = plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(child)) shown = rich->toPlainText();
    if (!shown.trimmed().isEmpty()) text += " | " + shown.trimmed().toStdString();
  }
  return text;
}

// Whether `class_name` ("zin::TZinIbxConnectForm") is the class `name`, with
// or without its namespace.
bool ClassIs(const std::string& class_name, const std::string& name) {
  if (class_name == name) return true;
  // The "::" belongs to the suffix, so that "TZinIbxConnectForm" matches "zin::TZinIbxConnectForm"
  // but not a class such as "MyTZinIbxConnectForm", which merely ends in the same letters.
  const std::string suffix = "::" + name;
  return class_name.size() > suffix.size() &&
         class_name.compare(class_name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The object names from the window down to `widget` ("a/b/c"), for telling
// apart widgets of one name.
std::string NamePath(const QWidget& widget) {
  std::string path;
  // Climbs from the widget to its parents and puts each name in front. A widget without a name
  // shows its class: "edt" in an unnamed QWidget in "frm" gives "frm/<QWidget>/edt".
  for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget()) {
    const std::string name = at->objectName().isEmpty()
                                 ? std::string("<") + at->metaObject()->className() + ">"
                                 : at->objectName().toStdString();
    path = path.empty() ? name : name + "/" + path;
  }
  return path;
}

// Picks the request's default button, or else the first of its buttons, and translates it to a
// modal result through the button table. With no buttons, or with one the table lacks, the result
// is mrOk.
int DefaultResult(const zin::MessageDialogRequest& request) {
  std::optional<zin::TMsgDlgBtn> button = request.default_button;
  if (!button && !request.buttons.empty()) button = *request.buttons.begin();
  if (button)
    for (const zin::DialogButtonInfo& info : zin::DialogButtonTable())
      if (info.button == *button) return info.modal_result;
  return zin::mrOk;
}

}  // namespace

// The platform folders, the program's files and the demo's copy of one test,
// and the process-wide switches the program sets for itself, put back.
class Sandbox {
 public:
  // The overrides are in force before the body runs. The folders come first in the body, since the
  // links go into "bin".
  Sandbox() : overrides_(MakeOverrides()) {
    for (const char* name : {"bin", "common", "config", "machine", "documents", "state", "tmp"})
      fs::create_directories(Path(name));
    // The files QVDesktop finds beside itself.
    for (const char* name : {"cem.sql", "App.ism", "REPORTS"})
      fs::create_symlink(fs::path(ZIN_TEST_DESKTOP_DIR) / name, Path("bin") / name);
    database_ = testsupport::CopyDemoDatabase(Path("office"));
    PlaceMetadataDatabase();
  }
  ~Sandbox() { zin::SetGridDeleteConfirmation(delete_confirmation_); }
  // An empty name gives the root with a separator at its end, which WorkflowTest::Folder relies
  // on.
  fs::path Path(const std::string& name) const { return fs::path(root_.Path()) / name; }
  const std::string& Database() const { return database_; }

 private:
  // The metadata database this machine's first run of QVDesktop makes
  // (DesktopStartup finds it then), from the same scripts: a copy of the
  // build's template with its folders moved into the sandbox, since making
  // one costs seconds under the sanitizers.
  void PlaceMetadataDatabase() const {
    // The copy goes to the path the metadata code itself computes, the same one MetadataSql and
    // ExecMetadata open later. copy_file throws if a file is there already, so each sandbox must
    // start empty.
    const fs::path path = meta::MetadataDatabaseName(meta::kLocalServer);
    fs::create_directories(path.parent_path());
    fs::copy_file(ZIN_TEST_METADATA_TEMPLATE, path);
    ibx::TIBDatabase database;
    database.SetDatabaseName(path.string());
    database.Params().Add("user_name=SYSDBA");
    database.Open();
    ibx::TIBTransaction transaction(&database);
    transaction.StartTransaction();
    ibx::TIBSQL sql(&database);
    sql.SetTransaction(&transaction);
    sql.SetSQLText("select COMMON_APPDATA_FOLDER from OS_OPTIONS");
    sql.ExecQuery();
    // The folder the template was built with is read from the copy itself. This must come before
    // the update below, which overwrites that value.
    const std::string from = rtl::QuotedStr(sql.Fields(0).AsString());
    sql.Close();
    // Appending an empty part adds the separator at the end: "/tmp/x/common" becomes
    // "/tmp/x/common/".
    const std::string to = rtl::QuotedStr((Path("common") / "").string());
    sql.SetSQLText("update OS_OPTIONS set COMMON_APPDATA_FOLDER = " + to +
                   ", COMMON_DOCS_FOLDER = " + rtl::QuotedStr((Path("documents") / "").string()));
    sql.ExecQuery();
    // Collects one assignment for each column, with commas between them. If the template's folder
    // is '/t/' and the new one '/s/common/', the first is DEFAULT_ALIAS_FOLDER =
    // replace(DEFAULT_ALIAS_FOLDER, '/t/', '/s/common/'), so '/t/Archives' turns into
    // '/s/common/Archives'.
    std::string moved;
    for (const char* column :
         {"DEFAULT_ALIAS_FOLDER", "DEFAULT_ARCHIVES_FOLDER", "UPDATES_FOLDER", "REPORTS_FOLDER"})
      moved += std::string(moved.empty() ? "" : ", ") + column + " = replace(" + column + ", " +
               from + ", " + to + ")";
    sql.SetSQLText("update DB_FOLDERS set " + moved);
    sql.ExecQuery();
    transaction.Commit();
  }

  // Runs while overrides_ is being initialised, so it may use root_ but none of the members
  // declared after it.
  zin::PlatformOverrides MakeOverrides() const {
    zin::PlatformOverrides overrides;
    overrides.program_path = Path("bin/QVDesktop").string();
    overrides.arguments = std::vector<std::string>{};
    overrides.common_app_data = Path("common").string();
    overrides.user_app_data = Path("config").string();
    overrides.machine_folder = Path("machine").string();
    overrides.common_documents = Path("documents").string();
    overrides.user_state = Path("state").string();
    overrides.temp_folder = Path("tmp").string();
    // Programs the desktop starts (the browser, the mail handler) are not run.
    overrides.run_program = [](const std::vector<std::string>&) { return 0; };
    return overrides;
  }

  // Must stay declared before overrides_, whose initialiser builds its paths from it. Members are
  // destroyed in reverse order, so this one also outlives the overrides that point into it.
  zin::testing::ScratchFolder root_;
  zin::ScopedPlatformOverrides overrides_;
  // The connection module sets the statement monitoring from its user's
  // options, the forms the grids' delete question.
  testsupport::ScopedMonitoringSwitch monitoring_;
  // Read as the sandbox is built, before the main window exists, so the destructor restores the
  // value from before the test.
  const std::string delete_confirmation_ = zin::GridDeleteConfirmation();
  std::string database_;
};

// The dialog service of a workflow: answers by a piece of each message's text.
class WorkflowDialogs : public zin::DialogService {
 public:
  // One prepared answer, used up by the first text that contains text_part. For an input dialog,
  // input is the text entered; for a file dialog it is the chosen path, and result is not looked
  // at.
  struct Rule {
    std::string text_part;
    int result;
    std::string input;
  };
  void Add(Rule rule) { rules_.push_back(std::move(rule)); }
  const std::vector<std::string>& Shown() const { return shown_; }
  const std::vector<std::string>& Unanswered() const { return unanswered_; }

  // An unanswered message still gets its default button, so that the program goes on and the test
  // can finish. The recorded text then makes the test fail in TearDown.
  int MessageDialog(const zin::MessageDialogRequest& request) override {
    if (const std::optional<Rule> rule = Take(request.text)) return rule->result;
    unanswered_.push_back(request.text);
    return DefaultResult(request);
  }
  int OptionalMessageDialog(const zin::MessageDialogRequest& request,
                            bool& do_not_show_again) override {
    // The box is left unticked, so that answering the question once does not ask the program to
    // suppress it later.
    do_not_show_again = false;
    return MessageDialog(request);
  }
  int InputDialog(const zin::InputDialogRequest& request, std::string& text) override {
    // Caption and prompt are searched as one text, so a rule may name a part of either. The line
    // break keeps a part from matching by accident across the two.
    if (const std::optional<Rule> rule = Take(request.caption + "\n" + request.prompt)) {
      text = rule->input;
      return rule->result;
    }
    // Without a rule the dialog counts as cancelled, and text keeps what the caller put in it.
    unanswered_.push_back(request.caption + ": " + request.prompt);
    return zin::mrCancel;
  }
  std::optional<std::string> OpenFileName(const zin::FileDialogRequest& request) override {
    return File(request);
  }
  std::optional<std::string> SaveFileName(const zin::FileDialogRequest& request) override {
    return File(request);
  }

 private:
  // Notes the text as shown whether or not a rule fits, then takes the earliest rule that matches.
  // With the rules "delete" and "delete the grave" added in that order, "delete the grave?" uses
  // up "delete", so the more specific one should be added first.
  std::optional<Rule> Take(const std::string& text) {
    shown_.push_back(text);
    const auto found = std::find_if(rules_.begin(), rules_.end(), [&](const Rule& rule) {
      return text.find(rule.text_part) != std::string::npos;
    });
    if (found == rules_.end()) return std::nullopt;
    // Copied before the erase, which invalidates the iterator.
    Rule rule = *found;
    rules_.erase(found);
    return rule;
  }
  // Only the caption is searched. A rule with an empty input stands for a person cancelling the
  // dialog: the caller gets nothing, but no failure is recorded, unlike when no rule matches.
  std::optional<std::string> File(const zin::FileDialogRequest& request) {
    const std::optional<Rule> rule = Take(request.caption);
    if (!rule) unanswered_.push_back("file dialog: " + request.caption);
    if (!rule || rule->input.empty()) return std::nullopt;
    return rule->input;
  }

  std::vector<Rule> rules_;
  std::vector<std::string> shown_;
  std::vector<std::string> unanswered_;
};

// Looks for modal windows while any event loop runs (a modal window runs its
// own) and hands each to the handler registered for it.
class ModalWatcher {
 public:
  ModalWatcher() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  // Each handler serves one window. Two handlers under the same name are used in the order they
  // were added, so a dialog that opens twice needs two.
  void Add(std::string name, std::function<void(QWidget&)> handle) {
    handlers_.push_back({std::move(name), std::move(handle)});
  }
  const std::vector<std::string>& Unhandled() const { return unhandled_; }
  // Falls back to searching the top-level windows for a visible modal one when Qt names no active
  // modal widget.
  static QWidget* ShownModal() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window->isModal()) return window;
    return nullptr;
  }

 private:
  struct Handler {
    std::string name;
    std::function<void(QWidget&)> handle;
  };

  // One tick of the timer. A modal window with a handler is handed over, the error window is
  // closed at once, and any other starts or continues the grace time. At most one window is dealt
  // with in each tick.
  void Look() {
    QWidget* modal = ShownModal();
    // The window being handled is left alone until its handler returns, since the handler may
    // itself run the event loop, as WaitFor does. A further modal window opened on top is a
    // different widget and is still served.
    if (modal == nullptr || modal == handling_) {
      // Forgetting the window here gives it the full grace time again if the same widget is shown
      // later.
      if (modal == nullptr) seen_ = nullptr;
      return;
    }
    const std::string class_name = modal->metaObject()->className();
    const std::string object_name = modal->objectName().toStdString();
    const auto found = std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) {
      return h.name == object_name || ClassIs(class_name, h.name);
    });
    if (found != handlers_.end()) {
      // Taken out of the list before it runs, so that a later tick cannot start it twice and the
      // handler is free to register others, which may move the list's storage.
      Handler handler = std::move(*found);
      handlers_.erase(found);
      handling_ = modal;
      // Becomes null if the window is deleted before the handler's timer fires; the handler is
      // then skipped.
      QPointer<QWidget> window = modal;
      // Run from a timer of its own, so that a window the handler opens in
      // turn is seen by this one's next tick; tied to the watcher's timer, so
      // that a test that ends first never runs it on a freed watcher.
      QTimer::singleShot(0, &timer_, [this, window, handler = std::move(handler)] {
        // No exception may cross the event loop: a failing handler is
        // reported, and its window closed so that the test goes on.
        try {
          if (window) handler.handle(*window);
        } catch (const std::exception& e) {
          unhandled_.push_back("the handler of " + handler.name + " failed: " + e.what());
          if (window) Close(*window);
        }
        // A window the handler left open is an ordinary modal window from here on: it needs
        // another handler or runs into the grace time.
        handling_ = nullptr;
      });
      return;
    }
    // The error window of the exception handler: nobody waits for it.
    if (ClassIs(class_name, "TZINExceptionDialogForm")) {
      // Described before it is closed, while its texts can still be read.
      unhandled_.push_back(Describe(*modal));
      Close(*modal);
      return;
    }
    // The first sight of a window only starts its clock. The clock starts again when a different
    // modal window takes its place.
    if (seen_ != modal) {
      seen_ = modal;
      seen_since_ = std::chrono::steady_clock::now();
      return;
    }
    // Measured from the first sight, not from the opening: a window first seen at 1.00 s is closed
    // on the first tick at or after 6.00 s.
    if (std::chrono::steady_clock::now() - seen_since_ < kUnhandledModalGrace) return;
    unhandled_.push_back(Describe(*modal));
    // If the window refuses to close, the next tick sees it as new, and it is reported again after
    // another grace time.
    seen_ = nullptr;
    Close(*modal);
  }

  // reject() ends a dialog's own event loop as Cancel would, so the code waiting in exec() goes
  // on. Other windows get an ordinary close request.
  static void Close(QWidget& window) {
    if (auto* dialog = qobject_cast<QDialog*>(&window))
      dialog->reject();
    else
      window.close();
  }

  QTimer timer_;
  std::vector<Handler> handlers_;
  std::vector<std::string> unhandled_;
  // A QPointer turns null when its window is deleted, so a new window created at the same address
  // is not taken for the old one.
  QPointer<QWidget> handling_;
  QPointer<QWidget> seen_;
  std::chrono::steady_clock::time_point seen_since_;
};

// Defined here, where Sandbox, WorkflowDialogs and ModalWatcher are complete types, which the
// destructor of a std::unique_ptr needs.
WorkflowTest::WorkflowTest() = default;
WorkflowTest::~WorkflowTest() = default;

// The order matters: the sandbox redirects the folders before any program code looks for them, and
// the dialog service and the modal watcher are ready before the main window can ask anything.
void WorkflowTest::SetUp() {
  sandbox_ = std::make_unique<Sandbox>();
  dialogs_ = std::make_shared<WorkflowDialogs>();
  zin::InstallDialogService(dialogs_);
  startup_ = std::make_unique<zin::DesktopStartup>();
  modals_ = std::make_unique<ModalWatcher>();
  window_ = std::make_unique<zin::TQVMainForm>();
  // As QVDesktop's command line names it.
  window_->SetStartupDatabase(sandbox_->Database());
  window_->show();
  window_->activateWindow();
  // Key strokes go to the focus widget, which exists only in the active window. If this fails,
  // gtest skips the test body but still calls TearDown.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

// Also runs after a SetUp that stopped halfway, hence the null checks. The watcher and the dialog
// service outlive the window, because closing it can still raise questions, and the sandbox goes
// last, since the others use files in it.
void WorkflowTest::TearDown() {
  if (window_) {
    // Leaving with unsaved changes: the person agrees to lose them.
    Answer("If you close the application now", zin::mrYes);
    window_->close();
    window_.reset();
    // Objects given to deleteLater wait for an event loop. They are deleted here, while startup_
    // and the sandbox still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  if (modals_)
    for (const std::string& window : modals_->Unhandled())
      ADD_FAILURE() << "A modal window no handler expected (or an error window) was shown and "
                       "closed: "
                    << window;
  modals_.reset();
  startup_.reset();
  // The log-in dialog opened the global metadata store on this sandbox's database.
  meta::KmdStorage().Close();
  // Read after the window has closed, so that messages raised by the closing count too.
  if (dialogs_)
    for (const std::string& text : dialogs_->Unanswered())
      ADD_FAILURE() << "A message no answer expected was shown: " << text;
  zin::InstallDialogService(nullptr);
  dialogs_.reset();
  sandbox_.reset();
}

// Registers the handler for the log-in dialog first, then queues the command that opens it and
// lets WaitFor run the event loop. The command returns only after the dialog has closed, so the
// handler does its typing while the command is still under way.
void WorkflowTest::LogIn(const std::string& user, const std::string& password) {
  bool answered = false;
  WhenModal("TZinIbxConnectForm", [this, user, password, &answered](QWidget& dialog) {
    Type(Find<QLineEdit>("UsernameEdit", &dialog), user);
    Type(Find<QLineEdit>("PasswordEdit", &dialog), password);
    Click(Find<QWidget>("OkButton", &dialog));
    answered = true;
  });
  bool returned = false;
  // As QVDesktop starts its log-in once the window shows.
  QTimer::singleShot(0, window_.get(), [this, &returned] {
    window_->TriggerFileOpen();
    returned = true;
  });
  WaitFor([&] { return returned; }, "the log-in to end", 120s);
  if (!answered) throw std::runtime_error("The log-in dialog did not show.");
  // The flag says only that the command has ended, not that the log-in succeeded; without a
  // connection this second wait times out.
  WaitFor([this] { return Ready(); }, "the main window to be ready after the log-in");
}

// Being connected is not enough: the task list must also be filled and enabled, with no modal
// window in front, before clicks can reach the main window.
bool WorkflowTest::Ready() {
  if (!Window().IsDatabaseConnected() || ModalWatcher::ShownModal() != nullptr) return false;
  auto* tasks = Window().findChild<QListWidget*>("lbTasks");
  return tasks != nullptr && tasks->isEnabled() && tasks->count() > 0;
}

zin::TQVMainForm& WorkflowTest::Window() {
  if (!window_) throw std::logic_error("The main window is not started.");
  return *window_;
}

const std::string& WorkflowTest::DatabasePath() const { return sandbox_->Database(); }

std::string WorkflowTest::Folder() const { return sandbox_->Path("").string(); }

std::vector<QWidget*> WorkflowTest::FindAllVisible(const std::string& name, const QMetaObject& type,
                                                   QWidget* within) {
  // "QuickSearchFormPanel/edtContactName": each name is looked for under the
  // one before it; only the last must be of the type.
  std::vector<QWidget*> scope;
  // Without a starting widget, the search covers each visible top-level window.
  if (within != nullptr)
    scope.push_back(within);
  else
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) scope.push_back(window);
  std::size_t from = 0;
  std::vector<QWidget*> found;
  for (;;) {
    const std::size_t slash = name.find('/', from);
    const bool last = slash == std::string::npos;
    // For "QuickSearchFormPanel/edtContactName" the first round takes the 20 characters before the
    // slash, and the second starts at 21 and takes the rest.
    const QString part = QString::fromStdString(name.substr(from, last ? slash : slash - from));
    found.clear();
    // The check for duplicates is needed because one widget can be reached twice: a dialog whose
    // parent is the main window is both a top-level window and a child of that window.
    const auto consider = [&](QWidget* widget) {
      if (widget->isVisible() && (!last || widget->metaObject()->inherits(&type)) &&
          std::find(found.begin(), found.end(), widget) == found.end())
        found.push_back(widget);
    };
    for (QWidget* root : scope) {
      // findChildren leaves out the root itself, so it is compared separately.
      if (root->objectName() == part) consider(root);
      for (QWidget* child : root->findChildren<QWidget*>(part)) consider(child);
    }
    if (last || found.empty()) return found;
    scope = found;
    from = slash + 1;
  }
}

// Insists on exactly one match, so that a test cannot act on the wrong widget. The paths in the
// error show which parent's name to put in front to tell the candidates apart.
QWidget& WorkflowTest::FindVisible(const std::string& name, const QMetaObject& type,
                                   QWidget* within) {
  const std::vector<QWidget*> found = FindAllVisible(name, type, within);
  if (found.size() == 1) return *found.front();
  std::string text = found.empty() ? "No visible " : "More than one visible ";
  text += std::string(type.className()) + " named '" + name + "'";
  for (QWidget* widget : found) text += "; one at " + NamePath(*widget);
  throw std::runtime_error(text);
}

// Several matches count as shown and nothing is thrown for none, so it can serve as a WaitFor
// condition, where Find would throw.
bool WorkflowTest::Shown(const std::string& name) {
  return !FindAllVisible(name, QWidget::staticMetaObject, nullptr).empty();
}

void WorkflowTest::Click(const std::string& name) { Click(Find(name)); }

void WorkflowTest::Click(QWidget& widget) {
  // Events sent to a disabled widget have no effect, and the test would only fail at some later
  // step. The check reports the cause where it arises.
  if (!widget.isVisible() || !widget.isEnabled())
    throw std::runtime_error("'" + widget.objectName().toStdString() +
                             "' cannot be clicked: it is hidden or disabled.");
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
}

void WorkflowTest::Type(const std::string& name, const std::string& text) {
  Type(Find(name), text);
}

void WorkflowTest::Type(QWidget& widget, const std::string& text) {
  QWidget* target = &widget;
  // An editable combo box keeps its text in an inner line edit, and that is what must receive the
  // keys.
  if (auto* combo = qobject_cast<QComboBox*>(&widget); combo && combo->lineEdit())
    target = combo->lineEdit();
  if (!target->isVisible() || !target->isEnabled())
    throw std::runtime_error("'" + widget.objectName().toStdString() +
                             "' cannot take text: it is hidden or disabled.");
  target->setFocus(Qt::MouseFocusReason);
  // Selects the old content so that the first typed character replaces it. With an empty text
  // nothing is typed, and the old content stays, selected.
  QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(target, QString::fromStdString(text));
}

// Goes to the focus widget, or else to the active window, or else to the main window, so a
// shortcut works even when nothing has the focus.
void WorkflowTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) target = QApplication::activeWindow();
  if (target == nullptr) target = window_.get();
  QTest::keyClick(target, key, modifiers);
}

// Each character travels as the text of the event with no key code, so letters without a key of
// their own arrive unchanged.
void WorkflowTest::TypeText(QWidget& widget, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Press, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

void WorkflowTest::TypeIntoBlankRow(QTableView& grid, const std::string& text) {
  // The window must be active first: the wait for the editor below asks for the focus widget,
  // which an inactive window does not provide.
  QWidget* window = grid.window();
  window->activateWindow();
  WaitFor([&] { return QApplication::activeWindow() == window; }, "the grid's window active", 5s);
  Click(grid);
  WaitFor([&] { return grid.model()->rowCount() > 0; }, "a blank row in the grid", 5s);
  // Typing into the chosen cell opens its editor with the first letter (a
  // double click would open the row's own view).
  ClickCell(grid, grid.model()->rowCount() - 1, 0);
  // "Smith" is sent as "S" to the grid, which opens the editor, and then "mith" to the editor. The
  // editor is left open, so committing the entry is up to the caller.
  const QString typed = QString::fromStdString(text);
  TypeText(grid, typed.left(1));
  WaitFor([&] { return grid.viewport()->isAncestorOf(QApplication::focusWidget()); },
          "the cell's editor", 5s);
  TypeText(*QApplication::focusWidget(), typed.mid(1));
}

void WorkflowTest::ClickCell(QAbstractItemView& view, int row, int column, bool double_click) {
  const QModelIndex index = view.model()->index(row, column);
  if (!index.isValid())
    throw std::runtime_error("'" + view.objectName().toStdString() + "' has no cell " +
                             std::to_string(row) + ", " + std::to_string(column) + ".");
  // Scrolled into view first, because the click goes to a point in the viewport. visualRect is in
  // viewport coordinates, which is why the events are sent to the viewport and not to the view.
  view.scrollTo(index);
  const QPoint at = view.visualRect(index).center();
  if (double_click) {
    // A person's double click: a click, then the second press as a double click.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  } else {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
}

void WorkflowTest::ClickItem(const std::string& name, const std::string& text, int column,
                             bool double_click) {
  auto& view = Find<QAbstractItemView>(name);
  const QAbstractItemModel& model = *view.model();
  std::string shown;
  for (int row = 0; row < model.rowCount(); ++row) {
    // The text must be equal, not merely contained, and the first such row wins. The cells passed
    // over are collected for the error message.
    const std::string cell = CellText(view, row, column);
    if (cell == text) {
      ClickCell(view, row, column, double_click);
      return;
    }
    shown += (shown.empty() ? "" : ", ") + cell;
  }
  throw std::runtime_error("'" + name + "' shows no \"" + text + "\" (it shows: " + shown + ").");
}

void WorkflowTest::OpenGraveOfOwner(const std::string& cemetery, const std::string& owner,
                                    const std::string& location) {
  FindGravesOfOwner(cemetery, owner);
  // The location is compared with column 1 of the model, counted from 0, and the double click
  // opens that row.
  ClickItem("cxgvDisplay", location, 1, /*double_click=*/true);
}

void WorkflowTest::FindGravesOfOwner(const std::string& cemetery, const std::string& owner) {
  Key(Qt::Key_F2);
  WaitFor([this] { return Shown("btnSearch"); }, "the graves workspace and its quick search");
  Choose("cbCemeteryName", cemetery);
  // Counted in QString characters, not UTF-8 bytes: "Žá" has 2, though it takes 4 bytes, and gets
  // the answer. "Lee" has 3 and gets none, since the rule would stay queued.
  if (QString::fromStdString(owner).size() < 3) Answer("fewer than 3 characters", zin::mrYes);
  Type("QuickSearchFormPanel/edtContactName", owner);
  Click("btnSearch");
  auto& graves = Find<QAbstractItemView>("cxgvDisplay");
  // A search that finds nothing ends here with the error of a wait that ran out.
  WaitFor([&] { return graves.model()->rowCount() > 0; }, "the graves found");
}

void WorkflowTest::Choose(const std::string& name, const std::string& text) {
  auto& combo = Find<QComboBox>(name);
  // findText compares whole texts and respects case by default, so text must be exactly what the
  // box offers.
  const int row = combo.findText(QString::fromStdString(text));
  if (row < 0) {
    std::string offered;
    for (int i = 0; i < combo.count(); ++i)
      offered += (i == 0 ? "" : ", ") + combo.itemText(i).toStdString();
    throw std::runtime_error("'" + name + "' offers no \"" + text + "\" (it offers: " + offered +
                             ").");
  }
  // A click on the arrow, which opens the drop-down of an editable box too.
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  // initFrom fills in only what widgets have in common; the style needs this flag to place the
  // arrow of an editable box.
  option.editable = combo.isEditable();
  const QRect arrow =
      combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &combo);
  if (!combo.isEnabled()) throw std::runtime_error("'" + name + "' is disabled.");
  QTest::mouseClick(&combo, Qt::LeftButton, Qt::NoModifier, arrow.center());
  QAbstractItemView& popup = *combo.view();
  WaitFor([&popup] { return popup.isVisible(); }, "the drop-down of '" + name + "' to open");
  // Chosen with the keys: the drop-down ignores a click that comes within a
  // double-click time of its opening, as a person's release of the opening
  // click would.
  QTest::keyClick(&popup, Qt::Key_Home);
  // Home has gone to row 0, whatever was chosen before, so row 2 takes two presses of Down.
  for (int i = 0; i < row; ++i) QTest::keyClick(&popup, Qt::Key_Down);
  QTest::keyClick(&popup, Qt::Key_Return);
  WaitFor([&popup] { return !popup.isVisible(); }, "the drop-down of '" + name + "' to close");
}

// An action knows the widgets it was added to, menus among them. Only visible ones placed directly
// on a tool bar count, and there must be exactly one, as with FindVisible.
void WorkflowTest::ClickAction(const std::string& name) {
  const QString object_name = QString::fromStdString(name);
  std::vector<QWidget*> buttons;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    for (QAction* action : window->findChildren<QAction*>(object_name))
      for (QObject* user : action->associatedObjects())
        if (auto* button = qobject_cast<QWidget*>(user); button && button->isVisible())
          if (qobject_cast<QToolBar*>(button->parentWidget()) != nullptr) buttons.push_back(button);
  }
  if (buttons.size() != 1)
    throw std::runtime_error(std::string(buttons.empty() ? "No" : "More than one") +
                             " visible toolbar button of the action '" + name + "'.");
  Click(*buttons.front());
}

// Reads the model's display text, so the cell need not be scrolled into view.
std::string WorkflowTest::CellText(const QAbstractItemView& view, int row, int column) {
  const QAbstractItemModel* model = view.model();
  return model->data(model->index(row, column)).toString().toStdString();
}

// Must be called before the step that raises the message. One call answers one message, so a
// question asked twice needs two calls.
void WorkflowTest::Answer(const std::string& text_part, int result, const std::string& input) {
  dialogs_->Add({text_part, result, input});
}

std::vector<std::string> WorkflowTest::Messages() const { return dialogs_->Shown(); }

// The handler runs later, from an event loop, so anything it captures by reference must live until
// then.
void WorkflowTest::WhenModal(const std::string& name, std::function<void(QWidget&)> handle) {
  modals_->Add(name, std::move(handle));
}

void WorkflowTest::WaitFor(const std::function<bool()>& condition, const std::string& what,
                           std::chrono::milliseconds deadline) {
  // qWaitFor processes events between its checks, which lets the program and the modal watcher
  // work in the meantime. A condition that already holds returns at once.
  if (QTest::qWaitFor(condition, static_cast<int>(deadline.count()))) return;
  std::string text = "Waited " + std::to_string(deadline.count()) + " ms for " + what + ".";
  for (const std::string& message : dialogs_->Shown()) text += "\nMessage shown: " + message;
  for (const std::string& window : modals_->Unhandled()) text += "\nModal window closed: " + window;
  throw std::runtime_error(text);
}

std::string WorkflowTest::Sql(const std::string& sql) const { return SqlOn(DatabasePath(), sql); }

std::string WorkflowTest::MetadataSql(const std::string& sql) const {
  return SqlOn(meta::MetadataDatabaseName(meta::kLocalServer), sql);
}

// Uses an attachment and a transaction of its own, so it sees what the program has committed and
// not its pending changes. The result is the first column of the first row.
std::string WorkflowTest::SqlOn(const std::string& database_name, const std::string& sql) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(database_name);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  ibx::TIBSQL query(&database);
  query.SetTransaction(&transaction);
  query.SetSQLText(sql);
  query.ExecQuery();
  // Eof is asked first, since without a row there is no field to read. The two markers keep a
  // missing row and a null apart from an empty text.
  std::string value = query.Eof()                ? std::string("<no row>")
                      : query.Fields(0).IsNull() ? std::string("<null>")
                                                 : query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  return value;
}

void WorkflowTest::Exec(const std::vector<std::string>& statements) const {
  ExecOn(DatabasePath(), statements);
}

void WorkflowTest::ExecMetadata(const std::vector<std::string>& statements) const {
  ExecOn(meta::MetadataDatabaseName(meta::kLocalServer), statements);
  // The program started already and holds the option files in memory: it
  // reads them again, as if the rows had been there when it started.
  meta::AppINIOptionsService().ReloadData();
  meta::UserINIOptionsService().ReloadData();
}

// The statements share one transaction, so each sees the changes of those before it. If one
// throws, the commit is not reached for any of them.
void WorkflowTest::ExecOn(const std::string& database_name,
                          const std::vector<std::string>& statements) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(database_name);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  for (const std::string& statement : statements) {
    ibx::TIBSQL sql(&database);
    sql.SetTransaction(&transaction);
    sql.SetSQLText(statement);
    sql.ExecQuery();
  }
  transaction.Commit();
}

}  // namespace workflow
