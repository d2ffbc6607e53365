// The options record TCEMOption: its converted properties over the options
// row (texts stored as "n/a", exact and loose y flags, one-letter choices,
// the composed address), and deed numbering on the certificate generator of
// a fresh database.
#include "cem/rules/CEMOptionBusinessRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/QvOptionsStore.h"
#include "cem/ddl/UserOnlyStoreTest.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/ClassInfo.h"
#include "rtl/Exceptions.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

// A column of the options row by its database name.
std::string Column(const TCEMOption& option, std::string_view name) {
  // std::get throws if the column does not hold a string, so asking for a column of another type
  // fails the test instead of giving an empty text.
  return std::get<std::string>(option.GetColumn(kQvOptionsTable.IndexOf(name)));
}
void SetColumn(TCEMOption& option, std::string_view name, const std::string& value) {
  // Writing by column bypasses the converted properties, which lets a test plant values they would
  // not write themselves, such as "Y" or "X".
  option.SetColumn(kQvOptionsTable.IndexOf(name), value);
}
// A published property of the record, read and written by name.
rtl::PropValue Get(const TCEMOption& option, std::string_view prop) {
  const rtl::PropInfo* info = TCEMOption::StaticClassInfo().FindProp(prop);
  // A misspelled name in one of the case tables ends the test with that name in the message,
  // before the null pointer is used.
  if (info == nullptr) throw std::runtime_error("no property " + std::string(prop));
  return info->Get(option);
}
void Set(TCEMOption& option, std::string_view prop, const rtl::PropValue& value) {
  const rtl::PropInfo* info = TCEMOption::StaticClassInfo().FindProp(prop);
  if (info == nullptr) throw std::runtime_error("no property " + std::string(prop));
  info->Set(option, value);
}

class CEMOptionBusinessRulesTest : public UserOnlyStoreTest {
 protected:
  // The cast holds because list_ is created with TCEMOption as its entry class.
  TCEMOption& NewOption() { return *static_cast<TCEMOption*>(list_.Add()); }

  TQvOptions list_{nullptr, TCEMOption::StaticClassInfo()};
};

TEST_F(CEMOptionBusinessRulesTest, NotApplicableTextsReadEmptyAndEmptyIsStoredAsNotApplicable) {
  struct Case {
    std::string_view prop, column;
  };
  constexpr Case kCases[] = {{"OrganizationNameStr", "ORGANIZATION_NAME"},
                             {"PrimaryContactStr", "PRIMARY_CONTACT"},
                             {"TitleStr", "TITLE"},
                             {"Address1Str", "ADDRESS1"},
                             {"Address2Str", "ADDRESS2"},
                             {"CityStr", "CITY"},
                             {"StateprovStr", "STATEPROV"},
                             {"ZipcodeStr", "ZIPCODE"},
                             {"WebExportPathStr", "WEBEXPORTPATH"},
                             {"GisUrlStr", "GIS_URL"}};
  // One row serves all the cases, as each case touches a column of its own.
  TCEMOption& option = NewOption();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.prop);
    SetColumn(option, c.column, "n/a");
    EXPECT_EQ(Get(option, c.prop).AsString(), "");
    SetColumn(option, c.column, "N/A");
    EXPECT_EQ(Get(option, c.prop).AsString(), "N/A") << "only the exact lower-case text";
    Set(option, c.prop, std::string("x"));
    EXPECT_EQ(Column(option, c.column), "x");
    // Empty goes in as "n/a" and "n/a" reads as empty, so clearing a text and reading it back
    // agree, while the column itself never shows an empty string.
    Set(option, c.prop, std::string());
    EXPECT_EQ(Column(option, c.column), "n/a");
  }
}

