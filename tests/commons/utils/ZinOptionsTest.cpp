/*
 * Runs migration scripts against option files in a sandbox and compares the text or values they
 * leave. A script is a list of statements, and the option file stores how many have run, so a
 * later start goes on from there. The later tests cover where the files live, how the application,
 * machine and user files are opened and closed together, and the helpers for lists and sections.
 * Opening has to come before the global accessors are used, and closing makes them throw again.
 */
#include "commons/utils/ZinOptions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "commons/utils/FileWriteCounter.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

using testing::FileWriteCounter;
using testing::PlatformSandbox;
using testing::ReadFile;

// One option file of the sandbox with its migration script App.ism.
class ZinOptionsTest : public ::testing::Test {
 protected:
  // The script is found beside the program under the schema name, so "App" in Open and Migrate
  // leads to App.ism.
  void WriteScript(const std::string& text) { sandbox_.Root().Write("bin/App.ism", text); }
  std::string IniPath() const { return sandbox_.Root() / "data/QVWebExp.INI"; }
  TKestalIniFile Open() { return TKestalIniFile(IniPath(), "App"); }
  // Uses an object of its own, as a fresh start would. The text is read while that object is still
  // open, so the migration must have reached the disk by the time ApplySchemaUpdates returns.
  std::string Migrate() {
    TKestalIniFile ini(IniPath(), "App");
    ini.ApplySchemaUpdates();
    return ReadFile(IniPath());
  }

  // Some tests make a second sandbox on top of this one. The platform folders then follow the
  // newer one, so those tests build their paths from their local object.
  PlatformSandbox sandbox_;
};

TEST_F(ZinOptionsTest, FirstStartRunsStatementsOnceAndCountsThem) {
  WriteScript("rem first\nassign General.ShowTips Yes\ndel Old\n");
  const std::string first = Migrate();
  // The rem line is not counted: assign is statement 1 and del is statement 2. Deleting the absent
  // section Old is no error and still counts.
  EXPECT_EQ(first, "[INI Schema Manager]\nHighestStatementNumber=2\n\n[General]\nShowTips=Yes\n");
  EXPECT_EQ(Migrate(), first);  // a second start changes nothing

  // A statement appended later runs alone.
  TKestalIniFile ini = Open();
  // Setting the value to No exposes a repeat of statement 1, which would turn it back to Yes.
  ini.WriteString("General", "ShowTips", "No");
  // The last statement has no line end and must run all the same.
  WriteScript("rem first\nassign General.ShowTips Yes\ndel Old\nassign General.Level 3");
  Migrate();
  EXPECT_EQ(ini.ReadString("General", "ShowTips", ""), "No");
  EXPECT_EQ(ini.ReadString("General", "Level", ""), "3");
  EXPECT_EQ(ini.ReadInteger("INI Schema Manager", "HighestStatementNumber", 0), 3);
}

// A start writes each option file once for all the statements it runs, and
// not at all when there is nothing new to run.
TEST_F(ZinOptionsTest, MigrationWritesTheFileOncePerStart) {
  WriteScript("assign A.a 1\nassign A.b 2\ncopy A B\nmove A.a C\ndel B.b\nfrob\n");
  // Written before the counter exists, so this write is not among those counted.
  sandbox_.Root().Write("data/QVWebExp.INI", "");
  FileWriteCounter writes(IniPath());
  // The five statements before frob are kept although the run ends in an exception. Section A
  // starts as a=1 b=2 and is copied to B; then a moves from A to C and b is deleted from B. That
  // leaves A with b=2, B with a=1 and C with a=1, saved together with the counter 5 in a single
  // write.
  EXPECT_THROW(Migrate(), rtl::Exception);
  EXPECT_EQ(writes.Writes(), 1);
  EXPECT_EQ(ReadFile(IniPath()),
            "[INI Schema Manager]\nHighestStatementNumber=5\n\n[A]\nb=2\n\n[B]\na=1\n\n"
            "[C]\na=1\n");
  // Without the failing line the script has five statements, the stored count is 5, and so nothing
  // is left to write.
  WriteScript("assign A.a 1\nassign A.b 2\ncopy A B\nmove A.a C\ndel B.b\n");
  Migrate();
  EXPECT_EQ(writes.Writes(), 1);
}

