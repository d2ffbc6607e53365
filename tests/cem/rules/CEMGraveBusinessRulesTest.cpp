// The grave, its plot view, its deed view, the split or rename of a deed,
// the required-field rules and the grave's validation.
#include "cem/rules/CEMGraveBusinessRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/QVDeed.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/rules/QVSplitRenameDeed.h"
#include "cem/rules/QVUtils.h"
#include "cem/rules/QVWorkspaceViews.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

// The main window's views as a test sees them.
class FakeViews : public IQVWorkspaceViews {
 public:
  std::string StepCaption(int index) const override { return "Step" + std::to_string(index); }
  void SwitchToView(int index) override { switched_to = index; }
  TMode Mode() const override { return mode; }
  // Starts at a number no test expects, so a missing SwitchToView call cannot pass for a real one.
  int switched_to = -99;
  TMode mode = TMode::mViewMode;
};

// Gives the grave tests a database with the cemetery OAK, the fake views and helpers for making
// and validating graves. A test inserts the further rows it needs, calls Open, and then works with
// graves from the store.
class CEMGraveBusinessRulesTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME,"
        " LEVEL5NAME) values ('OAK', 'Oakwood', 'Oakwood', 'Sec', 'Row', 'Lot', 'Space');");
    // The views are a member of this fixture, so the pointer installed here must be taken back
    // before the fixture is destroyed.
    previous_views_ = SetWorkspaceViews(&views_);
  }
  void TearDown() override {
    SetWorkspaceViews(previous_views_);
    // The alerts are reached through a global function, so rows loaded by one test would still be
    // there for the next.
    QVReqAlerts().Clear();
    RulesStoreTest::TearDown();
  }
  // The entry classes are set before the store is opened. RuleRow<TCEMGrave> and its like rely on
  // the tables making rows of exactly these classes.
  TStorage& Open() {
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseEntryClass(kCemdeedTable, TCEMded::StaticClassInfo());
    UseEntryClass(kQvContactsDeedsTable, TCEMContactDeed::StaticClassInfo());
    UseEntryClass(kQvContactsTable, TCEMContact::StaticClassInfo());
    UseEntryClass(kSyRequiredPropertiesTable, TSyRequiredProperty::StaticClassInfo());
    return OpenStore();
  }
  // A new grave of OAK at A/1/<l4>/<l5> in the working cache.
  TCEMGrave& NewGrave(const std::string& l4 = "", const std::string& l5 = "3") {
    // The code comes first because setting it also fills level 1. The row stays in the store's
    // cache, so callers do not free it.
    auto* grave = RuleRow<TCEMGrave>(CemplotCache(Store())->Add());
    grave->SetCode("OAK");
    grave->SetLevelStr(2, "A");
    grave->SetLevelStr(3, "1");
    grave->SetLevelStr(4, l4);
    grave->SetLevelStr(5, l5);
    grave->DataInitialized();
    return *grave;
  }
  // The message of the grave rules' Validate, empty when it passes.
  static std::string ValidationMessage(TCEMGraveBusinessRules& rules) {
    // Other exception types pass through and fail the test, so an unexpected error is not mistaken
    // for a validation message.
    try {
      rules.Validate();
    } catch (const zin::EZinSimpleOrDetailException& e) {
      return e.what();
    }
    return "";
  }

  FakeViews views_;
  IQVWorkspaceViews* previous_views_ = nullptr;
};