TEST_F(CEMOptionBusinessRulesTest, FlagsReadExactOrLooseAndWriteLowerCaseLetters) {
  struct Case {
    std::string_view prop, column;
    bool loose;
  };
  // An exact flag is true for "y" alone, while a loose one also accepts "Y" and "Yes". The third
  // member therefore doubles as the expected reading of those two texts below. Writing makes no
  // difference between the two kinds.
  constexpr Case kCases[] = {{"AutoIncrementDeedBool", "AUTOINCREMENTDEED", false},
                             {"AutoAssignOccupantLevel", "AUTOASSIGNOCCUPANTLVL", false},
                             {"RequiredeednbrBool", "REQUIREDEEDNBR_YN", false},
                             {"AssignDateOnAddBool", "ASSIGN_DATE_ON_ADDYN", false},
                             {"AssignDateOnStatchangeBool", "ASSIGN_DATE_ON_STATCHANGEYN", false},
                             {"DefaultToPrimaryBool", "DEFAULTTOPRIMARY", true},
                             {"DefaultWebExportBool", "DEFAULT_WEB_EXPORT_YN", true},
                             {"SkipWithNoRulesBool", "SKIP_WITH_NO_RULESYN", true},
                             {"ImageDefaultFullSizeBool", "IMAGE_DEFAULT_FULLSIZE_YN", true},
                             {"ImageDefaultBestFitBool", "IMAGE_DEFAULT_BESTFIT_YN", true},
                             {"ShowemerforBool", "SHOWEMERFORYN", true},
                             {"DefaultTitleBool", "DEFAULT_TITLEYN", true}};
  TCEMOption& option = NewOption();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.prop);
    SetColumn(option, c.column, "y");
    EXPECT_TRUE(Get(option, c.prop).AsBoolean());
    SetColumn(option, c.column, "Y");
    EXPECT_EQ(Get(option, c.prop).AsBoolean(), c.loose);
    SetColumn(option, c.column, "Yes");
    EXPECT_EQ(Get(option, c.prop).AsBoolean(), c.loose);
    Set(option, c.prop, true);
    EXPECT_EQ(Column(option, c.column), "y");
    Set(option, c.prop, false);
    EXPECT_EQ(Column(option, c.column), "n");
  }
  // This property is the reverse of AutoAssignOccupantLevel on the same column, so true is stored
  // as "n".
  option.SetManualAssignOccupantLevel(true);
  EXPECT_EQ(Column(option, "AUTOASSIGNOCCUPANTLVL"), "n");
}

TEST_F(CEMOptionBusinessRulesTest, ChoicesFallBackOnUnknownLettersAndGroupsWriteOnlyOnTrue) {
  TCEMOption& option = NewOption();
  // The same unknown letter gives different answers: images fall back to copying, documents to
  // being left where they are.
  SetColumn(option, "IMAGECOPYMODE", "X");
  SetColumn(option, "DOCCOPYMODE", "X");
  EXPECT_EQ(option.GetCopyModeForImages(), TZINCopyMode::cmCopy);
  EXPECT_EQ(option.GetCopyModeForDocuments(), TZINCopyMode::cmLeave);
  // The relative path choice is stored as "C" for images but as "L" for documents, so one enum
  // value does not mean one letter in both columns.
  option.SetCopyModeForImages(TZINCopyMode::cmLeaveButUseRelativePath);
  option.SetCopyModeForDocuments(TZINCopyMode::cmLeaveButUseRelativePath);
  EXPECT_EQ(Column(option, "IMAGECOPYMODE"), "C");
  EXPECT_EQ(Column(option, "DOCCOPYMODE"), "L");
  option.SetCopyModeForImages(TZINCopyMode::cmMove);
  option.SetCopyModeForDocuments(TZINCopyMode::cmCopy);
  EXPECT_EQ(option.GetCopyModeForImages(), TZINCopyMode::cmMove);
  EXPECT_EQ(option.GetCopyModeForDocuments(), TZINCopyMode::cmCopy);

  // Several yes/no properties share this one column, like a group of radio buttons. Only the one
  // set to true writes its letter. If false wrote as well, switching one button off could
  // overwrite the letter another had just stored.
  SetColumn(option, "AUTO_CORRECT_CASE", "p");
  option.SetUpperCaseBool(false);
  EXPECT_EQ(Column(option, "AUTO_CORRECT_CASE"), "p") << "false changes nothing";
  EXPECT_TRUE(option.GetProperCaseBool());
  option.SetUpperCaseBool(true);
  EXPECT_EQ(option.GetAutoCorrectCaseEnum(), zin::TCleanupCharCaseType::ccUpper);
  // A letter that belongs to no choice reads as no correction at all.
  SetColumn(option, "AUTO_CORRECT_CASE", "x");
  EXPECT_TRUE(option.GetNoAutoCorrectBool());

  option.SetGraveSearchByOccBool(true);
  EXPECT_FALSE(option.GetGraveSearchByOwnerBool());
  // False is ignored here too: the search stays on occupants until the owner property is set to
  // true.
  option.SetGraveSearchByOccBool(false);
  EXPECT_TRUE(option.GetGraveSearchByOccBool());
  option.SetUniqueToCemetery(true);
  EXPECT_EQ(Column(option, "INTERMENT_USE"), "c");
  // The earlier "c" survives, since switching the global choice off does not select anything in
  // its place.
  option.SetUniqueGlobally(false);
  EXPECT_TRUE(option.GetUniqueToCemetery());
}

