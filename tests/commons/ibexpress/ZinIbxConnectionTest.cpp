/*
 * Takes connection strings apart and builds them, recognises reserved users, lists database files
 * in a data folder, and sorts engine errors into kinds. Most checks are plain calls on strings or
 * on hand-made exceptions, so no database or server is needed. The lock folder tests follow an
 * error from EngineLockFolderAdvice, which gives a text or nothing, to RaiseWithEngineAdvice,
 * which throws the error on with that text added.
 */
#include "commons/ibexpress/ZinIbxConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "commons/ibx/IBErrors.h"
#include "commons/utils/IniFiles.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

struct ParseCase {
  const char* text;
  const char* word;
  const char* server;
  const char* path;
};

// GoogleTest finds this by its name and prints the input string for a failing case instead of the
// raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ParseConnectionStringTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseConnectionStringTest, SplitsWordServerAndPath) {
  const ParseCase& c = GetParam();
  // Filled beforehand so that an output the function forgets to set, such as an empty server, is
  // noticed.
  std::string word = "x", server = "x", path = "x";
  ParseConnectionString(c.text, word, server, path);
  EXPECT_EQ(word, c.word);
  EXPECT_EQ(server, c.server);
  EXPECT_EQ(path, c.path);
}

// One letter before a colon is a drive, so "a:x" is a local path, while "ab:x" is path x on server
// ab. With a server in front the first colon splits, and the drive's colon stays in the path. In
// "srv@vol:x" the '@' decides, not the colon.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseConnectionStringTest,
    ::testing::Values(ParseCase{"C:\\DATA\\X.FDB", "loc", "", "C:\\DATA\\X.FDB"},
                      ParseCase{"db1:C:\\DATA\\X.FDB", "tcp", "db1", "C:\\DATA\\X.FDB"},
                      ParseCase{"\\\\srv\\d\\x.fdb", "net", "srv", "d\\x.fdb"},
                      ParseCase{"srv@vol:x", "spx", "srv", "vol:x"},
                      ParseCase{"a:x", "loc", "", "a:x"}, ParseCase{"ab:x", "tcp", "ab", "x"},
                      ParseCase{"  /var/db/x.fdb  ", "loc", "", "/var/db/x.fdb"},
                      ParseCase{"", "loc", "", ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
      // Test names may hold only letters, digits and underscores, so the index is used instead of
      // the connection string.
      return "Case" + std::to_string(info.index);
    });

// Case and the rest of the word do not matter. A local connection ignores the server, and an
// unknown word gives an empty string rather than an error.
TEST(ZinIbxConnection, BuildsByTheFirstThreeLettersOfTheWord) {
  EXPECT_EQ(BuildConnectionStringByWord("TCPIP", "srv", "p"), "srv:p");
  EXPECT_EQ(BuildConnectionStringByWord("spx", " srv ", " p "), "srv@p");
  EXPECT_EQ(BuildConnectionStringByWord("Net", "srv", "p"), "\\\\srv\\p");
  EXPECT_EQ(BuildConnectionStringByWord("local", "srv", "p"), "p");
  EXPECT_EQ(BuildConnectionStringByWord("http", "srv", "p"), "");
  EXPECT_EQ(BuildConnectionString(TProtocol::TCP, "db1", "/x.fdb"), "db1:/x.fdb");
}

TEST(ZinIbxConnection, ParsesTheProtocol) {
  // Starts as Local, but the Local case comes last, after NamedPipe, so it passes only if the
  // value is really set.
  TProtocol protocol = TProtocol::Local;
  std::string server, path;
  ParseConnectionProtocol("db1:/x.fdb", protocol, server, path);
  EXPECT_EQ(protocol, TProtocol::TCP);
  ParseConnectionProtocol("\\\\s\\p", protocol, server, path);
  EXPECT_EQ(protocol, TProtocol::NamedPipe);
  ParseConnectionProtocol("/x.fdb", protocol, server, path);
  EXPECT_EQ(protocol, TProtocol::Local);
}

TEST(ZinIbxConnection, KnowsTheReservedUsers) {
  EXPECT_TRUE(IsSystemUser(" SYSDBA "));
  EXPECT_TRUE(IsSystemUser("Public"));
  EXPECT_FALSE(IsSystemUser("clerk"));
  // The names are in lower case, so SQL using this list has to lower the column it compares with.
  EXPECT_EQ(SystemUsersSqlList(),
            "'sysdba','upgrade','kestal_metadata','public','kestal_operator'");
}

