// The grave list's rows and deleting a grave from one.
#include "cem/rules/CEMListCemPlotBusinessRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/QvMapPlotGeoidsModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;

// OAK names levels 2 and 3 only. Grave 1 (Oakwood/a/blank) has a deed with
// certificate 42 dated 12/31/1999, occupancy 5 with an occupant buried
// 03/04/2001, an alert and attachments; grave 2
// (Oakwood/b/1) has no occupancy and two map links; grave 3 lies in a
// cemetery without a setup.
constexpr const char* kGraveListSeed = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('OAK', 'Oakwood', 'Oakwood', 'Sec', 'Row');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, DATEOFDEED) values ('OAK', '0000000000001', '0000000000042', '1999-12-31');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID, ATTACHMENTS_YN, DEEDNBR)
  values ('OAK', 'Oakwood', 'a', '0000000000000', '0000000000000', '0000000000000', 5, 1, 'y', '0000000000001');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID, ATTACHMENTS_YN)
  values ('OAK', 'Oakwood', 'b', '0000000000001', '0000000000000', '0000000000000', 0, 2, 'Y');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('XYZ', 'Elsewhere', '0000000000007', '0000000000000', '0000000000000', '0000000000000', 3);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCDATEOFBURIAL, OCCUPANT_ID)
  values ('OAK', 5, 1, 'Smith', 'Ann', '2001-03-04', 10);
insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, ALERT_YN) values (1, 1, 'y');
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, CEMPLOT_PLOTID, GEOID) values (7, 2, 70);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, CEMPLOT_PLOTID, GEOID) values (8, 2, 80);
)SQL";

// Fixture for the grave list. Graves and deeds get their rule classes besides the list view's row
// class, because a list row leads on to its grave and deed and deletes the grave through its
// rules. The store opens after the seed and the registrations.
class CEMListCemPlotBusinessRulesTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(kGraveListSeed);
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseEntryClass(kCemdeedTable, TCEMded::StaticClassInfo());
    UseViewEntryClass("QvListCemplotEntryClass", TQVListQvPlot::StaticClassInfo());
    OpenStore();
  }
  // Gives the list row of a grave that must be in the seed: EXPECT_NE records a failure but does
  // not stop, and the row is dereferenced right after. The test for the unknown id 99 therefore
  // calls FindByPlotID itself.
  TQVListQvPlot& Row(int plot_id) {
    TQVListQvPlot* row = TQVListQvPlot::FindByPlotID(Store(), plot_id);
    EXPECT_NE(row, nullptr);
    return *row;
  }
  // Rules over grave `plot_id`'s row that answer every question with `answer`.
  std::unique_ptr<TQVListQvPlotBusinessRules> Rules(int plot_id, int answer) {
    auto rules = std::make_unique<TQVListQvPlotBusinessRules>(&Row(plot_id));
    // The handler stands in for the dialog: it notes the question and returns the fixed answer. It
    // captures the fixture, so the rules must not outlive the test.
    rules->SetOnAskQuestion([this, answer](rtl::TObject*, const std::string& question,
                                           const zin::TMsgDlgButtons&, int& result) {
      asked_.push_back(question);
      result = answer;
    });
    return rules;
  }
  // The questions asked so far, in order; an empty list proves that the rules never got as far as
  // asking.
  Lines asked_;
};

TEST_F(CEMListCemPlotBusinessRulesTest, RowsShowTheirDisplayTexts) {
  const TQVListQvPlot& first = Row(1);
  EXPECT_EQ(first.GetLevelStr(1), "Oakwood");
  EXPECT_EQ(first.GetLevelStrUnP(2), "A");
  // Level 3 is named in the setup but blank on this grave, so its separator stays with nothing
  // after it.
  EXPECT_EQ(first.GetQvLocation(), "Oakwood-A-");
  // Levels 2 and 3 are named; level 3 is blank.
  EXPECT_EQ(first.GetLocationWithSpaces(), "Oakwood-A- ");
  // The number is 1 for a grave with attachments and 2 for one without; the alert number below
  // follows the same pattern.
  EXPECT_EQ(first.GetAnyImagesNbr(), 1);
  EXPECT_TRUE(first.GetAlert());
  EXPECT_EQ(first.GetAlertNbr(), 1);
  // The seed gives the grave only a deed number. Deed 0000000000001 carries certificate
  // 0000000000042, which is shown without its zeros.
  EXPECT_EQ(first.GetCertificatenbrDnUnP(), "42");
  EXPECT_EQ(first.GetOccNamesUpper(), "SMITH, ANN");
  EXPECT_EQ(first.GetDateofBurial(), zin::DateToTextBlank(rtl::EncodeDate(2001, 3, 4)));
  ASSERT_NE(first.GetCemGrave(), nullptr);
  EXPECT_EQ(first.GetCemGrave()->GetPlotId(), 1);
  EXPECT_EQ(first.GetDateofDeed(), zin::DateToTextBlank(rtl::EncodeDate(1999, 12, 31)));

  const TQVListQvPlot& second = Row(2);
  EXPECT_EQ(second.GetLocationWithSpaces(), "Oakwood-B-1");
  EXPECT_EQ(second.GetAnyImagesNbr(), 2);  // "Y" is not "y"
  EXPECT_EQ(second.GetAlertNbr(), 2);
  // Occupancy number 0 means no occupant: the row gives null, and the burial date below is empty
  // instead of failing.
  EXPECT_EQ(second.GetCEMoc(), nullptr);
  EXPECT_EQ(second.GetDateofBurial(), "");
  EXPECT_EQ(second.GetDateofDeed(), "");

  // Without a setup: the code stands for the cemetery, no level names.
  const TQVListQvPlot& third = Row(3);
  EXPECT_EQ(third.GetLevelStr(1), "XYZ");
  // Level 2 holds 0000000000007, yet no 7 appears, since without a setup no level counts as named.
  EXPECT_EQ(third.GetLocationWithSpaces(), "Elsewhere");
  EXPECT_EQ(TQVListQvPlot::FindByPlotID(Store(), 99), nullptr);
}

