/*
 * Pins down how TIniFile reads, edits and saves INI text. Reading ignores case and extra blanks,
 * while writing changes just the entries concerned and keeps the other lines. The tests work in
 * scratch folders and compare either values read back or the whole file text, and FileWriteCounter
 * shows how often a save reached the disk. Writes are saved at once unless BeginUpdate is open;
 * then they stay with their own object until the outermost EndUpdate.
 */
#include "commons/utils/IniFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "commons/utils/FileWriteCounter.h"
#include "commons/utils/PlatformSandbox.h"

namespace zin {
namespace {

using testing::FileWriteCounter;
using testing::ReadFile;
using testing::ScratchFolder;

TEST(IniFilesTest, ReadsValuesLikeTheProfileFunctions) {
  ScratchFolder folder;
  // The text mixes a byte order mark, CRLF and lone CR line ends, blanks around names, an entry
  // before the first section, a line without "=" and a name used twice.
  TIniFile ini(folder.Write("a.ini",
                            "\xEF\xBB\xBF; comment\r\n"
                            "loose=ignored\r\n"
                            "  [ General ]  \r\n"
                            "  Path =  /srv/data  \r\n"
                            "Quoted=\" padded \"\r\n"
                            "Single='x'\r\n"
                            "Empty=\r\n"
                            "NoEquals\r\n"
                            "Path=second\r\n"
                            "[Other]\rk=v"));
  struct Case {
    const char* section;
    const char* ident;
    const char* expected;
  };
  // The first "Path" wins over the second. Surrounding quotes are dropped, but the blanks inside
  // them stay. "Empty=" yields an empty string, not the default, whereas a line without "=" and an
  // entry outside a section count as missing.
  const Case kCases[] = {
      {"general", "PATH", "/srv/data"},
      {"General", "Quoted", " padded "},
      {"General", "Single", "x"},
      {"General", "Empty", ""},
      {"General", "NoEquals", "dflt"},
      {"General", "loose", "dflt"},
      {"Other", "k", "v"},
      {"Missing", "k", "dflt"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.section) + "." + c.ident);
    EXPECT_EQ(ini.ReadString(c.section, c.ident, "dflt"), c.expected);
  }
  rtl::TStringList list;
  ini.ReadSections(list);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"General", "Other"}));
  // Both "Path" entries are listed, but "NoEquals" is not.
  ini.ReadSection("GENERAL", list);
  EXPECT_EQ(list.ToVector(),
            (std::vector<std::string>{"Path", "Quoted", "Single", "Empty", "Path"}));
  ini.ReadSectionValues("General", list);
  // Index 4 is the second "Path" line, whose own text is "second". It shows /srv/data because a
  // repeated name gets the value of its first entry.
  EXPECT_EQ(list[4], "Path=/srv/data");
  EXPECT_TRUE(ini.ValueExists("General", "empty"));
  EXPECT_FALSE(ini.SectionExists("Nothing"));
}

TEST(IniFilesTest, WritesKeepTheRestOfTheFile) {
  ScratchFolder folder;
  TIniFile ini(folder.Write("a.ini", "; keep me\n[A]\nKey=1\n\n[B]\nx=1\n"));
  ini.WriteString("a", "key", "2");  // replaced in place, spelling kept
  ini.WriteString("A", "New", "n");  // added after the section's last entry
  ini.WriteString("C", "k", "v");    // new section at the end
  // "New" goes before the blank line that closes [A], and the new section is set off by a blank
  // line of its own.
  EXPECT_EQ(ReadFile(ini.FileName()), "; keep me\n[A]\nKey=2\nNew=n\n\n[B]\nx=1\n\n[C]\nk=v\n");
  ini.DeleteKey("A", "Key");
  ini.DeleteKey("A", "Missing");
  ini.EraseSection("b");
  // Erasing [B] also takes the blank line after it, so one blank line remains between [A] and [C].
  // Deleting a missing key is no error.
  EXPECT_EQ(ReadFile(ini.FileName()), "; keep me\n[A]\nNew=n\n\n[C]\nk=v\n");
}

TEST(IniFilesTest, TwoObjectsOnOneFileSeeEachOthersWrites) {
  ScratchFolder folder;
  TIniFile first(folder / "shared.ini");
  TIniFile second(folder / "shared.ini");
  // The file does not exist yet. The second object must not hold on to this empty state, or it
  // would miss the write that follows.
  EXPECT_EQ(second.ReadString("S", "k", "none"), "none");
  first.WriteString("S", "k", "1");
  EXPECT_EQ(second.ReadString("S", "k", "none"), "1");
  second.WriteString("S", "k", "2");
  EXPECT_EQ(first.ReadString("S", "k", "none"), "2");
}