TEST_F(CEMGraveBusinessRulesTest, PlotAndGraveLocationsTreatABlankFourthLevelDifferently) {
  Open();
  TCEMGrave& grave = NewGrave("", "3");
  EXPECT_EQ(grave.GetLevel1(), "Oakwood") << "the code's setup fills level 1";
  // The blank level 4 is dropped together with its dash, while the variant with spaces keeps its
  // place with a single space.
  EXPECT_EQ(grave.GetLocation(), "Oakwood-A-1-3");
  EXPECT_EQ(grave.GetLocationWithSpaces(), "Oakwood-A-1- -3");

  TCemplot plots(nullptr, TCEMPlt::StaticClassInfo());
  auto* plot = RuleRow<TCEMPlt>(plots.Add());
  plot->Assign(&grave);
  // The same address read through the plot keeps the empty level as two dashes in a row, but the
  // form without level 1 drops it.
  EXPECT_EQ(plot->GetLocation(), "Oakwood-A-1--3");
  EXPECT_EQ(plot->GetLocationNoLevel1(), "A-1-3");

  // A blank material is stored as n/a and turned back into an empty text for editing.
  plot->SetMemMaterialStr("");
  EXPECT_EQ(plot->GetMemmaterial(), "n/a");
  EXPECT_EQ(plot->GetMemMaterialStr(), "");
  // Parentheses mean a negative amount, and the dollar sign and the comma are ignored: ($1,234.50)
  // becomes -1234.50.
  plot->SetPurchasePriceStr("($1,234.50)");
  EXPECT_EQ(plot->GetPurchaseprice(), zin::CurrencyTextToCurr("-1234.50"));
  // A price of zero is shown as an empty text, not as 0.
  plot->SetPurchasePriceStr("0");
  EXPECT_EQ(plot->GetPurchasePriceStr(), "");
  auto packed = [](const std::string& level) { return TCEMGraveUtils::PackCemLevel(level); };
  // Level 1 is passed in but is not part of the key text. Blank levels stay in it in packed form,
  // so the condition names levels 2 to 5 whatever is filled in.
  EXPECT_EQ(TCemPlotPKInfo("OAK", "Oakwood", "1", "2", "", "").ToString(),
            "code = 'OAK' and level2 = '" + packed("1") + "' and level3 = '" + packed("2") +
                "' and level4 = '" + packed("") + "' and level5 = '" + packed("") + "'");
}

TEST_F(CEMGraveBusinessRulesTest, ValidateNamesEveryFaultOfTheGrave) {
  Open();
  TCEMGrave& grave = NewGrave();
  // Level 4 is blank already and level 1 still holds Oakwood, so the error also shows that level 1
  // alone does not count as an address.
  grave.SetLevelStr(2, "");
  grave.SetLevelStr(3, "");
  grave.SetLevelStr(5, "");
  TCEMGraveBusinessRules rules(&grave);
  rules.SetMode(TMode::mAddMode);
  // A single fault is reported as its own text and a line break, without the heading that comes
  // with several.
  EXPECT_EQ(ValidationMessage(rules), std::string(TCEMGraveBusinessRules::kNoAddressMsg) + "\r\n");

  grave.SetLevelStr(3, "1");
  EXPECT_EQ(ValidationMessage(rules), "") << "one level is an address";

  grave.QvDeed().CertificateNbrStr = "77";
  // 2147483648 is one more than 2147483647, the largest signed 32-bit value.
  grave.QvDeed().CheckNbrStr = "2147483648";
  EXPECT_EQ(ValidationMessage(rules),
            std::string(TCEMGraveBusinessRules::kCheckNumberMsg) + "\r\n");
  grave.QvDeed().CheckNbrStr = "abc";
  EXPECT_EQ(ValidationMessage(rules), "") << "a text that is no number passes";

  grave.QvDeed().CheckNbrStr = "2147483648";
  grave.SetLevelStr(3, "");
  const std::string both = ValidationMessage(rules);
  // Searching backwards from position 0 can match just at the start, so this tests that the text
  // begins with the heading. The order of the two messages below it is left open.
  EXPECT_EQ(both.rfind("One or more fields are not filled out correctly.\r\n\r\n", 0), 0u) << both;
  EXPECT_NE(both.find(TCEMGraveBusinessRules::kNoAddressMsg), std::string::npos);
  EXPECT_NE(both.find(TCEMGraveBusinessRules::kCheckNumberMsg), std::string::npos);
}

TEST_F(CEMGraveBusinessRulesTest, AStoredAddressIsTakenOnlyByItsOwnUnchangedGrave) {
  Open();
  // The two graves differ in level 3 alone: 101 lies at A/1 and 102 at A/2, with levels 4 and 5
  // blank.
  TCEMGrave& first = NewGrave("", "");
  FillBlankTexts(first);
  first.SetPlotId(101);
  TCEMGrave& second = NewGrave("", "");
  second.SetLevelStr(3, "2");
  FillBlankTexts(second);
  second.SetPlotId(102);
  SaveAndForget();

  TCEMGrave* stored = TCEMGrave::FindById(Store(), 101);
  ASSERT_NE(stored, nullptr);
  TCEMGraveBusinessRules rules(stored);
  rules.SetMode(TMode::mEditMode);
  EXPECT_EQ(ValidationMessage(rules), "") << "editing without touching the levels";
  // Grave 101 now has the address of 102. Before this change its own stored row matched its
  // address too, and that was no conflict.
  stored->SetLevelStr(3, "2");
  EXPECT_EQ(ValidationMessage(rules),
            std::string(TCEMGraveBusinessRules::kGraveExistsMsg) + "\r\n");

  // The new grave lies at A/1. The cached grave 101 has moved to level 3 "2" but was not saved, so
  // its database row still holds A/1.
  TCEMGrave& added = NewGrave("", "");
  TCEMGraveBusinessRules add_rules(&added);
  add_rules.SetMode(TMode::mAddMode);
  EXPECT_EQ(ValidationMessage(add_rules),
            std::string(TCEMGraveBusinessRules::kGraveExistsMsg) + "\r\n");
}