TEST_F(CEMOptionBusinessRulesTest, BlankSettingsFallBackToTheirDefaults) {
  TCEMOption& option = NewOption();
  // A text that is not a number ends up as label 1, and no exception is thrown.
  option.SetGisDefaultLabelStr("abc");
  EXPECT_EQ(option.GetGisDefaultLabel(), 1);
  option.SetGisDefaultLabelStr("7");
  EXPECT_EQ(option.GetGisDefaultLabelStr(), "7");
  // Blanks alone count as empty and bring back the default list.
  option.SetGisBubbleInfoStr("  ");
  EXPECT_EQ(option.GetGisBubbleInfo(), "1,2,8");
  // The default is visible through the plain getter as well as the converted one, so neither ever
  // returns an empty format here.
  option.SetIntermentFormatStr("");
  EXPECT_EQ(option.GetIntermentFormat(), "#");
  EXPECT_EQ(option.GetIntermentFormatStr(), "#");
  option.SetOccupantlevelcaption("");
  EXPECT_EQ(option.GetOccLevelCaption(), "Level");

  EXPECT_EQ(option.GetOstrellaCustomerId(), NullString) << "a new row holds NULL";
  EXPECT_EQ(option.GetOstrellaCustomerIdStr(), "");
  option.SetOstrellaCustomerIdStr("C-9");
  // Writing an empty text over "C-9" puts NULL back, the state of a new row, and not an empty
  // string.
  option.SetOstrellaCustomerIdStr("");
  EXPECT_EQ(option.GetOstrellaCustomerId(), NullString);

  // The text runs red, green, blue and the number blue, green, red. In 00FF80 red is 00, green FF
  // and blue 80, which makes 0x80FF00. The other way round, 0x0000FF has only its red byte set and
  // is written as FF0000.
  option.SetGisDefaultHighlightColor("00FF80");
  EXPECT_EQ(option.GetGIS_DefaultHighlight_Color(), 0x80FF00u) << "the colour's blue-green-red";
  option.SetGIS_DefaultHighlight_Color(0x0000FFu);
  EXPECT_EQ(option.GetGisDefaultHighlightColor(), "FF0000");
  // Unlike the settings above, the colour has no default: the setter accepts an empty text, and
  // the getter then throws. A caller has to expect that exception.
  option.SetGisDefaultHighlightColor("");
  EXPECT_THROW(option.GetGIS_DefaultHighlight_Color(), rtl::EConvertError);

  // An unreadable date reads back as empty. A readable one is taken as month, day, year, so
  // 5/1/2024 is the first of May.
  option.SetExportSinceDateStr("not a date");
  EXPECT_EQ(option.GetExportSinceDateStr(), "");
  option.SetExportSinceDateStr("5/1/2024");
  EXPECT_EQ(option.GetExportsincedate(), rtl::EncodeDate(2024, 5, 1));
}

TEST_F(CEMOptionBusinessRulesTest, MailingLinesMoveUpOnlyForMissingTitleAndContact) {
  TCEMOption& option = NewOption();
  // With no city, state or zip code the composed line is empty, without a stray comma or blank.
  EXPECT_EQ(option.GetCitySTZip(), "");
  option.SetOrganizationNameStr("Oak Hill Association");
  option.SetPrimaryContactStr("Ann Lee");
  option.SetAddress1Str("1 Main St");
  option.SetCityStr("Springfield");
  option.SetStateprovStr("IL");
  // The hyphen left over from a zip code without its extension is dropped from the composed line.
  option.SetZipcodeStr("62701-");
  EXPECT_EQ(option.GetCitySTZip(), "Springfield, IL 62701");
  const std::vector<std::string> lines = {option.GetMailingLine1(), option.GetMailingLine2(),
                                          option.GetMailingLine3(), option.GetMailingLine4(),
                                          option.GetMailingLine5(), option.GetMailingLine6()};
  EXPECT_EQ(lines, (std::vector<std::string>{"Oak Hill Association", "Ann Lee", "1 Main St", "",
                                             "Springfield, IL 62701", ""}));
  // With a title all six places are taken, so the city line goes from 5 to 6.
  option.SetTitleStr("Board");
  EXPECT_EQ(option.GetMailingLine2(), "Board");
  EXPECT_EQ(option.GetMailingLine6(), "Springfield, IL 62701");
}

