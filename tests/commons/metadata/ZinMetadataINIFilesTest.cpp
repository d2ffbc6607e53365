/*
 * Option rows of the metadata database are served here as if they were INI files, and these tests
 * check both directions. The kind of the service decides which rows it sees: those of one
 * application, those shared by a suite, or those of one user. Changes made through the INI object
 * are written to the tables by UpdateFile, and the tests confirm them with SQL. A user file also
 * depends on SetUserName, which switches its contents and informs observers.
 */
#include "commons/metadata/ZinMetadataINIFiles.h"

#include <gtest/gtest.h>

#include "commons/metadata/MetadataTestSupport.h"

namespace meta {
namespace {

class ZinMetadataINIFilesTest : public metatest::MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    // The values are suite, application, section, identifier and value. 'b' goes in before 'a' so
    // that sorted reading can be told from the order of insertion, and its value has blanks to be
    // trimmed.
    Exec("insert into APP_OPTIONS values ('s', 'a', 'Sec', 'b', ' padded ')");
    Exec("insert into APP_OPTIONS values ('s', 'a', 'Sec', 'a', 'first')");
    // The row differs from the others in its application, so the service for 'a' must not see it.
    Exec("insert into APP_OPTIONS values ('s', 'other', 'Sec', 'c', 'not ours')");
  }
  // A test gets an instance of its own here, so changes to it do not reach the shared services.
  std::unique_ptr<TZinINIOptionsService> Service(TMetadataINIKind kind) {
    auto service = std::make_unique<TZinINIOptionsService>(kind);
    service->SetSuite("s");
    service->SetAppCode("a");
    service->SetServerName("<local>");
    return service;
  }
};

TEST_F(ZinMetadataINIFilesTest, ApplicationFileLoadsItsRowsTrimmedAndInOrder) {
  auto service = Service(TMetadataINIKind::kApplication);
  zin::TCustomIniFile& ini = service->INI();
  rtl::TStringList lines;
  ini.ReadSectionValues("sec", lines);  // sections match without regard to case
  EXPECT_EQ(lines.ToVector(), (std::vector<std::string>{"a=first", "b=padded"}));
  EXPECT_EQ(ini.ReadString("Sec", "c", "none"), "none");
  // Reading must also close the storage that it opened.
  EXPECT_FALSE(KmdStorage().Active());
}

TEST_F(ZinMetadataINIFilesTest, WritingBackKeepsRowsOthersAddedAndDeletesOnlyErasedKeys) {
  auto service = Service(TMetadataINIKind::kApplication);
  zin::TCustomIniFile& ini = service->INI();
  // The row is added behind the service's back. Writing must therefore work key by key; replacing
  // the whole set of rows would lose it.
  Exec("insert into APP_OPTIONS values ('s', 'a', 'Sec', 'elsewhere', 'written meanwhile')");
  ini.WriteString("Sec", "a", "changed");
  ini.WriteString("New", "k", "v");
  ini.DeleteKey("Sec", "b");
  ini.UpdateFile();
  EXPECT_EQ(Scalar("select count(*) from APP_OPTIONS where OPT_IDENT = 'elsewhere'"), 1);
  EXPECT_EQ(Scalar("select count(*) from APP_OPTIONS where OPT_IDENT = 'b'"), 0);
  EXPECT_EQ(Scalar("select count(*) from APP_OPTIONS where OPT_IDENT = 'a' and OPT_VALUE = 'changed'"), 1);
  EXPECT_EQ(Scalar("select count(*) from APP_OPTIONS where OPT_SECTION = 'New' and OPT_VALUE = 'v'"), 1);
  EXPECT_EQ(Scalar("select count(*) from APP_OPTIONS where OPT_APP = 'other'"), 1);
  // Erasing a section goes further than deleting a key: the 'elsewhere' row goes too, while rows
  // of other applications are outside its reach.
  ini.EraseSection("Sec");
  ini.UpdateFile();
  EXPECT_EQ(Scalar("select count(*) from APP_OPTIONS where OPT_APP = 'a' and OPT_SECTION = 'Sec'"), 0);
}

TEST_F(ZinMetadataINIFilesTest, SuiteFileServesTheRowsOfApplicationStar) {
  Exec("insert into APP_OPTIONS values ('s', '*', 'Suite', 'k', 'shared')");
  // The service is given the application code 'a', but this kind reads the rows of '*' and does
  // not fall back to those of 'a'.
  auto service = Service(TMetadataINIKind::kSuite);
  EXPECT_EQ(service->INI().ReadString("Suite", "k", ""), "shared");
  EXPECT_EQ(service->INI().ReadString("Sec", "a", "none"), "none");
}

TEST_F(ZinMetadataINIFilesTest, UserFileNeedsAUserAndDeletesEmptiedRows) {
  Exec("insert into USER_OPTIONS values ('s', 'a', 'ann', 'Grid', 'width', '120')");
  Exec("insert into USER_OPTIONS values ('s', 'a', 'ann', 'Grid', 'blank', '')");
  auto service = Service(TMetadataINIKind::kUser);
  // The reference is taken before a user is set and used again afterwards, so changing the user
  // must refill this object and not replace it.
  zin::TCustomIniFile& ini = service->INI();
  // Without a user, reading quietly gives the default, while writing raises an error.
  EXPECT_EQ(ini.ReadString("Grid", "width", "default"), "default");
  try {
    ini.WriteString("Grid", "width", "1");
    ADD_FAILURE() << "a user option was written without a user";
  } catch (const rtl::Exception& error) {
    EXPECT_EQ(error.Message(), "Cannot update user options with no username set");
  }
  service->SetUserName("ann");
  EXPECT_EQ(ini.ReadString("Grid", "width", ""), "120");
  // A row with an empty value counts as no value at all.
  EXPECT_FALSE(ini.ValueExists("Grid", "blank"));
  // Accordingly, writing an empty value deletes the row on update instead of storing a blank.
  ini.WriteString("Grid", "width", "");
  ini.WriteString("Grid", "height", "80");
  ini.UpdateFile();
  EXPECT_EQ(Scalar("select count(*) from USER_OPTIONS where OPT_IDENT = 'width'"), 0);
  EXPECT_EQ(Scalar("select count(*) from USER_OPTIONS where OPT_IDENT = 'height' and OPT_USER = 'ann'"), 1);
}

TEST_F(ZinMetadataINIFilesTest, ObserversHearOfANewUserOnly) {
  // The counter is declared before the proxy because the callback refers to it and must not
  // outlive it.
  int heard = 0;
  TZinUserMetadataProxy proxy([&](TZinUserMetadataProxy*, zin::TCustomIniFile&) { ++heard; });
  TZinINIOptionsService& users = UserINIOptionsService();
  users.SetServerName("<local>");
  users.SetUserName("bob");
  // The same name again is no change and is not reported; going back to no user is one, which
  // makes two calls.
  users.SetUserName("bob");
  EXPECT_EQ(heard, 1);
  users.SetUserName("");
  EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace meta
