#include "support/TestDatabase.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBSQL.h"
#include "rtl/SysUtils.h"

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Makes a new folder "<temp>/<prefix>XXXXXX" that no other process uses.
std::string MakeUniqueFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder " + pattern + ": " +
                             std::strerror(errno));
  }
  return pattern;
}

// The first word of a statement, in upper case.
std::string FirstWord(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  std::string word;
  for (std::size_t i = start; i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]));
       ++i)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  return word;
}

bool IsCommit(std::string_view text) { return FirstWord(text) == "COMMIT"; }

bool IsDefinition(std::string_view text) {
  static const std::set<std::string> kWords = {"CREATE",  "ALTER",   "DROP",  "RECREATE",
                                               "DECLARE", "COMMENT", "GRANT", "REVOKE"};
  return kWords.contains(FirstWord(text));
}

// The database every TestDatabase copies: the one the build made from the
// schema, or, when that file is missing, one made by this process on first use
// and removed with its folder when the process ends.
class TemplateDatabase {
 public:
  ~TemplateDatabase() {
    if (!folder_.empty()) {
      std::error_code ignored;  // nothing can be reported at process exit
      fs::remove_all(folder_, ignored);
    }
  }

  // The template's path; throws the creation error again on every call when
  // the schema could not be made.
  const std::string& Path() {
    std::call_once(once_, [this] { Make(); });
    if (!error_.empty()) throw std::runtime_error(error_);
    return path_;
  }

 private:
  void Make() {
    std::error_code error;
    if (fs::is_regular_file(ZIN_TEST_TEMPLATE, error)) {
      path_ = ZIN_TEST_TEMPLATE;
      return;
    }
    try {
      folder_ = MakeUniqueFolder("cemetery-template-");
      path_ = folder_ + "/template.fdb";
      ProcessResult made =
          RunProcess({MakeDatabasePath(), "--no-forced-writes", path_, ZIN_TEST_BUILD_DIR});
      if (made.exit_code != 0) {
        error_ = "cannot make the test database from the schema:\n" + made.output;
      }
    } catch (const std::exception& e) {
      error_ = std::string("cannot make the test database: ") + e.what();
    }
  }

  std::once_flag once_;
  std::string folder_;
  std::string path_;
  std::string error_;
};

TemplateDatabase& Template() {
  static TemplateDatabase instance;
  return instance;
}

}  // namespace

std::vector<std::string> SplitSqlScript(std::string_view script) {
  std::vector<std::string> statements;
  std::string terminator = ";";
  std::string current;
  auto finish = [&] {
    const std::string text = std::string(rtl::Trim(current));
    current.clear();
    if (text.empty()) return;
    // SET TERM <new>: the rest of the script ends its statements with <new>.
    if (FirstWord(text) == "SET") {
      std::istringstream words(text);
      std::string set, term, value;
      words >> set >> term >> value;
      if (rtl::UpperCase(term) == "TERM" && !value.empty()) {
        terminator = value;
        return;
      }
    }
    statements.push_back(text);
  };
  for (std::size_t i = 0; i < script.size();) {
    const char c = script[i];
    if (c == '\'' || c == '"') {
      const std::size_t end = script.find(c, i + 1);
      const std::size_t stop = end == std::string_view::npos ? script.size() : end + 1;
      current.append(script.substr(i, stop - i));
      i = stop;  // a doubled quote is two quoted pieces side by side
    } else if (script.substr(i, 2) == "--") {
      const std::size_t end = script.find('\n', i);
      i = end == std::string_view::npos ? script.size() : end;
    } else if (script.substr(i, 2) == "/*") {
      const std::size_t end = script.find("*/", i + 2);
      i = end == std::string_view::npos ? script.size() : end + 2;
    } else if (script.substr(i, terminator.size()) == terminator) {
      finish();
      i += terminator.size();
    } else {
      current += c;
      ++i;
    }
  }
  finish();
  return statements;
}

const char* SchemaScriptPath() { return ZIN_TEST_SCHEMA_DDL; }
const char* IsqlPath() { return ZIN_TEST_ISQL; }
const char* MakeDatabasePath() { return ZIN_TEST_MAKE_DATABASE; }