TEST_F(CEMGraveBusinessRulesTest, DeedInformationWithoutANumberIsAnErrorOrAQuestion) {
  Open();
  TQVDeed deed;
  deed.Clear();
  deed.OrigDeedNbr = "5";
  deed.Clear();
  EXPECT_EQ(deed.OrigDeedNbr, "5") << "Clear keeps the original number";
  deed.CertificateNbrStr = "12";
  EXPECT_FALSE(deed.DeedHasValues()) << "the numbers do not count";
  deed.CertificateNbrStr.clear();
  // A check number without a certificate number is the state both rounds of the loop examine; the
  // setting decides whether it is an error or a question.
  deed.CheckNbrStr = "100";

  for (const bool required : {true, false}) {
    RulesOption().SetRequiredeednbrBool(required);
    rtl::TStringList errors;
    deed.Validate(errors);
    // The old text shows that CheckForWarnings overwrites its argument: with the number required,
    // the warning must come back empty.
    std::string warning = "stale";
    deed.CheckForWarnings(warning);
    if (required) {
      // An assertion that stops the test here keeps errors[0] from being read from an empty list.
      ASSERT_EQ(errors.Count(), 1);
      EXPECT_EQ(errors[0], TQVDeed::kNoDeedNbrError);
      EXPECT_EQ(warning, "");
    } else {
      EXPECT_EQ(errors.Count(), 0);
      EXPECT_EQ(warning,
                "You have entered deed information without a deed number.  The deed reports will "
                "not print without a deed number.  Do you wish to continue?");
      EXPECT_TRUE(TQVDeed::IsNoDeedNbrWarning(warning));
    }
  }
}

TEST_F(CEMGraveBusinessRulesTest, SplitOrRenameRefusesMissingSettings) {
  Open();
  TQVSplitRenameDeed split;
  split.SetNewCertNbr("9");
  split.SetCemPlotCode("OAK");
  split.SetOldDeedNbr("1");
  try {
    split.Execute();
    // FAIL records the failure and returns from the test; it does not throw, so the handler below
    // does not catch it.
    FAIL() << "no option";
  } catch (const ESplitRenameException& e) {
    EXPECT_STREQ(e.what(), "Must set Option property before calling execute");
  }
  split.SetOption(TSplitRenameOption::cdRename);
  EXPECT_TRUE(split.HasExecutor());
  split.SetOption(TSplitRenameOption::cdNotSet);
  EXPECT_FALSE(split.HasExecutor());
  // Now both the option and the number are missing, and the message names the number, so the
  // number is checked before the option.
  split.SetNewCertNbr("");
  try {
    split.Execute();
    FAIL() << "no number";
  } catch (const ESplitRenameException& e) {
    EXPECT_STREQ(e.what(), "Must set NewCertNumber property before calling execute");
  }
  // A split whose old deed is gone must not leave the grave on the shared deed.
  split.SetOption(TSplitRenameOption::cdSplit);
  // With a store, an option and blank numbers allowed, the earlier refusals no longer apply. Deed
  // 1 of OAK was not inserted, so the split finds no old deed and must throw.
  split.SetStore(&Store());
  split.SetAllowBlankCertNbr(true);
  EXPECT_THROW(split.Execute(), ESplitRenameException);
}