TEST_F(CEMOptionBusinessRulesTest, DefaultAddressOffClearsTheDefaultsAndMakesThemReadOnly) {
  TCEMOption& option = NewOption();
  option.SetDefaultAddressBool(true);
  option.SetDefaultCity("Springfield");
  EXPECT_FALSE(option.IsPropReadOnly("DefaultCity"));
  // Switching the default address off does two things: it empties the stored default city, and it
  // locks the default fields so that no new value is entered while they are not in use.
  option.SetDefaultAddressBool(false);
  EXPECT_EQ(option.GetDefaultCity(), "");
  EXPECT_TRUE(option.IsPropReadOnly("DefaultCity"));
  EXPECT_TRUE(option.IsPropReadOnly("DefaultZipCode"));
}

// A subscriber that keeps the property names and metadata deliveries it gets.
class RecordingSubscriber : public zin::IZINUISubscriber {
 public:
  void DoUpdates(const zin::TUpdateUIFlags&) override {}
  // Names pile up over several deliveries, so a test that wants only the latest ones has to clear
  // props first.
  void DoUpdates(const rtl::TStringList& changes) override {
    for (int i = 0; i < changes.Count(); ++i) props.push_back(changes[i]);
  }
  void DoMetadataUpdates() override { ++metadata; }
  // The message is handed back unchanged, because the return value is the text that goes on from
  // here.
  std::string ReceiveError(const std::string& err_msg, bool&) override { return err_msg; }
  void RequestFocus(const std::string&, bool&) override {}
  void DetachUI() override {}

  std::vector<std::string> props;
  int metadata = 0;
};

TEST_F(CEMOptionBusinessRulesTest, PublisherHearsOfTheSideEffectsOfNumberingSwitches) {
  TCEMOption& option = NewOption();
  zin::TZINUIPublisher publisher;
  auto subscriber = std::make_shared<RecordingSubscriber>();
  publisher.Subscribe(subscriber);
  option.SetPublisher(&publisher);

  // Deed format and next number have a meaning only while numbers are assigned automatically, so
  // switching that off locks both. The subscriber gets their names in lower case and a single
  // metadata delivery.
  option.SetAutoIncrementDeedBool(false);
  EXPECT_TRUE(option.IsPropReadOnly("DeedNumberFormatStr"));
  EXPECT_TRUE(option.IsPropReadOnly("NextCertNumber"));
  EXPECT_EQ(subscriber->props, (std::vector<std::string>{"deednumberformatstr", "nextcertnumber"}));
  EXPECT_EQ(subscriber->metadata, 1);
  option.SetAutoIncrementDeedBool(true);
  EXPECT_FALSE(option.IsPropReadOnly("DeedNumberFormatStr"));

  // Drops the names delivered so far, including any from switching the numbering back on, so that
  // the comparison below covers the interment settings alone.
  subscriber->props.clear();
  // With numbers unique to a cemetery the one global next number is locked, and its name is
  // published.
  option.SetUniqueToCemetery(true);
  EXPECT_TRUE(option.IsPropReadOnly("NextIntermentNumber"));
  // The blank format is replaced by a default, and the property is published under its own name.
  option.SetIntermentFormatStr(" ");
  EXPECT_EQ(subscriber->props,
            (std::vector<std::string>{"nextintermentnumber", "intermentformatstr"}));
}