TEST(ZinIbxConnection, ListsTheDatabasesOfTheDataFolderAsTheServerSeesThem) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("datafolder-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"b.fdb", "a.GDB", "notes.txt"}) std::ofstream(folder / name) << "x";
  TIniFile ini((folder / "app.ini").string());
  // UNCDataPath is the folder read from here, IBDataPath the same folder as the server names it.
  // Files are found through the first and returned with the second, so a.GDB becomes
  // /srv/data/a.GDB.
  ini.WriteString("ZinIbxDM", "UNCDataPath", folder.string());
  ini.WriteString("ZinIbxDM", "IBDataPath", "/srv/data");

  rtl::TStringList list;
  ListDataFolderDatabases(ini, list);
  // The text file is left out, and the extension counts in either case.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "/srv/data/a.GDB");
  EXPECT_EQ(list[1], "/srv/data/b.fdb");

  ini.WriteString("ZinIbxDM", "UNCDataPath", (folder / "missing").string());
  // The list still holds two names from before, so a missing folder must empty it and not merely
  // add nothing.
  ListUNCDataFolderFiles(ini, list);
  EXPECT_EQ(list.Count(), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zin

namespace zin {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    // A variable that was not set before is removed again, which is not the same as setting it to
    // an empty text.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, perhaps in the middle of another test.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// The engine's "operating system directive access failed" on its lock folder
// (the codes as the embedded engine gives them: I/O error, then the
// directive) becomes advice that names the folder and the two ways out.
TEST(EngineLockFolderAdviceTest, LockFolderFailureOfTheEmbeddedEngineTellsWhatToDo) {
  ScopedEnvironment lock("FIREBIRD_LOCK", "/srv/office-lock");
  const ibx::EIBInterBaseError denied(
      "operating system directive access failed\nPermission denied\n/srv/office-lock/", -902,
      {335544344, 335544373});
  const std::string advice = EngineLockFolderAdvice(denied, "/home/ann/cemetery.fdb");
  EXPECT_NE(advice.find("/srv/office-lock"), std::string::npos) << advice;
  EXPECT_NE(advice.find("FIREBIRD_LOCK"), std::string::npos) << advice;
  EXPECT_NE(advice.find("firebird group"), std::string::npos) << advice;

  // Only that code, and only in this process: a server keeps its own folders.
  EXPECT_EQ(EngineLockFolderAdvice(denied, "db1/3051:/data/cemetery.fdb"), "");
  // Has the same SQL code -902 as the lock folder error, so the advice cannot depend on that code
  // alone.
  const ibx::EIBInterBaseError other("Your user name and password are not defined", -902,
                                     {335544472});
  EXPECT_EQ(EngineLockFolderAdvice(other, "/home/ann/cemetery.fdb"), "");
  // The wording is not enough either: an exception that carries no engine codes gets no advice.
  EXPECT_EQ(EngineLockFolderAdvice(rtl::Exception("Permission denied"), "/x.fdb"), "");

  try {
    try {
      throw denied;
    } catch (...) {
      // Takes only the database name and works on the exception being handled, so it has to be
      // called inside a catch block.
      RaiseWithEngineAdvice("/home/ann/cemetery.fdb");
    }
  } catch (const ibx::EIBInterBaseError& raised) {
    // The new message begins with the original one and adds the advice; the type and both kinds of
    // code stay, so callers further up can still tell errors apart.
    EXPECT_EQ(std::string(raised.what()).rfind(denied.what(), 0), 0u);
    EXPECT_NE(std::string(raised.what()).find(advice), std::string::npos);
    EXPECT_EQ(raised.GDSCodes(), denied.GDSCodes());
    EXPECT_EQ(raised.SQLCode(), -902);
  }
  // When there is no advice to give, the error must still be thrown on and not swallowed.
  EXPECT_THROW(
      {
        try {
          throw other;
        } catch (...) {
          RaiseWithEngineAdvice("/home/ann/cemetery.fdb");
        }
      },
      ibx::EIBInterBaseError);
}

// Closing on a server that went away is no error for the main window; any
// other error of the server, or a message alike from elsewhere, still is.
TEST(ZinIbxConnection, ALostServerIsToldFromOtherErrors) {
  // Shares -902 with the refused login below, so the SQL code cannot tell a lost server from other
  // errors.
  const ibx::EIBInterBaseError lost(
      "Unable to complete network request to host \"db1\".\nError writing data", -902, {335544721});
  const ibx::EIBInterBaseError refused("Your user name and password are not defined", -902,
                                       {335544472});
  // Nearly the same words but not an engine exception, so neither check may accept it.
  const rtl::Exception alike("unable to complete network request to host");
  EXPECT_TRUE(IsServerError(lost));
  EXPECT_TRUE(IsLostServerError(lost));
  EXPECT_TRUE(IsServerError(refused));
  EXPECT_FALSE(IsLostServerError(refused));
  EXPECT_FALSE(IsServerError(alike));
  EXPECT_FALSE(IsLostServerError(alike));
}

}  // namespace
}  // namespace zin
