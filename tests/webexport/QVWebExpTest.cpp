/*
 * Checks the web exporter on two levels: the first tests call ReadArguments and
 * SetConnectionParameters directly, the others run the built program and judge it by exit code and
 * printed text. Expected output is put together from Banner(), which uses the build constants, so
 * a version change needs no edit here. The tests that reach the export use a database and first
 * point WEBEXPORTPATH in QV_OPTIONS at the folder the case needs.
 */
#include "webexport/QVWebExp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cem/ddl/CEMDao.h"
#include "commons/ibx/IBDatabase.h"
#include "rtl/BuildVersion.h"
#include "rtl/Exceptions.h"
#include "support/TestDatabase.h"

namespace webexport {
namespace {

namespace fs = std::filesystem;

std::string Banner() {
  return fmt::format("{}, Build {}.{}.{}.{}\n{}\n\n", rtl::build::kFileDescription,
                     rtl::build::kVersionMajor, rtl::build::kVersionMinor,
                     rtl::build::kVersionRelease, rtl::build::kVersionBuild,
                     rtl::build::kCopyright);
}

const std::string kUsage =
    "Usage: QVWebExp user=<username> password=<password> database=<dbhostpath>\n";

// The program's path goes in as argv[0], so callers pass only the real arguments.
testsupport::ProcessResult RunProgram(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{QVWEBEXP_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return testsupport::RunProcess(argv);
}

// An @ file replaces what was read before it, so "password=gone" is lost, while "user=late" and
// the empty argument after it are appended. Expansion goes one level deep: the line "@nested"
// stays as text.
TEST(QVWebExpTest, ReadArgumentsExpandsAtFileAndKeepsOtherLines) {
  const fs::path file = fs::temp_directory_path() / "qvwebexp-args-test.txt";
  {
    std::ofstream out(file, std::ios::binary);
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows, and the "da" of "database" would be read as part of it.
    out << "\xEF\xBB\xBF"
        << "database=/a.fdb\r\n@nested\r\nuser=u\r\n";
  }
  rtl::TStringList list;
  ReadArguments({"password=gone", "@" + file.string(), "user=late", ""}, list);
  fs::remove(file);
  EXPECT_EQ(list.ToVector(),
            (std::vector<std::string>{"database=/a.fdb", "@nested", "user=u", "user=late", ""}));
  EXPECT_THROW(ReadArguments({"@/nonexistent/args.txt"}, list), rtl::Exception);
}

TEST(QVWebExpTest, ConnectionParametersTakeTheFirstOfEachNameInAnyCase) {
  struct Case {
    std::vector<std::string> arguments;
    bool complete;
  };
  // The first case has two databases and must yield /a.fdb. In the others an empty value, an
  // absent name and a bare "password" without "=" each make the set incomplete.
  const std::vector<Case> cases = {
      {{"DATABASE=/a.fdb", "database=/b.fdb", "USER=u", "Password=p"}, true},
      {{"database=/a.fdb", "user=", "password=p"}, false},
      {{"database=/a.fdb", "password=p"}, false},
      {{"user=u", "password=p"}, false},
      {{"database=/a.fdb", "user=u", "password"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    rtl::TStringList list;
    ReadArguments(c.arguments, list);
    // A new store for each case keeps the parameters of an earlier one out of the comparison.
    cem::TStorage store(cem::CemStoreSchema(), false);
    EXPECT_EQ(SetConnectionParameters(list, store), c.complete);
    if (c.complete) {
      EXPECT_EQ(store.Database().DatabaseName(), "/a.fdb");
      EXPECT_EQ(store.Database().Params().ToVector(),
                (std::vector<std::string>{"user_name=u", "password=p"}));
    }
  }
}

// Missing arguments count as a request for help, hence exit code 0. The second case names a
// database that can't be opened, so a connection attempt would add an error to the exactly
// compared output.
TEST(QVWebExpTest, MissingArgumentsPrintBannerAndUsageWithoutConnecting) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{},
        std::vector<std::string>{"database=/nowhere.fdb", "user=", "password=p"}}) {
    const testsupport::ProcessResult result = RunProgram(arguments);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, Banner() + kUsage);
  }
}

TEST(QVWebExpTest, UnreadableArgumentFilePrintsTheErrorAndFails) {
  const testsupport::ProcessResult result = RunProgram({"@/nonexistent/args.txt"});
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.output.find("EFOpenError: Cannot open file \"/nonexistent/args.txt\""),
            std::string::npos)
      << result.output;
}