// The record on a fresh database, through the global store.
class CEMOptionBusinessRulesStoreTest : public testsupport::DatabaseTest {
 protected:
  // The global store outlives the test, so everything OpenGlobalStore set is undone here: the
  // entry class, the parameters and the database name. The store is closed first, and the base
  // class runs last, after the connection to its database has ended. Without the Clear the user
  // name would be added once more by each test.
  void TearDown() override {
    TStorage* store = CemStorage();
    store->Close();
    SetQvOptionClass(*store, TDefaultQvOption::StaticClassInfo());
    store->Database().Params().Clear();
    store->Database().SetDatabaseName("");
    DatabaseTest::TearDown();
  }
  // Opens the global store with TCEMOption as the options' entry class; rows
  // must be stored before.
  TStorage& OpenGlobalStore() {
    TStorage* store = CemStorage();
    // Entry class, database name and user are all set before Open, which connects with them.
    SetQvOptionClass(*store, TCEMOption::StaticClassInfo());
    store->Database().SetDatabaseName(DatabasePath());
    store->Database().Params().Add("user_name=SYSDBA");
    store->Open();
    return *store;
  }
};

TEST_F(CEMOptionBusinessRulesStoreTest, DeedNumbersComeFromTheCertificateGeneratorAndTheFormat) {
  // The sequence is set before the store opens. All the numbers below follow from this 1234.
  Database().RunSql("alter sequence qv_certificate_ids restart with 1234;");
  OpenGlobalStore();
  // This list is separate from the store's cache, so the test plays the part of loading: it fills
  // the columns and then calls DataInitialized. That call must come after the setters, because it
  // keeps the format and the next number for later.
  TQvOptions list(nullptr, TCEMOption::StaticClassInfo());
  auto& option = *static_cast<TCEMOption*>(list.Add());
  option.SetDeednumberformat("n/a");
  option.SetAutoincrementdeed("y");
  option.DataInitialized();  // as the store does after reading the row

  // With automatic numbering on, a stored "n/a" is shown as the plain format "#".
  EXPECT_EQ(option.GetDeedNumberFormatStr(), "#");
  EXPECT_EQ(option.GetDefaultCertificateNbr(), "1234");
  option.SetDeedNumberFormatStr("A-#");
  EXPECT_EQ(option.GetDefaultCertificateNbr(), "A-1234");
  // Every # is replaced by the number, so two of them give 1234 twice in a row.
  option.SetDeedNumberFormatStr("##");
  EXPECT_EQ(option.GetDefaultCertificateNbr(), "12341234");

  // Zero and negative numbers are ignored without an exception, and the generator's 1234 stays.
  option.SetNextCertNumber(0);
  option.SetNextCertNumber(-5);
  EXPECT_EQ(option.GetNextCertNumber(), 1234);
  option.IncrementNextCertNbr(1);
  EXPECT_EQ(option.GetNextCertNumber(), 1235) << "the generator advanced at once";

  // Switching off stores "n/a" as the format and makes number and format read as 0 and empty. The
  // generator itself is not turned back.
  option.SetAutoIncrementDeedBool(false);
  EXPECT_EQ(option.GetDeednumberformat(), "n/a");
  EXPECT_EQ(option.GetDeedNumberFormatStr(), "");
  EXPECT_EQ(option.GetDefaultCertificateNbr(), "");
  EXPECT_EQ(option.GetNextCertNumber(), 0);
  // Switching on again restores what was kept at load: the format is "#" and not the later "##",
  // and the number is 1234 although the generator has already reached 1235.
  option.SetAutoIncrementDeedBool(true);
  EXPECT_EQ(option.GetDeedNumberFormatStr(), "#") << "the format as loaded";
  EXPECT_EQ(option.GetNextCertNumber(), 1234) << "the number read at load";
}

TEST_F(CEMOptionBusinessRulesStoreTest, FindReadsTheDatabaseRowOnceAndItsChangesAreSaved) {
  // A fresh database already has its options row, so an update is enough. It runs before the store
  // opens, so that find loads these values.
  Database().RunSql(
      "update QV_OPTIONS set WEBEXPORTPATH = '/srv/web/', AUTOINCREMENTDEED = 'y';"
      "alter sequence qv_certificate_ids restart with 41;");
  TStorage& store = OpenGlobalStore();
  TCEMOption* option = TCEMOption::find();
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->GetWebExportPathStr(), "/srv/web/");
  EXPECT_EQ(option->GetNextCertNumber(), 41) << "loaded with the generator's value";
  EXPECT_EQ(option->GetExportSinceDateStr(), "") << "the blank date: a full export";

  option->SetExportsincedate(rtl::EncodeDate(2024, 5, 1));
  // The pointers are compared, not the contents: a second read that built a new row would lose the
  // unsaved date.
  EXPECT_EQ(CurrentOption(), option) << "the cached row, with its change";
  EXPECT_EQ(TCEMOption::find(), option);
  store.ApplyUpdates();
  EXPECT_EQ(CurrentOption()->GetExportsincedate(), rtl::EncodeDate(2024, 5, 1));
}