TEST(IniFilesTest, WritesKeepPermissionsAndLinks) {
  ScratchFolder folder;
  const std::string real = folder.Write("real.ini", "[S]\nk=1\n");
  // Mode 0640 is set explicitly, so the result does not depend on the umask. A save that renames a
  // new file over the old one has to carry this mode over.
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  std::filesystem::create_symlink(real, folder / "link.ini");
  TIniFile direct(real);
  direct.WriteString("S", "k", "2");
  EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  TIniFile linked(folder / "link.ini");
  // The write must reach the link's target. Renaming over the link itself would turn it into a
  // plain file and leave real.ini at 2.
  linked.WriteString("S", "k", "3");
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
  EXPECT_EQ(direct.ReadString("S", "k", ""), "3");
}

TEST(IniFilesTest, TypedValues) {
  ScratchFolder folder;
  TIniFile ini(folder.Write("t.ini", "[T]\nhex=0x1F\ndollar=$10\nbad=12a\nyes=Yes\nneg= -5 \n"));
  // Both prefixes mean hexadecimal: 0x1F is 31 and $10 is 16. "12a" is not read as 12; the whole
  // value is rejected and the default 7 returned.
  EXPECT_EQ(ini.ReadInteger("T", "hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("T", "dollar", 0), 16);
  EXPECT_EQ(ini.ReadInteger("T", "bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger("T", "neg", 0), -5);
  EXPECT_TRUE(ini.ReadBool("T", "yes", true));  // not a number: the default
  EXPECT_FALSE(ini.ReadBool("T", "yes", false));
  ini.WriteBool("T", "flag", true);
  EXPECT_EQ(ini.ReadString("T", "flag", ""), "1");
  ini.WriteFloat("T", "f", 2.5);
  EXPECT_EQ(ini.ReadFloat("T", "f", 0), 2.5);
  EXPECT_EQ(ini.ReadFloat("T", "bad", -1), -1);
  ini.WriteDate("T", "d", 42000);
  EXPECT_EQ(ini.ReadDate("T", "d", 0), 42000);
}

TEST(IniFilesTest, WriteThatChangesNothingLeavesTheFileAlone) {
  ScratchFolder folder;
  TIniFile ini(folder.Write("a.ini", "[A]\nk=1\n"));
  // Created after the file was written, so that first write is not counted.
  FileWriteCounter writes(ini.FileName());
  // The name differs only in case and the value is the same, so this is no change.
  ini.WriteString("a", "K", "1");
  ini.DeleteKey("A", "missing");
  ini.EraseSection("missing");
  EXPECT_EQ(writes.Writes(), 0);
  ini.WriteString("A", "k", "2");
  EXPECT_EQ(writes.Writes(), 1);
  EXPECT_EQ(ReadFile(ini.FileName()), "[A]\nk=2\n");
}

TEST(IniFilesTest, WritesBetweenBeginAndEndUpdateReachTheFileOnce) {
  ScratchFolder folder;
  TIniFile ini(folder.Write("a.ini", "[A]\nk=1\n"));
  TIniFile other(ini.FileName());
  FileWriteCounter writes(ini.FileName());
  ini.BeginUpdate();
  // Updates nest: two begins need two ends before the file is saved.
  ini.BeginUpdate();
  ini.WriteString("A", "k", "2");
  ini.WriteInteger("B", "n", 3);
  ini.DeleteKey("A", "k");
  ini.WriteString("A", "k", "4");
  ini.EndUpdate();  // still inside the outer update
  // The writing object already sees its pending 4, while the other one still reads 1 from the
  // file.
  EXPECT_EQ(ini.ReadString("A", "k", ""), "4");
  EXPECT_EQ(other.ReadString("A", "k", ""), "1");
  EXPECT_EQ(writes.Writes(), 0);
  ini.EndUpdate();
  EXPECT_EQ(writes.Writes(), 1);
  EXPECT_EQ(other.ReadString("B", "n", ""), "3");
  // "k" was deleted and written again within the update; only the final state is saved.
  EXPECT_EQ(ReadFile(ini.FileName()), "[A]\nk=4\n\n[B]\nn=3\n");
  // An update that changes nothing writes nothing.
  ini.BeginUpdate();
  ini.WriteString("A", "k", "4");
  ini.EndUpdate();
  EXPECT_EQ(writes.Writes(), 1);
}

TEST(IniFilesTest, EndUpdateRaisesWhenTheFileCannotBeWritten) {
  ScratchFolder folder;
  TIniFile ini(folder / "no/such/folder/x.ini");
  ini.BeginUpdate();
  ini.WriteString("S", "k", "v");
  // The write before this raises nothing, because the file is not touched until the update ends.
  EXPECT_THROW(ini.EndUpdate(), EIniFileException);
}

TEST(IniFilesTest, WriteToMissingFolderRaises) {
  ScratchFolder folder;
  TIniFile ini(folder / "no/such/folder/x.ini");
  // Reading from a missing folder is no error and gives the default; only writing raises.
  EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
  try {
    ini.WriteString("S", "k", "v");
    FAIL() << "no exception";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Describe(), "EIniFileException: Unable to write to " + ini.FileName());
  }
}

}  // namespace
}  // namespace zin