ProcessResult RunProcess(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::invalid_argument("RunProcess needs a program");
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);

  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  int spawn_error = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (spawn_error != 0) {
    close(pipe_fds[0]);
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawn_error));
  }

  ProcessResult result;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_fds[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + argv[0]);
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

TestDatabase::TestDatabase() {
  const std::string& template_path = Template().Path();
  folder_ = MakeUniqueFolder("cemetery-test-");
  path_ = folder_ + "/cemetery.fdb";
  std::error_code error;
  fs::copy_file(template_path, path_, error);
  if (error) {
    fs::remove_all(folder_, error);
    throw std::runtime_error("cannot copy the template database to " + path_);
  }
}

TestDatabase::~TestDatabase() {
  std::error_code ignored;  // a destructor reports nothing; the folder is temporary
  fs::remove_all(folder_, ignored);
}

void TestDatabase::RunSql(std::string_view sql) const {
  ibx::TIBDatabase database;
  database.SetDatabaseName(path_);
  database.Open();
  ibx::TIBTransaction transaction(&database);
  ibx::TIBSQL statement(&database);
  statement.SetTransaction(&transaction);
  statement.SetParamCheck(false);  // ':' in a literal is text, not a parameter
  transaction.StartTransaction();
  for (const std::string& text : SplitSqlScript(sql)) {
    if (IsCommit(text)) {
      transaction.Commit();
      transaction.StartTransaction();
      continue;
    }
    try {
      statement.SetSQLText(text);
      statement.ExecQuery();
      statement.Close();
      // Metadata changes take effect at commit; later statements may use them.
      if (IsDefinition(text)) transaction.CommitRetaining();
    } catch (const std::exception& e) {
      throw std::runtime_error("SQL failed on " + path_ + ":\n" + e.what() + "\n" + text);
    }
  }
  transaction.Commit();
}

void DatabaseTest::SetUp() { database_ = std::make_unique<TestDatabase>(); }

void DatabaseTest::TearDown() { database_.reset(); }

std::unique_ptr<TestDatabase>& SharedDatabaseTest::Shared() {
  static std::unique_ptr<TestDatabase> database;
  return database;
}

const TestDatabase& SharedDatabaseTest::Database() {
  std::unique_ptr<TestDatabase>& database = Shared();
  if (!database) database = std::make_unique<TestDatabase>();
  return *database;
}

void SharedDatabaseTest::TearDownTestSuite() { Shared().reset(); }

bool SecurityDatabaseBusy(const std::exception& error) {
  const auto* server_error = dynamic_cast<const ibx::EIBInterBaseError*>(&error);
  if (server_error == nullptr) return false;
  // The client library's status codes for a file another engine holds, and
  // for rows held by a concurrent transaction.
  constexpr std::int64_t kAlreadyOpened = 335545107;  // isc_already_opened
  constexpr std::int64_t kLockConflict = 335544345;   // isc_lock_conflict
  constexpr std::int64_t kLockTimeout = 335544510;    // isc_lock_timeout
  constexpr std::int64_t kDeadlock = 335544336;       // isc_deadlock
  for (const std::int64_t code : {kAlreadyOpened, kLockConflict, kLockTimeout, kDeadlock}) {
    if (server_error->HasGDSCode(code)) return true;
  }
  return false;
}

SecurityDatabaseLock::SecurityDatabaseLock() {
  // Taken by the first lock of the process and kept until the process ends:
  // the embedded engine keeps the security database open after the work that
  // needed it, until it shuts down at exit, so releasing the lock earlier let
  // another process fail to open the file.
  static const int fd = [] {
    // The lock belongs to the engine root the tests run with (CTest points
    // FIREBIRD_LOCK at the build's own root), so that test runs of other build
    // folders, each with its own security database, never wait for it.
    const char* lock_folder = std::getenv("FIREBIRD_LOCK");
    const std::string path =
        std::string(lock_folder != nullptr && *lock_folder != '\0' ? lock_folder
                                                                   : ZIN_TEST_BUILD_DIR) +
        "/zin-test-security-db.lock";
    const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (opened < 0) throw std::runtime_error("cannot open the security database lock file");
    while (::flock(opened, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(opened);
        throw std::runtime_error("cannot lock the security database lock file");
      }
    }
    return opened;
  }();
  static_cast<void>(fd);
}

}  // namespace testsupport