TEST_F(CEMGraveBusinessRulesTest, RequiredLevelFocusesItsViewOnce) {
  Database().RunSql(
      "insert into SY_REQUIRED_PROPERTIES (PROPERTY_ID, OBJECT_ID, PROPERTY_NAME,"
      " PROPERTY_NAME_UPPER, PROPERTY_ALIAS, REQUIRED_CHOICE, VIEW_NUMBER) values"
      " (1, 1, 'Level2', 'LEVEL2', 'Section', 'y', 2);"
      "insert into SY_REQUIRED_PROPERTIES (PROPERTY_ID, OBJECT_ID, PROPERTY_NAME,"
      " PROPERTY_NAME_UPPER, PROPERTY_ALIAS, REQUIRED_CHOICE, VIEW_NUMBER) values"
      " (2, 1, 'Level4', 'LEVEL4', 'Lot', 'y', 2);"
      "insert into SY_REQUIRED_PROPERTIES (PROPERTY_ID, OBJECT_ID, PROPERTY_NAME,"
      " PROPERTY_NAME_UPPER, PROPERTY_ALIAS, REQUIRED_CHOICE, VIEW_NUMBER) values"
      " (3, 1, 'Uda1', 'UDA1', 'Extra', 'Y', 1);");
  Open();
  QVReqAlerts().LoadData();
  ASSERT_EQ(QVReqAlerts().Count(), 3);
  // Level 4 is blank from the start, so after the next two calls all three required properties are
  // empty.
  TCEMGrave& grave = NewGrave("", "3");
  grave.SetLevel2("");
  grave.SetUda1("");

  TQVRequiredAlertValidate check;
  check.CheckForRequiredProperties(1, grave);
  // Levels 2 and 4 are both missing on view 2 but give one error between them, as the text names
  // the view and not the field. View 2 has the caption Step1 because step indexes start at 0 and
  // view numbers at 1.
  ASSERT_EQ(check.Errors().Count(), 1) << check.Errors().Text();
  EXPECT_EQ(check.Errors()[0], "Required information on the Step1 view has not been entered.");
  EXPECT_EQ(check.ViewToFocusTo(), 2);
  // The second check finds nothing, and the error of the first is gone: the list is emptied on
  // each call and does not add up.
  check.CheckForRequiredProperties(4, grave);
  EXPECT_EQ(check.Errors().Count(), 0);

  TCEMGraveBusinessRules rules(&grave);
  rules.SetMode(TMode::mAddMode);
  EXPECT_NE(ValidationMessage(rules), "");
  // Validate itself moves the main window to the view at fault and hands over the step index, 2 -
  // 1 = 1.
  EXPECT_EQ(views_.switched_to, 1) << "view 2 is step 1";
}

TEST_F(CEMGraveBusinessRulesTest, WarningsAskTheDashAndDeedQuestionsAndHonourNo) {
  Open();
  RulesOption().SetRequiredeednbrBool(false);
  TCEMGrave& grave = NewGrave("", "3");
  // Locations join their levels with dashes, so a level 3 of 1-2 would read like two levels, as in
  // Oakwood-A-1-2-3.
  grave.SetLevel3("1-2");
  grave.QvDeed().CheckNbrStr = "100";
  TCEMGraveBusinessRules rules(&grave);
  std::vector<std::string> asked;
  int answer = zin::mrYes;
  // The handler stands in for the message box: it notes the question and answers through result.
  // It holds answer by reference, so a later change of answer applies without setting the handler
  // again.
  rules.SetOnAskQuestion(
      [&](rtl::TObject*, const std::string& question, const zin::TMsgDlgButtons&, int& result) {
        asked.push_back(question);
        result = answer;
      });
  EXPECT_TRUE(rules.ValidateWarnings(0));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(TCEMGrave::IsGraveDashMsg(asked[0]));
  EXPECT_TRUE(TQVDeed::IsNoDeedNbrWarning(asked[1]));
  asked.clear();
  answer = zin::mrNo;
  EXPECT_FALSE(rules.ValidateWarnings(0));
  EXPECT_EQ(asked.size(), 2u) << "the deed question is asked after a no to the dash";
}

