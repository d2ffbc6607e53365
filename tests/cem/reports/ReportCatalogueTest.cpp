// The report catalogue over a sandboxed reports tree and application INI.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cem/reports/ZinRptReportUnit.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/Exceptions.h"

namespace cem::reports {
namespace {

// Builds the smallest template the catalogue reads. An empty argument leaves its line out
// altogether, so tests can tell a missing value from a present one: no caption and tag 7 give just
// the object line, the Tag line and end.
std::string CatalogueTemplate(const std::string& caption_line, const std::string& tag = {}) {
  std::string text = "object Report: TRptReport\n";
  if (!caption_line.empty()) text += "  " + caption_line + "\n";
  if (!tag.empty()) text += "  Tag = " + tag + "\n";
  return text + "end\n";
}

// Gives each test a reports tree and INI of its own, so changes to sections and keys do not carry
// over to the next test.
class ReportCatalogueTest : public ::testing::Test {
 protected:
  // The option files must be initialized before the INI is written. The folder goes in without its
  // final slash while root_ keeps one, so a test can see the separator being added.
  void SetUp() override {
    zin::InitializeOptionFiles();
    root_ = sandbox_.Root() / "REPORTS/";
    zin::AppIni().WriteString("Paths", "Reports", sandbox_.Root() / "REPORTS");
  }
  // Runs before the members are destroyed, so the option files are closed while the sandbox still
  // exists.
  void TearDown() override { zin::FinalizeOptionFiles(); }

  // Returns the full path of the written file, ready to pass to the catalogue functions.
  std::string Write(const std::string& relative, const std::string& text) {
    return sandbox_.Root().Write("REPORTS/" + relative, text);
  }