TEST_F(ZinOptionsTest, UnknownVerbStopsAndIsTriedAgainAtNextStart) {
  WriteScript("assign A.x 1\r\n\r\nfrob A.x\r\nassign A.y 2\r\n");
  TKestalIniFile ini = Open();
  try {
    ini.ApplySchemaUpdates();
    FAIL() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Describe(), "Exception: Unknown verb (frob) in " +
                                sandbox_.Root() / "data/QVWebExp" + " on line 3");
  }
  // The default of -1 tells a missing counter from a stored one. Only the first assign completed,
  // so 1 is stored and the failing statement stays due.
  EXPECT_EQ(ini.ReadInteger("INI Schema Manager", "HighestStatementNumber", -1), 1);
  EXPECT_EQ(ini.ReadString("A", "y", "missing"), "missing");

  // The count of 1 skips the first assign, and the run resumes at the replaced line, then goes on
  // to A.y.
  WriteScript("assign A.x 1\r\n\r\nassign A.z 3\r\nassign A.y 2\r\n");
  ini.ApplySchemaUpdates();
  EXPECT_EQ(ini.ReadString("A", "z", ""), "3");
  EXPECT_EQ(ini.ReadString("A", "y", ""), "2");
}

TEST_F(ZinOptionsTest, MissingOperandStopsWithItsLine) {
  WriteScript("rem only\ncopy A.x\n");
  TKestalIniFile ini = Open();
  try {
    ini.ApplySchemaUpdates();
    FAIL() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(),
              "Missing operand (copy) in " + sandbox_.Root() / "data/QVWebExp" + " on line 2");
  }
  // Reading 0 and not the default -1 shows that the counter is written even when no statement
  // completed.
  EXPECT_EQ(ini.ReadInteger("INI Schema Manager", "HighestStatementNumber", -1), 0);
}