TEST_F(CEMGraveBusinessRulesTest, AStatusDateAfterTodayIsAskedAboutAndNoDeclinesTheSave) {
  Open();
  RulesOption().SetRequiredeednbrBool(false);
  TCEMGrave& grave = NewGrave("", "3");
  // This raises the deed question in every round as well, so the checks below look for the status
  // date's text and not for the number of questions.
  grave.QvDeed().CheckNbrStr = "100";
  TCEMGraveBusinessRules rules(&grave);
  std::vector<std::string> asked;
  int answer = zin::mrYes;
  rules.SetOnAskQuestion(
      [&](rtl::TObject*, const std::string& question, const zin::TMsgDlgButtons&, int& result) {
        asked.push_back(question);
        result = answer;
      });
  // The whole part of the date value is the day and the fraction is the time, so today + 1 is
  // tomorrow.
  const double today = std::trunc(rtl::Date());
  // The limit lies between today, which passes silently, and tomorrow, which is asked about. A
  // blank date counts as no date.
  struct Case {
    double date;
    bool asked;
  } cases[] = {{today + 365.0 * 100, true},
               {today + 1, true},
               {today, false},
               {today - 30, false},
               {BlankDate(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date - today);
    grave.SetDateofstatus(c.date);
    for (int reply : {zin::mrYes, zin::mrNo}) {
      asked.clear();
      answer = reply;
      const bool saves = rules.ValidateWarnings(0);
      const bool was_asked =
          std::find(asked.begin(), asked.end(), TCEMGrave::kFutureStatusDateMsg) != asked.end();
      EXPECT_EQ(was_asked, c.asked);
      // Yes to every question saves; a No to the status date's declines.
      if (reply == zin::mrYes) {
        EXPECT_TRUE(saves);
      } else if (c.asked) {
        // A No with no date question is left unchecked, because the same No also answers the deed
        // question.
        EXPECT_FALSE(saves);
      }
    }
  }
}

TEST_F(CEMGraveBusinessRulesTest, DeedTextsHideThePaddingAndTheBlankValues) {
  // The numbers are stored with leading zeros to 16 digits, the padding that the Str getters hide
  // and the lookups must allow for.
  Database().RunSql(
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, CEMDEED_ID) values"
      " ('OAK', '0000000000000042', '0000000000000777', 1);");
  TStorage& store = Open();
  auto* deed = RuleRow<TCEMded>(CemdeedCache(store)->Add());
  deed->SetDeedcemcode("OAK");
  deed->SetChecknbr(0);
  EXPECT_EQ(deed->GetCheckNbrStr(), "");
  for (const char* text : {"abc", "", "12.5"}) {
    // Setting 9 first shows that unusable text resets the number to 0 and does not leave the old
    // value. 12.5 counts as unusable because a check number is whole.
    deed->SetCheckNbrStr("9");
    deed->SetCheckNbrStr(text);
    EXPECT_EQ(deed->GetChecknbr(), 0) << text;
  }
  // Text that is no date is stored as the blank date, which reads back as an empty text and raises
  // no error.
  deed->SetPaymentDateStr("not a date");
  EXPECT_EQ(deed->GetPaymentDate(), BlankDate());
  EXPECT_EQ(deed->GetPaymentDateStr(), "");
  deed->SetDeedNbrStr("43");
  EXPECT_EQ(deed->GetDeednbr(), PackDeedNbr("43"));
  EXPECT_EQ(deed->GetDeedNbrStr(), "43");

  // The spaces are trimmed and the number is padded before the search, so "  777 " finds the
  // stored 0000000000000777.
  TCEMded* found = TCEMded::FindByCodeCertificateNbr(Store(), "OAK", "  777 ");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetCertificateNbrStr(), "777");
  EXPECT_EQ(TCEMded::FindByCodeDeedNbr(Store(), "OAK", PackDeedNbr("43")), deed)
      << "working list first";
  // Deed 42 was inserted by SQL and not added to the working list, so this lookup has to reach the
  // database.
  ASSERT_NE(TCEMded::FindByCodeDeedNbr(Store(), "OAK", PackDeedNbr("42")), nullptr);
  // Certificate 777 exists under OAK, so the miss shows that the cemetery code is part of the
  // search.
  EXPECT_EQ(TCEMded::FindByCodeCertificateNbr(Store(), "ELM", "777"), nullptr);
}

// A grave whose deed number was changed outside the certificate dialogue
// names no deed: the save stops instead of writing the deed view nowhere.
TEST_F(CEMGraveBusinessRulesTest, WriteBackToAMissingDeedFailsClearly) {
  Database().RunSql(
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, CEMDEED_ID) values"
      " ('OAK', '0000000000000042', '0000000000000777', 1);"
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, PLOT_ID)"
      " values ('OAK', 'Oakwood', 'a', 'b', 'c', 'd', '0000000000000042', 1);");
  Open();
  TCEMGrave* grave = TCEMGrave::FindById(Store(), 1);
  ASSERT_NE(grave, nullptr);
  // The number is not a column of the inserted grave row; it comes from deed 42, which proves the
  // link works before it is broken.
  EXPECT_EQ(grave->GetCertificateNbrStr(), "777");
  // No deed has the number 999, so the deed values held by the grave have no row to be written to
  // when it is saved.
  grave->SetDeednbr(PackDeedNbr("999"));
  TCEMGraveBusinessRules rules(grave);
  EXPECT_THROW(rules.Save(), rtl::Exception);
}

}  // namespace
}  // namespace cem
