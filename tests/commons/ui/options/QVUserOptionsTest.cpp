/*
 * Tests a user's options from their typed getters and setters down to the rows in the database.
 * The fixture signs in the user "ann" on a fresh metadata database, and two helpers look at the
 * result from both ends: one reads the stored row directly, the other makes the service drop what
 * it holds and load again. A test that changes rows behind the service must reload before reading,
 * while one that writes through the options can check the row at once.
 */
#include "commons/ui/QVUserOptions.h"

#include <gtest/gtest.h>

#include <string>

#include "commons/ibx/IBQuery.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/ZinINIOptionsService.h"

namespace zin {
namespace {

// The options of user "ann" in a fresh metadata database.
class QVUserOptionsTest : public metatest::MetadataTest {
 protected:
  void SetUp() override {
    // The database has to exist before a user name is set, because setting it loads that user's
    // rows.
    MetadataTest::SetUp();
    meta::UserINIOptionsService().SetUserName("ann");
  }
  void TearDown() override {
    // Runs before the base class clears up, so that the shared service does not carry ann's values
    // into the next test.
    meta::UserINIOptionsService().SetUserName("");
    meta::UserINIOptionsService().ReloadData();
    MetadataTest::TearDown();
  }
  // The stored value of the user's key, "<none>" without a row.
  std::string Stored(const std::string& section, const std::string& ident) {
    const std::string where = " from USER_OPTIONS where OPT_USER = 'ann' and OPT_SECTION = '" +
                              section + "' and OPT_IDENT = '" + ident + "'";
    // Counting first keeps a missing row apart from a row with an empty value.
    if (Scalar("select count(*)" + where) == 0) return "<none>";
    // Reads through a connection of its own, so what it sees is what has been committed, not what
    // the service remembers.
    ibx::TIBDatabase database;
    database.SetDatabaseName(MetadataPath());
    database.Open();
    ibx::TIBTransaction transaction(&database);
    database.SetDefaultTransaction(&transaction);
    ibx::TIBQuery query(&database);
    query.SQL().Add("select OPT_VALUE" + where);
    query.Open();
    return query.Fields(0).AsString();
  }
  // Forgets what the service holds, so the next read comes from the database.
  // (A new user name loads the user's rows afresh.)
  static void ReadAgain() {
    // Passing through another name makes "ann" a new user again, which brings about the reload.
    meta::UserINIOptionsService().SetUserName("");
    meta::UserINIOptionsService().SetUserName("ann");
  }
};

TEST_F(QVUserOptionsTest, AFreshUserSeesTheDefaults) {
  const TQVUserOptions& options = UserOptions();
  EXPECT_TRUE(options.DefaultToGravesList());
  EXPECT_TRUE(options.DefaultToContactsList());
  EXPECT_TRUE(options.DefaultToOccsList());
  EXPECT_FALSE(options.DefaultToCemSetupList());
  EXPECT_TRUE(options.FileHasHeaders());
  EXPECT_EQ(options.ImportFile(), "");
  EXPECT_EQ(options.ImportFileType(), "");
  EXPECT_EQ(options.FieldSeparator(), TFieldSeparator::fsCommaorTab);
  EXPECT_TRUE(options.ShowGridHints());
  EXPECT_FALSE(options.ShowGridNavBar());
  EXPECT_EQ(options.MapPrintSetup(), "");
}

TEST_F(QVUserOptionsTest, PrimaryTasksAreReadFromTheWorkspaceClassNames) {
  // The key is the class name of a workspace form: TQVMGWForm governs the graves list and
  // TQVCSWForm the cemetery setup list. Both values are the reverse of the defaults, so a default
  // cannot pass for a stored value.
  Exec("insert into USER_OPTIONS values ('', '', 'ann', 'PrimaryTasks', 'TQVMGWForm', '0')");
  Exec("insert into USER_OPTIONS values ('', '', 'ann', 'PrimaryTasks', 'TQVCSWForm', '1')");
  ReadAgain();
  EXPECT_FALSE(UserOptions().DefaultToGravesList());
  EXPECT_TRUE(UserOptions().DefaultToCemSetupList());
  // No row was added for contacts, so the default still holds.
  EXPECT_TRUE(UserOptions().DefaultToContactsList());
}

TEST_F(QVUserOptionsTest, EveryWriteReachesTheDatabaseAtOnce) {
  TQVUserOptions& options = UserOptions();
  options.SetShowGridNavBar(true);
  EXPECT_TRUE(options.ShowGridNavBar());
  options.SetShowGridHints(false);
  options.SetFileHasHeaders(false);
  options.SetImportFile("/home/ann/graves 2024.csv");
  options.SetImportFileType("CSV");
  // The value itself contains semicolons and equals signs and has to come back whole.
  options.SetMapPrintSetup("printer=Office Laser;orientation=landscape;copies=2");
  // Booleans are stored as 1 and 0.
  EXPECT_EQ(Stored("General", "GridNavBar"), "1");
  EXPECT_EQ(Stored("General", "GridHints"), "0");
  EXPECT_EQ(Stored("IMPORTWIZARD", "FILEHASHEADERS"), "0");
  EXPECT_EQ(Stored("IMPORTWIZARD", "IMPORTFILE"), "/home/ann/graves 2024.csv");

  ReadAgain();
  // The same options object gives the reloaded values, so it need not be fetched again after a
  // reload.
  EXPECT_TRUE(options.ShowGridNavBar());
  EXPECT_FALSE(options.ShowGridHints());
  EXPECT_FALSE(options.FileHasHeaders());
  EXPECT_EQ(options.ImportFile(), "/home/ann/graves 2024.csv");
  EXPECT_EQ(options.ImportFileType(), "CSV");
  EXPECT_EQ(options.MapPrintSetup(), "printer=Office Laser;orientation=landscape;copies=2");
}

TEST_F(QVUserOptionsTest, FieldSeparatorsWithoutATextReadBackAsCommaOrTab) {
  struct Case {
    TFieldSeparator written;
    const char* stored;
    TFieldSeparator read;
  };
  const Case cases[] = {
      {TFieldSeparator::fsExcel, "EXCEL", TFieldSeparator::fsExcel},
      {TFieldSeparator::fsCommaorTab, "AUTODETECT", TFieldSeparator::fsCommaorTab},
      {TFieldSeparator::fsTab, "<none>", TFieldSeparator::fsCommaorTab},
      {TFieldSeparator::fsComma, "<none>", TFieldSeparator::fsCommaorTab},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    UserOptions().SetFieldSeparator(c.written);
    // An emptied value is no row at all in the store.
    EXPECT_EQ(Stored("IMPORTWIZARD", "FIELDSEPARATOR"), c.stored);
    ReadAgain();
    EXPECT_EQ(UserOptions().FieldSeparator(), c.read);
  }
  // The last case left no row, so this one can be inserted. Even a stored TAB is not recognised
  // and reads as comma or tab.
  Exec("insert into USER_OPTIONS values ('', '', 'ann', 'IMPORTWIZARD', 'FIELDSEPARATOR', 'TAB')");
  ReadAgain();
  EXPECT_EQ(UserOptions().FieldSeparator(), TFieldSeparator::fsCommaorTab);
}

TEST_F(QVUserOptionsTest, ResetShowsSilencedOptionalMessagesAgain) {
  ScopedRecordingDialogs dialogs;
  // Answers Yes and also asks not to be shown the message again, which is what silences it.
  dialogs->Answer(mrYes, true);
  ShowOptionalMessageDialog("A contact of that name exists.", TMsgDlgType::mtWarning,
                            {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0, mrYes, "DUPCONTACT");
  // Reloading proves that the silence was stored and not just remembered.
  ReadAgain();
  EXPECT_FALSE(IsOptionalMessageShown("DUPCONTACT"));
  UserOptions().ResetOptionalMessages();
  // Resetting deletes the row; without one the message counts as shown.
  EXPECT_EQ(Stored(kShowOptionalMessagesSection, "DUPCONTACT"), "<none>");
  ReadAgain();
  EXPECT_TRUE(IsOptionalMessageShown("DUPCONTACT"));
}

TEST_F(QVUserOptionsTest, WritingWithoutUserOptionsIsRefusedAndReadsGiveDefaults) {
  // Kept so that it can be put back at the end; the service is shared, and later tests need it.
  const auto installed = UserINIOptionsService();
  SetUserINIOptionsService(nullptr);
  // Without a service reading still works and gives the default, whereas writing raises an error
  // instead of losing the value silently.
  EXPECT_TRUE(UserOptions().DefaultToGravesList());
  EXPECT_THROW(UserOptions().SetShowGridNavBar(true), rtl::Exception);
  EXPECT_THROW(UserOptions().ResetOptionalMessages(), rtl::Exception);
  SetUserINIOptionsService(installed);
}

}  // namespace
}  // namespace zin