TEST_F(ZinOptionsTest, MissingScriptLeavesFileUntouched) {
  Migrate();
  // Without a script not even the counter is stored, so the option file is not created.
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

// The sections other than the counter's, as "A: x=1 y=2 | B: ...".
std::string Describe(TKestalIniFile& ini) {
  // Both lists are reused without clearing, because the reading methods replace what a list held.
  rtl::TStringList sections, values;
  ini.ReadSections(sections);
  std::string text;
  for (int s = 0; s < sections.Count(); ++s) {
    // Leaving the counter out lets a case compare just what its statement did; the counter is
    // checked separately.
    if (sections[s] == "INI Schema Manager") continue;
    ini.ReadSectionValues(sections[s], values);
    text += (text.empty() ? "" : " | ") + sections[s] + ":";
    for (int i = 0; i < values.Count(); ++i) text += " " + values[i];
  }
  return text;
}

TEST_F(ZinOptionsTest, VerbsChangeTheFile) {
  struct Case {
    const char* name;
    const char* before;  // INI text before the statement
    const char* statement;
    const char* after;  // sections after it
  };
  // In the first case the tokens "Hello_World" and "again" are joined with one blank, however many
  // stood between them, and the underscore becomes a blank too; the upper-case verb shows that
  // case does not matter. In "move onto itself", a.X and A.x name the same key, so writing the
  // target and then deleting the source would lose the value.
  const Case kCases[] = {
      {"assign joins tokens, _ is a blank", "", "ASSIGN Startup.Greeting Hello_World  again",
       "Startup: Greeting=Hello World again"},
      {"assign without value writes empty", "", "assign S.k", "S: k="},
      {"assign without key does nothing", "", "assign S", ""},
      {"quoted token keeps blanks", "", "assign \"My Section.Key\" \"a  b\"",
       "My Section: Key=a  b"},
      {"copy key keeps its name", "[Internet]\nProxy=p:80\n", "copy Internet.Proxy Network",
       "Internet: Proxy=p:80 | Network: Proxy=p:80"},
      {"copy key to new name", "[A]\nx=1\n", "copy A.x B.y", "A: x=1 | B: y=1"},
      {"copy missing key writes empty", "", "copy A.x B", "B: x="},
      {"copy section", "[A]\nx=1\ny=2\n", "copy A B", "A: x=1 y=2 | B: x=1 y=2"},
      {"move key", "[A]\nx=1\ny=2\n", "move A.x B", "A: y=2 | B: x=1"},
      {"move section", "[A]\nx=1\n", "move A B", "B: x=1"},
      {"move onto itself keeps the key", "[A]\nx=1\n", "move A.x a.X", "A: x=1"},
      {"del key", "[A]\nx=1\ny=2\n", "del A.x", "A: y=2"},
      {"del section", "[A]\nx=1\n[B]\ny=2\n", "del A", "B: y=2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Overwriting the file also removes the counter of the previous case, so the statement is
    // number 1 again and runs.
    sandbox_.Root().Write("data/QVWebExp.INI", c.before);
    WriteScript(c.statement);
    TKestalIniFile ini = Open();
    ini.ApplySchemaUpdates();
    EXPECT_EQ(Describe(ini), c.after);
    // A statement that changes nothing, such as "assign S", still counts as run.
    EXPECT_EQ(ini.ReadInteger("INI Schema Manager", "HighestStatementNumber", 0), 1);
  }
}

TEST_F(ZinOptionsTest, ImportReadsOtherVersionsFile) {
  // The migrated file lies outside the application INI folder, so the source
  // is <user data>/<product>/<version>/<product>.ini.
  sandbox_.Root().Write("config/kestal/Old_App/3_1_0/Old_App.ini",
                        "[Paths]\nData=/srv/data\nTemp=/tmp\n"
                        "[Grid Cols]\nw=5\n[Grid Rows]\nh=6\n[Other]\nq=1\n"
                        "[INI Schema Manager]\nHighestStatementNumber=9\n");
  // Old=1 and keep=1 tell the two kinds of import apart. Importing a section by its full name
  // replaces it, so Old disappears, while the pattern Grid# adds to what is there, so keep stays
  // beside w.
  sandbox_.Root().Write("data/QVWebExp.INI", "[Paths]\nOld=1\n[Grid Cols]\nkeep=1\n");
  // Grid# takes in both sections whose names begin with Grid, and "Other q" fetches a single key.
  // A missing section, an absent section operand and a missing source file raise no error.
  WriteScript(
      "import Old_App.3_1_0 Paths\n"
      "import Old_App.3_1_0 Grid#\n"
      "import Old_App.3_1_0 Other q\n"
      "import Old_App.3_1_0 Paths #Data\n"
      "import Old_App.3_1_0 Missing\n"
      "import Old_App.3_1_0\n"
      "import Nothing.1_0 Paths\n");
  Migrate();
  TKestalIniFile ini = Open();
  rtl::TStringList values;
  ini.ReadSectionValues("Paths", values);
  EXPECT_EQ(values.ToVector(), (std::vector<std::string>{"Data=/srv/data", "Temp=/tmp"}));
  ini.ReadSectionValues("Grid Cols", values);
  EXPECT_EQ(values.ToVector(), (std::vector<std::string>{"keep=1", "w=5"}));
  EXPECT_EQ(ini.ReadString("Grid Rows", "h", ""), "6");
  EXPECT_EQ(ini.ReadString("Other", "q", ""), "1");
  // All seven statements count, including those that found nothing to import.
  EXPECT_EQ(ini.ReadInteger("INI Schema Manager", "HighestStatementNumber", 0), 7);
}

TEST_F(ZinOptionsTest, ImpallReplacesEverySectionButTheCounter) {
  sandbox_.Root().Write("config/kestal/Old/2/Old.ini",
                        "[A]\nx=1\n[B_C]\ny=2\n[INI_Schema_Manager]\nHighestStatementNumber=9\n");
  // The key old and the section [B C] have no counterpart with values in the source, so both must
  // be gone afterwards.
  sandbox_.Root().Write("data/QVWebExp.INI", "[A]\nold=1\n[B C]\nz=3\n");
  WriteScript("impall Old.2\n");
  Migrate();
  TKestalIniFile ini = Open();
  rtl::TStringList values;
  ini.ReadSectionValues("A", values);
  EXPECT_EQ(values.ToVector(), std::vector<std::string>{"x=1"});
  // The source section is read under its name with blanks, so "B_C" comes over empty.
  EXPECT_FALSE(ini.SectionExists("B C"));
  // With blanks for underscores the source's INI_Schema_Manager would be the counter section. Had
  // it come over, the count would be 9 and the next eight statements would be skipped.
  EXPECT_EQ(ini.ReadInteger("INI Schema Manager", "HighestStatementNumber", 0), 1);
}

TEST_F(ZinOptionsTest, ImportInApplicationFolderReadsSiblingFile) {
  // This first start is there to learn the folder. No script exists yet, so no statement is
  // counted, and the name must be copied before closing because AppIniFolder is empty afterwards.
  InitializeOptionFiles();
  const std::string app_folder = AppIniFolder();
  ASSERT_FALSE(app_folder.empty());
  FinalizeOptionFiles();
  // In the application folder the source name is product and version run together, OldApp and
  // 3_1_0. The temporary stream closes at the end of the statement, so the text is on disk before
  // the second start.
  std::ofstream(app_folder + "OldApp3_1_0.ini") << "[S]\nk=v\n";
  WriteScript("import OldApp.3_1_0 S k\n");
  InitializeOptionFiles();
  EXPECT_EQ(AppIni().ReadString("S", "k", ""), "v");
  FinalizeOptionFiles();
}

TEST_F(ZinOptionsTest, FoldersFollowThePlatformFolders) {
  PlatformSandbox sandbox;
  // Asking for the version with the same separator and part count keeps the test independent of
  // the version number of the sandbox program.
  const std::string version = GetFileVersionStr(sandbox.ProgramPath(), '_', 3);
  EXPECT_EQ(GetIniFolder(), sandbox.Root() / "common/kestal/QVWebExp/" + version + "/");
  EXPECT_EQ(AppIniFileName(), GetIniFolder() + "QVWebExp.INI");
  // The machine file and the user file lie outside the version folders, so different versions
  // share them.
  EXPECT_EQ(MachineIniFileName(), sandbox.Root() / "machine/QVWebExp.INI");
  EXPECT_EQ(UserDataFolder(), sandbox.Root() / "config/kestal/");
  EXPECT_EQ(UserIniFileName(), sandbox.Root() / "config/kestal/QVWebExp.INI");
  EXPECT_EQ(UserAppVersionFolder(), sandbox.Root() / "config/kestal/QVWebExp/" + version + "/");
}

// The user files of earlier versions, in "Kestal/" beside the machine files'
// "kestal/", move into "kestal/" once; a file both hold keeps the newer one.
TEST_F(ZinOptionsTest, OldUserFolderIsMergedIntoTheOneFolder) {
  PlatformSandbox sandbox;
  sandbox.Root().Write("config/Kestal/QVWebExp.INI", "[Old]\nk=1\n");
  sandbox.Root().Write("config/Kestal/QVWebExp/4_2_0/layout.ini", "[Grid]\nw=5\n");
  sandbox.Root().Write("config/kestal/machine/QVWebExp.INI", "[M]\nk=2\n");
  // Asking for the name is what triggers the merge; nothing earlier in this sandbox has called for
  // it. The two folder names differ only in case, so the test needs a file system that tells them
  // apart.
  EXPECT_EQ(UserIniFileName(), sandbox.Root() / "config/kestal/QVWebExp.INI");
  EXPECT_EQ(TIniFile(UserIniFileName()).ReadString("Old", "k", ""), "1");
  EXPECT_EQ(ReadFile(sandbox.Root() / "config/kestal/QVWebExp/4_2_0/layout.ini"), "[Grid]\nw=5\n");
  EXPECT_EQ(ReadFile(sandbox.Root() / "config/kestal/machine/QVWebExp.INI"), "[M]\nk=2\n");
  // Once its last file has moved, the old folder is removed as well.
  EXPECT_FALSE(std::filesystem::exists(sandbox.Root() / "config/Kestal"));

  PlatformSandbox both;
  both.Root().Write("config/Kestal/registry.ini", "[R]\nold=1\n");
  both.Root().Write("config/Kestal/QVWebExp.INI", "[U]\nk=old\n");
  both.Root().Write("config/kestal/QVWebExp.INI", "[U]\nk=new\n");
  EXPECT_EQ(TIniFile(UserIniFileName()).ReadString("U", "k", ""), "new");
  EXPECT_EQ(ReadFile(both.Root() / "config/kestal/registry.ini"), "[R]\nold=1\n");
  // The file that lost stays where it was, so its settings are not destroyed, and the old folder
  // remains with it.
  EXPECT_EQ(ReadFile(both.Root() / "config/Kestal/QVWebExp.INI"), "[U]\nk=old\n");
}

TEST_F(ZinOptionsTest, IniInProgramDirSwitchUsesProgramFolder) {
  // The switch is second on purpose of the check: it has to be found behind another argument.
  PlatformSandbox sandbox({"-database=x", "-iniinprogramdir"});
  EXPECT_EQ(AppIniFileName(), sandbox.Root() / "bin/QVWebExp.INI");
}

TEST_F(ZinOptionsTest, StartUpOpensAndMigratesTheThreeFiles) {
  PlatformSandbox sandbox;
  sandbox.Root().Write("bin/App.ism", "assign Where App\n");
  sandbox.Root().Write("bin/Mac.ism", "assign Where Mac\n");
  sandbox.Root().Write("bin/Usr.ism", "assign Where.Is Usr\n");
  InitializeOptionFiles();
  EXPECT_EQ(AppIni().FileName(), AppIniFileName());
  EXPECT_EQ(AppIniFolder(), GetIniFolder());
  EXPECT_EQ(AppIni().Schema(), "App");
  EXPECT_EQ(MacIni().FileName(), MachineIniFileName());
  // Where.Is names a section and a key. The other two scripts give a section alone, which assigns
  // nothing.
  EXPECT_EQ(UsrIni().ReadString("Where", "Is", ""), "Usr");
  FinalizeOptionFiles();
  // After closing, the accessors throw instead of handing out a closed file, while AppIniFolder
  // answers with an empty string.
  EXPECT_FALSE(AppIniOpen());
  EXPECT_EQ(AppIniFolder(), "");
  EXPECT_THROW(UsrIni(), rtl::Exception);
}

TEST_F(ZinOptionsTest, StartUpFailureStopsAtTheFailingFileAndIsReported) {
  PlatformSandbox sandbox;
  // App.ism is absent, which is no error, so the application file opens and the machine file is
  // the first to fail.
  sandbox.Root().Write("bin/Mac.ism", "frob\n");
  std::string reported;
  SetStartupErrorReporter([&reported](const std::string& message) { reported = message; });
  InitializeOptionFiles();
  // The reporter holds a reference to a local variable and has to be removed before that variable
  // goes out of scope.
  SetStartupErrorReporter(nullptr);
  EXPECT_EQ(reported, "Unknown verb (frob) in " + sandbox.Root() / "machine/QVWebExp on line 1");
  EXPECT_TRUE(AppIniOpen());
  // The failing file stays open, and the user file, which comes after it, is not reached. The
  // exception itself does not leave InitializeOptionFiles.
  EXPECT_TRUE(MacIniOpen());
  EXPECT_FALSE(UsrIniOpen());
  FinalizeOptionFiles();
}

TEST_F(ZinOptionsTest, StringsAreJoinedWithAmpersand) {
  PlatformSandbox sandbox;
  TKestalIniFile ini(sandbox.Root() / "a/b/x.ini", "Usr");
  const rtl::TStringList lines{"a", "b", "c"};
  ini.WriteStrings("Servers", "List", lines);
  EXPECT_EQ(ini.ReadString("Servers", "List", ""), "a&b&c");
  // The stale entry must vanish, since reading replaces the list and does not append to it.
  rtl::TStringList read{"stale"};
  ini.ReadStrings("Servers", "List", read);
  EXPECT_EQ(read, lines);
}

TEST_F(ZinOptionsTest, WriteSectionValuesReplacesTheSection) {
  PlatformSandbox sandbox;
  TKestalIniFile ini(sandbox.Root() / "x.ini", "App");
  ini.WriteString("S", "old", "1");
  // The old key goes, the first a wins over the second, and a line without "=" is not written.
  ini.WriteSectionValues("S", rtl::TStringList{"a=1", "b=2", "a=3", "noname"});
  rtl::TStringList values;
  ini.ReadSectionValues("S", values);
  EXPECT_EQ(values.ToVector(), (std::vector<std::string>{"a=1", "b=2"}));

  // An empty list leaves no [S] header behind, as the empty file at the end shows.
  ini.WriteSectionValues("S", rtl::TStringList{});
  ini.WriteString("Empty", "k", "v");
  ini.DeleteKey("Empty", "k");
  // Deleting the last key can leave a bare header, and this call takes it away.
  ini.EraseEmptySection("Empty");
  EXPECT_EQ(ReadFile(ini.FileName()), "");
}

TEST_F(ZinOptionsTest, SplitSectionKeySplitsAtFirstDot) {
  std::string section, key;
  SplitSectionKey("General.Last.Path", section, key);
  EXPECT_EQ(section, "General");
  EXPECT_EQ(key, "Last.Path");
  // Without a dot the whole text is the section, and the key left from the call before must be
  // cleared.
  SplitSectionKey("General", section, key);
  EXPECT_EQ(section, "General");
  EXPECT_EQ(key, "");
}

}  // namespace
}  // namespace zin
