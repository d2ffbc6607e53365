/*
 * These tests check how application-wide option rows are copied to a user, and how lines of an old
 * INI file are moved into the option tables. SetUp writes rows by SQL and makes the shared option
 * services read them; a test then runs Execute and counts rows by SQL to see what was really
 * stored. A section is the unit of copying: one row of the user's own in it is enough to keep the
 * application's lines out.
 */
#include "commons/metadata/ZinKestalMetadataSync.h"

#include <gtest/gtest.h>

#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/utils/IniFiles.h"

namespace meta {
namespace {

class ZinKestalMetadataSyncTest : public metatest::MetadataTest {
 protected:
  // The base prepares the database first, then come the rows, then the reloads that make them
  // visible to the services. The user is set last.
  void SetUp() override {
    MetadataTest::SetUp();
    for (const char* row :
         {"'Graves', 'cols', 'a,b'", "'Deeds', 'cols', 'c'", "'PrimaryTasks', 'task', 'x'",
          "'TCEMOverviewForm', 'cols', 'r'", "'Esri', 'UserUsesEsri', '1'"})
      Exec(std::string("insert into APP_OPTIONS values ('', '', ") + row + ")");
    // The user has a 'Deeds' line already, so the application's 'c' must not replace 'mine'.
    Exec("insert into USER_OPTIONS values ('', '', 'ann', 'Deeds', 'cols', 'mine')");
    AppINIOptionsService().SetServerName("<local>");
    AppINIOptionsService().ReloadData();
    UserINIOptionsService().SetServerName("<local>");
    UserINIOptionsService().ReloadData();
    UserINIOptionsService().SetUserName("ann");
  }
  // Both services are shared and outlive the test. They are told to reload so that these rows do
  // not linger for the next one, and this comes before the base clears up.
  void TearDown() override {
    AppINIOptionsService().ReloadData();
    UserINIOptionsService().ReloadData();
    MetadataTest::TearDown();
  }
  std::int64_t UserRows(const std::string& where) {
    return Scalar("select count(*) from USER_OPTIONS where OPT_USER = 'ann' and " + where);
  }
};

TEST_F(ZinKestalMetadataSyncTest, UserGetsTheApplicationLinesOfSectionsTheyHaveNone) {
  TQVKestalMetadataSyncAppUserOptions sync(Root("bin/qv400.ini"));
  sync.Execute();
  EXPECT_EQ(UserRows("OPT_SECTION = 'Graves' and OPT_VALUE = 'a,b'"), 1);
  EXPECT_EQ(UserRows("OPT_SECTION = 'Deeds' and OPT_VALUE = 'mine'"), 1);
  EXPECT_EQ(UserRows("OPT_SECTION = 'PrimaryTasks'"), 1);
  EXPECT_EQ(UserRows("OPT_SECTION = 'TCEMOverviewForm' and OPT_VALUE = 'r'"), 1);
  EXPECT_EQ(UserRows("OPT_SECTION = 'Esri' and OPT_IDENT = 'UserUsesEsri' and OPT_VALUE = '1'"), 1);
  // Clear takes the user's own 'Deeds' line along with the copied ones, but leaves 'PrimaryTasks'
  // and 'Esri' alone.
  sync.Clear();
  EXPECT_EQ(UserRows("OPT_SECTION in ('Graves', 'Deeds', 'TCEMOverviewForm')"), 0);
  EXPECT_EQ(UserRows("OPT_SECTION = 'PrimaryTasks'"), 1);
  EXPECT_EQ(UserRows("OPT_SECTION = 'Esri'"), 1);
}

TEST_F(ZinKestalMetadataSyncTest, AUserWithMapOptionsOfTheirOwnKeepsThem) {
  // This row is written after SetUp has already set the user, so the service has to be made to
  // read again.
  Exec("insert into USER_OPTIONS values ('', '', 'ann', 'Esri', 'LastUsedAttr', '3')");
  // Another name and back reads the user's rows again.
  UserINIOptionsService().SetUserName("bob");
  UserINIOptionsService().SetUserName("ann");
  TQVKestalMetadataSyncAppUserOptions sync(Root("bin/qv400.ini"));
  sync.Execute();
  // The identifiers differ, yet 'UserUsesEsri' is not copied, because the user already has a row
  // in that section.
  EXPECT_EQ(UserRows("OPT_SECTION = 'Esri' and OPT_IDENT = 'UserUsesEsri'"), 0);
  EXPECT_EQ(UserRows("OPT_SECTION = 'Esri' and OPT_IDENT = 'LastUsedAttr'"), 1);
}

TEST_F(ZinKestalMetadataSyncTest, OldIniFileGivesUpItsReportsAndWebSitesLinesOnce) {
  const std::string old_file = Root("bin/qv400.ini");
  zin::TIniFile old_ini(old_file);
  // A report line of the old form section moves to the section 'TQVMGWForm'. 'Width' is not
  // carried over, but it goes from the file with the rest of its section.
  old_ini.WriteString("TQVGravesChildForm", "ReportsLast", "r1");
  old_ini.WriteString("TQVGravesChildForm", "Width", "9");
  old_ini.WriteString("WebSites", "Home", "http://example.org");
  TQVKestalMetadataSyncAppUserOptions sync(old_file);
  sync.Execute();
  EXPECT_EQ(UserRows("OPT_SECTION = 'TQVMGWForm' and OPT_IDENT = 'ReportsLast'"), 1);
  EXPECT_EQ(UserRows("OPT_IDENT = 'Width'"), 0);
  // Web sites become application options, not options of the user.
  EXPECT_EQ(Scalar("select count(*) from APP_OPTIONS where OPT_SECTION = 'WebSites'"), 1);
  rtl::TStringList left;
  old_ini.ReadSectionValues("TQVGravesChildForm", left);
  // The emptied sections are what makes the move happen once: a second run would find nothing left
  // to take.
  EXPECT_EQ(left.Count(), 0);
  old_ini.ReadSectionValues("WebSites", left);
  EXPECT_EQ(left.Count(), 0);
}

}  // namespace
}  // namespace meta