TEST_F(CEMOptionBusinessRulesStoreTest, OnAnEmptyTableFindAddsOneRowAndCurrentOptionRefuses) {
  Database().RunSql("delete from QV_OPTIONS;");
  TStorage& store = OpenGlobalStore();
  // CurrentOption expects the row to exist and throws if it does not, whereas find adds one. The
  // order matters, since after find the refusal could no longer be shown.
  EXPECT_THROW(CurrentOption(), rtl::EAssertionFailed);
  TCEMOption* added = TCEMOption::find();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(TCEMOption::find(), added) << "the second find returns the same row";
  EXPECT_EQ(QvOptionsCache(store)->Count(), 1);
  // The next number is taken from the generator when a row is loaded. This one was added in
  // memory, so it stays 0.
  EXPECT_EQ(added->GetNextCertNumber(), 0) << "a row never loaded";
  added->SetWebExportPathStr("");
  store.ApplyUpdates();

  TCustomQvOption* saved = CurrentOption();
  EXPECT_EQ(saved->GetWebexportpath(), "n/a");
  // The interment number was never set, and the save leaves it null instead of turning it into 0.
  // The count below shows that saving did not produce a second row.
  EXPECT_EQ(saved->GetNextIntermentNumber(), NullInteger);
  EXPECT_EQ(QvOptionsCache(store)->Count(), 1);
}

TEST_F(CEMOptionBusinessRulesStoreTest, DuplicateContactSwitchIsWrittenOnlyByAnAdministrator) {
  TStorage& store = OpenGlobalStore();
  TCEMOption* option = TCEMOption::find();
  ASSERT_NE(option, nullptr);
  EXPECT_FALSE(option->GetAllowDuplicateContacts());

  // Without administrator rights the setter does nothing and does not throw, so the value has to
  // be read back to see whether it was taken.
  option->SetAllowDuplicateContacts(true);
  EXPECT_FALSE(option->GetAllowDuplicateContacts()) << "no rights module: not an administrator";

  // The check is static and shared by all tests. The setter returns the former one, which is put
  // back right after the call, before any expectation.
  auto previous = TCEMOption::SetAuthAdminCheck([] { return true; });
  option->SetAllowDuplicateContacts(true);
  TCEMOption::SetAuthAdminCheck(previous);
  EXPECT_TRUE(option->GetAllowDuplicateContacts());
  EXPECT_EQ(QvOptionsCache(store)->Count(), 1) << "the procedure bracket keeps the models";
  // Nothing is asserted about the result of these two calls; the test only fails if one of them
  // throws.
  option->RemoveDuplicateContacts();
  option->UpdateDuplicateContacts();
}

// A call that fails inside the procedure bracket is rolled back, not
// committed, and the group ends so that the store's next work starts clean.
TEST_F(CEMOptionBusinessRulesStoreTest, FailedCallInTheProcedureBracketIsRolledBack) {
  // The trigger makes every insert or update of the contact settings fail, whichever the setter
  // uses. The terminator is changed to ^ because the trigger's body contains semicolons of its
  // own.
  Database().RunSql(
      "create exception settings_locked 'locked';\n"
      "set term ^ ;\n"
      "create trigger settings_locked for QV_CONTACT_SETTINGS before insert or update as\n"
      "begin exception settings_locked; end^\n"
      "set term ; ^\n");
  TStorage& store = OpenGlobalStore();
  TCEMOption* option = TCEMOption::find();
  ASSERT_NE(option, nullptr);
  auto previous = TCEMOption::SetAuthAdminCheck([] { return true; });
  // The database error reaches the caller. EXPECT_THROW catches it, so the next line still
  // restores the shared administrator check.
  EXPECT_THROW(option->SetAllowDuplicateContacts(true), rtl::EDatabaseError);
  TCEMOption::SetAuthAdminCheck(previous);

  // The failed call must leave no transaction open, and the automatic stop must be set to roll
  // back, or later work could commit what is left of this one.
  EXPECT_FALSE(store.Transaction().InTransaction());
  EXPECT_EQ(store.Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);
  EXPECT_FALSE(option->GetAllowDuplicateContacts());
}

}  // namespace
}  // namespace cem
