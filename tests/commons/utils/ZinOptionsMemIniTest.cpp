/*
 * Drives an in-memory INI file through a small subclass that supplies its text, so no disk is
 * involved. Create returns an object that already holds the text: no test calls LoadSections
 * itself. The checks then read, write and erase sections and lines, and the save counter shows
 * whether a change asked for storage.
 */
#include "commons/utils/ZinOptionsMemIni.h"

#include <gtest/gtest.h>

namespace zin {
namespace {

// A memory INI whose backing store is a fixed text.
class FixedIni : public TZINMemIniFile {
 public:
  explicit FixedIni(rtl::TStringList text) : text_(std::move(text)) {}
  void LoadSections() override { SetStrings(text_); }
  void UpdateFile() override { ++saves; }
  int saves = 0;

 private:
  rtl::TStringList text_;
};

TEST(ZinOptionsMemIniTest, SetStringsAndGetStringsRoundTrip) {
  // The line before the first section, the comment and the blank line are dropped. "y" stays
  // although it has no "=", and GetStrings ends a section with an empty line of its own.
  auto ini = TZINMemIniFile::Create<FixedIni>(
      rtl::TStringList{"before=x", "[A]", "  x = 1  ", ";c", "y", "", " [B] "});
  rtl::TStringList sections;
  ini->ReadSections(sections);
  EXPECT_EQ(sections.ToVector(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ini->ReadString("a", "X", "d"), "1");
  rtl::TStringList text;
  ini->GetStrings(text);
  EXPECT_EQ(text.ToVector(), (std::vector<std::string>{"[A]", "x=1", "y", "", "[B]", ""}));
}

TEST(ZinOptionsMemIniTest, ReadsAndWritesInMemory) {
  auto ini = TZINMemIniFile::Create<FixedIni>(rtl::TStringList{"[S]", "k= v "});
  EXPECT_EQ(ini->ReadString("S", "k", "d"), "v");  // SetStrings trims
  ini->WriteString("S", "k", " w ");
  EXPECT_EQ(ini->ReadString("S", "k", "d"), " w ");  // kept exactly as written
  EXPECT_EQ(ini->ReadString("S", "missing", "d"), "d");
  ini->WriteString("S", "k", "2");
  ini->WriteString("S", "n", "3");
  ini->WriteString("New", "a", "b");
  rtl::TStringList list;
  ini->ReadSectionValues("S", list);
  // Writing k again keeps its place, and the new n goes to the end.
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"k=2", "n=3"}));
  ini->ReadSection("S", list);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"k", "n"}));
  ini->DeleteKey("S", "k");
  ini->DeleteKey("S", "none");
  ini->EraseSection("New");
  ini->EraseSection("None");
  ini->ReadSections(list);
  EXPECT_EQ(list.ToVector(), std::vector<std::string>{"S"});
  EXPECT_FALSE(ini->ValueExists("S", "k"));
  // Writes, deletions and erasures stay in memory until someone asks for a save.
  EXPECT_EQ(ini->saves, 0);
}

TEST(ZinOptionsMemIniTest, CaseSensitivityAppliesToSectionsAndLines) {
  auto ini = TZINMemIniFile::Create<FixedIni>(rtl::TStringList{"[S]", "Key=1"});
  EXPECT_FALSE(ini->CaseSensitive());
  EXPECT_EQ(ini->ReadString("s", "KEY", "d"), "1");
  // The switch also reaches sections loaded earlier, so "s" no longer finds [S].
  ini->SetCaseSensitive(true);
  EXPECT_EQ(ini->ReadString("s", "Key", "d"), "d");
  EXPECT_EQ(ini->ReadString("S", "KEY", "d"), "d");
  ini->WriteString("S", "KEY", "2");
  EXPECT_EQ(ini->ReadString("S", "Key", "d"), "1");
  EXPECT_TRUE(ini->AddSection("T").CaseSensitive());
}

TEST(ZinOptionsMemIniTest, DuplicateSectionsAreKeptAndTheFirstIsRead) {
  auto ini = TZINMemIniFile::Create<FixedIni>(rtl::TStringList{"[S]", "k=1", "[S]", "k=2"});
  EXPECT_EQ(ini->ReadString("S", "k", ""), "1");
  // Erasing removes the first [S] alone, which uncovers the second with k=2.
  ini->EraseSection("S");
  EXPECT_EQ(ini->ReadString("S", "k", ""), "2");
  ini->Clear();
  rtl::TStringList sections;
  ini->ReadSections(sections);
  EXPECT_EQ(sections.Count(), 0);
}

}  // namespace
}  // namespace zin