TEST(QVWebExpTest, ConnectionFailurePrintsTheErrorLineButNeverThePassword) {
  const testsupport::ProcessResult result =
      RunProgram({"database=/nonexistent/db.fdb", "user=SYSDBA", "password=Secret-Pw-42"});
  EXPECT_EQ(result.exit_code, 1);
  // Searching backwards from position 0 can match only there, so this asserts that the output
  // starts with the banner.
  EXPECT_EQ(result.output.rfind(Banner(), 0), 0u);
  EXPECT_NE(result.output.find("Error: "), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Secret-Pw-42"), std::string::npos) << result.output;
}

class QVWebExpProgramTest : public testsupport::DatabaseTest {};

TEST_F(QVWebExpProgramTest, BlankOrMissingExportFolderEndsWithTheErrorLine) {
  const std::string missing = Database().Folder() + "/missing";
  struct Case {
    std::string path, line;
  };
  // The text "n/a" is treated as a blank path; the second folder is never created.
  const std::vector<Case> cases = {
      {"n/a", "Exception: Web Export Directory is blank.\n"},
      {missing, "Exception: Unable to find directory \"" + missing + "\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Database().RunSql("update QV_OPTIONS set WEBEXPORTPATH = '" + c.path + "';");
    const testsupport::ProcessResult result =
        RunProgram({"user=SYSDBA", "password=masterkey", "database=" + DatabasePath()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, Banner() + c.line);
  }
}

TEST_F(QVWebExpProgramTest, FullRunWritesTheScriptFromTheFirstDatabaseArgument) {
  const std::string out = Database().Folder() + "/web";
  fs::create_directory(out);
  Database().RunSql("update QV_OPTIONS set WEBEXPORTPATH = '" + out + "';");
  const std::string arguments = Database().Folder() + "/args.txt";
  {
    // The inner scope closes the file, so its text is flushed before the program reads it.
    std::ofstream file(arguments);
    file << "DATABASE=" << DatabasePath() << "\ndatabase=/nonexistent/other.fdb\nUSER=SYSDBA\n";
  }
  // The password follows the @ file because arguments ahead of it would be dropped.
  const testsupport::ProcessResult result = RunProgram({"@" + arguments, "password=masterkey"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(result.output, Banner());
  std::ifstream script(out + "/QVUPDATE.WEB", std::ios::binary);
  std::string first;
  // getline removes only the "\n", so the "\r" of the script's line ending stays in the expected
  // text.
  std::getline(script, first);
  EXPECT_EQ(first, fmt::format("--QVWebExp Build: {}.{}.{}.{}\r", rtl::build::kVersionMajor,
                               rtl::build::kVersionMinor, rtl::build::kVersionRelease,
                               rtl::build::kVersionBuild));
}

// SIGTERM during a run ends it like an error: the error line, exit code 1,
// no script left behind. The arguments come through a FIFO, so the signal is
// sent once the program reads them, after its handlers are installed.
TEST_F(QVWebExpProgramTest, TerminationSignalEndsTheRunLikeAnError) {
  const std::string out = Database().Folder() + "/web";
  fs::create_directory(out);
  Database().RunSql("update QV_OPTIONS set WEBEXPORTPATH = '" + out + "';");
  const std::string fifo = Database().Folder() + "/args.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int output[2];
  // Close-on-exec keeps the original pipe ends out of the child, which gets only the copies made
  // as its stdout and stderr.
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  std::string program = QVWEBEXP_PATH;
  std::string argument = "@" + fifo;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, the read loop below would never see end of file.
  close(output[1]);

  const int writer = open(fifo.c_str(), O_WRONLY);  // returns once the program reads
  ASSERT_GE(writer, 0);
  // The signal goes out before any argument is written, so the run can't finish ahead of it.
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const std::string arguments =
      "user=SYSDBA\npassword=masterkey\ndatabase=" + DatabasePath() + "\n";
  ASSERT_EQ(write(writer, arguments.data(), arguments.size()),
            static_cast<ssize_t>(arguments.size()));
  close(writer);

  std::string printed;
  char buffer[4096];
  // Zero means the child has closed its output; an interrupted read is retried and any other error
  // ends the loop. Draining the pipe before waitpid keeps the child from blocking on a full one.
  for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) printed.append(buffer, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  close(output[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A normal exit shows that the program handled the signal; the default action would have killed
  // it.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(printed, Banner() + "Exception: The export was stopped by SIGTERM.\n");
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
}  // namespace webexport