  zin::testing::PlatformSandbox sandbox_;
  std::string root_;
};

TEST_F(ReportCatalogueTest, FoldersComeFromTheIniOrBesideTheProgram) {
  EXPECT_EQ(ReportsRootFolder(), root_) << "a separator is added";
  // With the key gone, the folder is looked for beside the program instead.
  zin::AppIni().DeleteKey("Paths", "Reports");
  EXPECT_EQ(ReportsRootFolder(), sandbox_.ProgramFolder() + "/REPORTS/");
  // Without a suite folder record the custom folder is relative.
  EXPECT_EQ(CustomReportsFolder(), "QVWebExp/");
}

TEST_F(ReportCatalogueTest, StandardReportsAreThoseBelowTheStandardFolder) {
  struct Case {
    std::string path;
    bool lower_case;
    bool standard;
  };
  // The flag lowers the path before the comparison, which is why the same capitalized path counts
  // with it and not without. The last row has the word in its file name only, and that does not
  // make it a standard report.
  const std::vector<Case> cases = {
      {root_ + "Standard/Graves/a.rtm", true, true},
      {root_ + "Standard/Graves/a.rtm", false, false},  // "Standard" is not "standard"
      {root_ + "standard/Graves/a.rtm", false, true},
      {"standard/graves/a.rtm", false, true},  // a user's relative line
      {"Custom/a.rtm", true, false},
      {root_ + "QVWebExp/standard.rtm", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsStandardReport(c.path, c.lower_case), c.standard)
        << c.path << " lower " << c.lower_case;
}

TEST_F(ReportCatalogueTest, TemplateNamesNeverLeaveTheirFolder) {
  struct Case {
    std::string relative;
    std::string file;
  };
  // Backslashes become slashes and outer blanks are trimmed. A leading separator or a part that is
  // exactly two dots gives an empty result: graves/../../x.rtm under /r would resolve to /x.rtm.
  // The last name merely begins with dots, so it is kept.
  const std::vector<Case> cases = {
      {"standard\\graves\\a.rtm", "/r/standard/graves/a.rtm"},
      {" Graves/a.rtm ", "/r/Graves/a.rtm"},
      {"..\\..\\etc\\passwd", ""},
      {"graves/../../x.rtm", ""},
      {"/etc/passwd", ""},
      {"\\etc\\passwd", ""},
      {"", ""},
      {"graves/..a.rtm", "/r/graves/..a.rtm"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportFileInFolder("/r", c.relative), c.file) << c.relative;
}

TEST_F(ReportCatalogueTest, CaptionsAndValuesAreReadFromTheTemplateText) {
  const std::string plain =
      Write("Standard/a.rtm", CatalogueTemplate("ArchiveFileName = 'Grave List'"));
  // The flag cuts the suffix from the ampersand on. Outer blanks are trimmed before the cut, so
  // the blank ahead of the ampersand stays and the caption is "Deeds " with a trailing blank.
  const std::string suffixed =
      Write("Standard/b.rtm", CatalogueTemplate("ArchiveFileName = ' Deeds & QVWEBEXP '"));
  // The doubled quote is dropped entirely, not reduced to one, hence ONeil.
  const std::string quoted =
      Write("Standard/c.rtm", CatalogueTemplate("ArchiveFileName = 'O''Neil'"));
  const std::string untitled = Write("Standard/d.rtm", CatalogueTemplate("", "7"));
  EXPECT_EQ(ReadReportCaption(plain, true), "Grave List");
  EXPECT_EQ(ReadReportCaption(suffixed, false), "Deeds & QVWEBEXP");
  EXPECT_EQ(ReadReportCaption(suffixed, true), "Deeds ");
  EXPECT_EQ(ReadReportCaption(quoted, false), "ONeil");
  EXPECT_EQ(ReadReportCaption(untitled, true), "d.rtm");
  // Names are matched without regard to case. When the line is missing this returns the whole
  // path, while a missing caption gives the bare file name.
  EXPECT_EQ(ReadTemplateValue(untitled, "tag"), "7");
  EXPECT_EQ(ReadTemplateValue(plain, "TAG"), plain) << "no such line: the file name";
  EXPECT_THROW(ReadReportCaption(root_ + "missing.rtm", false), rtl::EFOpenError);
}

TEST_F(ReportCatalogueTest, FolderNamesShowThroughTheirAliases) {
  // A word starts after a blank and not after a hyphen, and an accented first letter or a digit is
  // left as it is.
  EXPECT_EQ(CapitalizeWords("grave reports"), "Grave Reports");
  EXPECT_EQ(CapitalizeWords("north-east side"), "North-east Side");
  EXPECT_EQ(CapitalizeWords("éa 1b"), "éa 1b");
  zin::AppIni().WriteString("DirectoryAlias", "Graves", "Plots");
  // Each part of the path is translated on its own: graves has an alias, while summary has none
  // and is just capitalized.
  EXPECT_EQ(TranslateDirectoryAlias("graves\\summary"), "Plots\\Summary");
  EXPECT_EQ(TranslateDirectoryAlias("\\graves\\\\custom\\"), "Plots\\Custom") << "blanks skipped";
  EXPECT_EQ(TranslateDirectoryAlias("graves/summary", '/'), "Plots/Summary");
}

TEST_F(ReportCatalogueTest, TheSortOrderSectionPicksAndOrdersTheFolders) {
  rtl::TStringList list;
  list.SetText("Reports\\A=/a\nGraves\\B=/b\nContacts\\C=/c\nGraves\\D=/d\n");
  EXPECT_FALSE(FilterReportsByIniSection(list, "ReportSortOrder"));
  EXPECT_EQ(list.Count(), 4) << "no section: untouched";

  // The key is the position and the value the folder. They are written in reverse to show that the
  // key decides the order. Contacts is not listed and drops out, and the two Graves lines keep
  // their order.
  zin::AppIni().WriteString("ReportSortOrder", "2", "Reports");
  zin::AppIni().WriteString("ReportSortOrder", "1", "Graves");
  ASSERT_TRUE(FilterReportsByIniSection(list, "ReportSortOrder"));
  EXPECT_EQ(list.Text(), "Graves\\B=/b\r\nGraves\\D=/d\r\nReports\\A=/a\r\n");

  rtl::TStringList only_graves;
  only_graves.SetText("Reports\\A=/a\nGraves\\B=/b\n");
  // Clears the earlier entries first, or key 2 would still let Reports through.
  zin::AppIni().EraseSection("ReportSortOrder");
  zin::AppIni().WriteString("ReportSortOrder", "1", "Graves");
  ASSERT_TRUE(FilterReportsByIniSection(only_graves, "ReportSortOrder"));
  EXPECT_EQ(only_graves.Text(), "Graves\\B=/b\r\n");
}

TEST_F(ReportCatalogueTest, TagsOrderTheTemplatesOfEachFolder) {
  struct Tagged {
    std::string caption, tag;
  };
  const std::vector<Tagged> templates = {{"T1", "1"},     {"T2", "2"}, {"T10", "10"},
                                         {"T100", "100"}, {"T5", "5"}, {"T105", "105"},
                                         {"Zed", ""},     {"Abc", "x"}};
  rtl::TStringList list;
  for (const Tagged& t : templates)
    list.Add("Graves\\" + t.caption + "=" +
             Write("Standard/Graves/" + t.caption + ".rtm", CatalogueTemplate("", t.tag)));
  // This file is never written, and its line is missing from the expected result: a template that
  // cannot be read leaves the list.
  list.Add("Graves\\Gone=" + root_ + "Standard/Graves/gone.rtm");
  // Placed first to show that folders keep the order of the list, since by name Graves would
  // precede Reports.
  list.Insert(0, "Reports\\Late=" + Write("Standard/late.rtm", CatalogueTemplate("", "3")));
  OrderReportsByTag(list);
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Names(i));
  // Tags from 100 up rank as if 100 were taken off, ahead of the equal plain tag: 100 comes before
  // 1, and 105 falls between 2 and 5. Numbers are compared as numbers, so 10 follows 5. The
  // missing tag and the non-numeric one come last, Abc before Zed although it was added later.
  EXPECT_EQ(names, (std::vector<std::string>{"Reports\\Late", "Graves\\T100", "Graves\\T1",
                                             "Graves\\T2", "Graves\\T105", "Graves\\T5",
                                             "Graves\\T10", "Graves\\Abc", "Graves\\Zed"}));
}

}  // namespace
}  // namespace cem::reports
