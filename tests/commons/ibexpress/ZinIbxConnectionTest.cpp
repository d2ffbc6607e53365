#include "commons/ibexpress/ZinIbxConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "commons/utils/IniFiles.h"

namespace zin {
namespace {

struct ParseCase {
  const char* text;
  const char* word;
  const char* server;
  const char* path;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ParseConnectionStringTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseConnectionStringTest, SplitsWordServerAndPath) {
  const ParseCase& c = GetParam();
  std::string word = "x", server = "x", path = "x";
  ParseConnectionString(c.text, word, server, path);
  EXPECT_EQ(word, c.word);
  EXPECT_EQ(server, c.server);
  EXPECT_EQ(path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseConnectionStringTest,
    ::testing::Values(ParseCase{"C:\\DATA\\X.FDB", "loc", "", "C:\\DATA\\X.FDB"},
                      ParseCase{"db1:C:\\DATA\\X.FDB", "tcp", "db1", "C:\\DATA\\X.FDB"},
                      ParseCase{"\\\\srv\\d\\x.fdb", "net", "srv", "d\\x.fdb"},
                      ParseCase{"srv@vol:x", "spx", "srv", "vol:x"},
                      ParseCase{"a:x", "loc", "", "a:x"},
                      ParseCase{"ab:x", "tcp", "ab", "x"},
                      ParseCase{"  /var/db/x.fdb  ", "loc", "", "/var/db/x.fdb"},
                      ParseCase{"", "loc", "", ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ZinIbxConnection, BuildsByTheFirstThreeLettersOfTheWord) {
  EXPECT_EQ(BuildConnectionStringByWord("TCPIP", "srv", "p"), "srv:p");
  EXPECT_EQ(BuildConnectionStringByWord("spx", " srv ", " p "), "srv@p");
  EXPECT_EQ(BuildConnectionStringByWord("Net", "srv", "p"), "\\\\srv\\p");
  EXPECT_EQ(BuildConnectionStringByWord("local", "srv", "p"), "p");
  EXPECT_EQ(BuildConnectionStringByWord("http", "srv", "p"), "");
  EXPECT_EQ(BuildConnectionString(TProtocol::TCP, "db1", "/x.fdb"), "db1:/x.fdb");
}

TEST(ZinIbxConnection, ParsesTheProtocol) {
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
  EXPECT_EQ(SystemUsersSqlList(), "'sysdba','upgrade','kestal_metadata','public','kestal_operator'");
}

TEST(ZinIbxConnection, ListsTheDatabasesOfTheDataFolderAsTheServerSeesThem) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("datafolder-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"b.fdb", "a.GDB", "notes.txt"}) std::ofstream(folder / name) << "x";
  TIniFile ini((folder / "app.ini").string());
  ini.WriteString("ZinIbxDM", "UNCDataPath", folder.string());
  ini.WriteString("ZinIbxDM", "IBDataPath", "/srv/data");

  rtl::TStringList list;
  ListDataFolderDatabases(ini, list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "/srv/data/a.GDB");
  EXPECT_EQ(list[1], "/srv/data/b.fdb");

  ini.WriteString("ZinIbxDM", "UNCDataPath", (folder / "missing").string());
  ListUNCDataFolderFiles(ini, list);
  EXPECT_EQ(list.Count(), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zin