TEST_F(CEMListCemPlotBusinessRulesTest, RowsAreReadOnly) {
  auto rules = Rules(1, zin::mrYes);
  try {
    rules->Clone();
    // FAIL leaves the test at once, so a Clone that returns normally cannot pass by skipping the
    // handler below.
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "cannot clone a view record - TQVListQvPlot is read only");
  }
  // The error is planted first to show that Validate empties the list and adds nothing of its own
  // for a view row.
  rules->GetValidateErrors().Add("left over");
  rules->Validate();
  EXPECT_EQ(rules->GetValidateErrors().Count(), 0);
  auto empty = TQVListQvPlotBusinessRules::CreateEmpty();
  EXPECT_NE(empty->Row(), nullptr);
}

TEST_F(CEMListCemPlotBusinessRulesTest, AGraveWithOccupantsIsNotDeleted) {
  // The answer is set to Yes, so the refusal can only come from the occupants. The empty question
  // list at the end shows that this check runs before the user is asked.
  auto rules = Rules(1, zin::mrYes);
  try {
    rules->Delete();
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "You must reassign existing occupants before deleting this record.");
  }
  EXPECT_EQ(asked_, Lines{});
}

TEST_F(CEMListCemPlotBusinessRulesTest, NoLeavesTheGraveAndItsMapLinks) {
  auto rules = Rules(2, zin::mrNo);
  rules->Delete();
  EXPECT_EQ(rules->DeleteResult(), zin::mrNo);
  EXPECT_EQ(asked_, Lines{TQVListQvPlotBusinessRules::kDeleteMappedMsg});
  // Save still runs after the No, to show that a declined Delete leaves nothing pending that a
  // later Save would carry out.
  rules->Save();
  // The rules are released before the database is read, so the counts show what outlasts them.
  rules.reset();
  EXPECT_EQ(Committed("select count(*) from CEMPLOT where PLOT_ID = 2"), Lines{"1"});
  EXPECT_EQ(Committed("select count(*) from QV_MAP_PLOT_GEOIDS"), Lines{"2"});
}

TEST_F(CEMListCemPlotBusinessRulesTest, YesDeletesTheGraveAndItsFirstMapLinkOnSave) {
  auto rules = Rules(2, zin::mrYes);
  rules->Delete();
  EXPECT_EQ(rules->DeleteResult(), zin::mrYes);
  rules->Save();
  rules.reset();
  EXPECT_EQ(Committed("select count(*) from CEMPLOT where PLOT_ID = 2"), Lines{"0"});
  // Links 7 and 8 both belong to grave 2. Only 7 goes with the grave, and this line fails if a
  // change removes both or neither.
  EXPECT_EQ(Committed("select QV_MAP_PLOT_GEOID_ID from QV_MAP_PLOT_GEOIDS"), Lines{"8"});
}

TEST_F(CEMListCemPlotBusinessRulesTest, AGraveWithoutMapLinksGetsThePlainQuestion) {
  // Grave 3 has neither an occupancy number nor map links, so it passes the occupant check and
  // gets kDeleteMsg instead of the question about mapped graves.
  auto rules = Rules(3, zin::mrYes);
  rules->Delete();
  rules->Save();
  rules.reset();
  EXPECT_EQ(asked_, Lines{TQVListQvPlotBusinessRules::kDeleteMsg});
  EXPECT_EQ(Committed("select count(*) from CEMPLOT where PLOT_ID = 3"), Lines{"0"});
}

}  // namespace
}  // namespace cem
