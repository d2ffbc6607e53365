/*
 * Exercises AssignGridRowAsOccupant, which turns a contact row of a grave's grids into an occupant
 * of that grave. Each test finds a grave in the store, wraps it in TCEMGraveBusinessRules and
 * passes these with the edit mode, the grid, the contact id and the name. Results are checked
 * first on the objects in the store and then, after ApplyUpdates, in the committed tables. Form
 * entries and dialog answers have to be prepared before the call, since the assignment uses them
 * while it runs.
 */
#include "cem/ui/people/QvAssignAsOccupant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/rules/AssignAsOccupantFixture.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMContactOccupantBusinessRules.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

// The Assign button of the grave general frame, over the use case's fixture;
// its messages and questions go through the dialog service.
class QvAssignAsOccupantTest : public AssignAsOccupantFixture {
 protected:
  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(QvAssignAsOccupantTest, ARefusalComesThroughTheGridButtonFromEitherGrid) {
  TCEMGrave* grave = TCEMGrave::FindById(Store(), 1);
  ASSERT_NE(grave, nullptr);
  rules_ = std::make_unique<TCEMGraveBusinessRules>(grave);
  // The flag tells which grid the row comes from. Contact 3 is already an occupant, so both grids
  // must give the same refusal; only the phrase is compared, and the rest of the message may vary.
  for (bool owner_row : {true, false}) {
    SCOPED_TRACE(owner_row);
    EXPECT_NE(Refusal([&] {
                AssignGridRowAsOccupant(*rules_, TMode::mEditMode, owner_row, "3", "Ames, Ann");
              }).find("is already an occupant"),
              std::string::npos);
  }
  // An unsaved grave and a row without a name do nothing.
  EXPECT_FALSE(AssignGridRowAsOccupant(*rules_, TMode::mAddMode, true, "1", "Baker, Bob").Assigned);
  EXPECT_EQ(dialogs_->LastText(),
            "You must save the grave before you may assign this record as an occupant.");
  // A name of blanks counts as no name.
  EXPECT_FALSE(AssignGridRowAsOccupant(*rules_, TMode::mEditMode, true, "1", "  ").Assigned);
  // Checked after the refusals from both grids, the add mode and the blank name, so none of them
  // may have got as far as showing a form.
  EXPECT_EQ(forms_shown_, 0);
  // A row whose contact is gone brings no occupant back.
  EXPECT_FALSE(AssignGridRowAsOccupant(*rules_, TMode::mEditMode, true, "77", "Gone").Assigned);
  EXPECT_EQ(NewOccupantsInCache(), 0);
}

TEST_F(QvAssignAsOccupantTest, AReservationOfThisGraveIsTakenUpAndTheContactIsBuriedThere) {
  // These entries are traced to the end of the test: the date is read month first and stored as
  // 2024-03-04, SELF becomes "Self" in the record, and the burial type "x", which is no number,
  // becomes 0.
  form_values_.Add("EDTOCCDODSTR=3/4/2024");
  form_values_.Add("RelationToOwner=SELF");
  form_values_.Add("cbBurialtypecode=x");
  notes_.push_back({"", "Buried beside his wife", 45000, false, true});
  TCEMGrave* grave = TCEMGrave::FindById(Store(), 1);
  ASSERT_NE(grave, nullptr);
  rules_ = std::make_unique<TCEMGraveBusinessRules>(grave);
  const TQvAssignRowResult result =
      AssignGridRowAsOccupant(*rules_, TMode::mEditMode, true, "1", "Baker, Bob");
  ASSERT_TRUE(result.Assigned);
  EXPECT_EQ(seen_contact_, 1);
  EXPECT_EQ(seen_relation_, "SELF");
  ASSERT_NE(result.CemOc, nullptr);
  // The grave had no occupancy number: one is drawn and written into it.
  EXPECT_GT(result.CemOc->GetOccidnbr(), 0);
  // The grave and its new occupant must carry the same number, since it is what joins them.
  EXPECT_EQ(grave->GetOccidnbr(), result.CemOc->GetOccidnbr());
  EXPECT_EQ(result.CemOc->GetOcclevel(), 1);
  EXPECT_EQ(result.CemOc->GetOccspouse(), "Ida");
  EXPECT_EQ(result.CemOc->GetOccrelationtoowner(), "Self");
  EXPECT_EQ(result.CemOc->GetBurialtypecode(), 0);
  // Read through the store before ApplyUpdates, so the pending changes must already be visible
  // there.
  EXPECT_TRUE(TCEMContact::FindByPK(Store(), 1)->GetIsDeceased());
  TCEMGrave* linked = nullptr;
  EXPECT_TRUE(TCEMContactOccupant::DoesOccExistForID(Store(), 1, linked));

  // The number is copied out as text first, so nothing below depends on the occupant or the grave
  // once the rules are released and the updates are applied.
  const std::string number = std::to_string(result.CemOc->GetOccidnbr());
  rules_.reset();
  Store().ApplyUpdates();
  // The number came from the cemetery's occupancy counter, which had none yet.
  EXPECT_EQ(number, "1");
  EXPECT_EQ(Committed("select CTRLHIGHNBR from CEMCNTRL where CTRLCEMCODE = 'OAK' and "
                      "CTRLTYPE = 3"),
            std::vector<std::string>{"1"});
  // The Ames row belongs to the contact who was an occupant before; Baker's row is the one added
  // here.
  EXPECT_EQ(Occupants(), (std::vector<std::string>{"OAK/1/1 Baker Self", "OAK/5/1 Ames"}));
  EXPECT_EQ(Committed("select OCCIDNBR from CEMPLOT where PLOT_ID = 1"),
            std::vector<std::string>{number});
  EXPECT_EQ(Committed("select DECEASED from QV_CONTACTS where CONTACT_ID = 1"),
            std::vector<std::string>{"Y"});
  EXPECT_EQ(Committed("select OCCIDNBR from QV_CONTACTS_OCCUPANTS where CONTACT_ID = 1"),
            std::vector<std::string>{number});
  // Only reservation 2 still has a contact; the one taken up by this burial is gone.
  EXPECT_EQ(Committed("select QV_PLOT_RESERVED_ID from QV_PLOT_RESERVED_CONTACTS"),
            std::vector<std::string>{"2"});
  EXPECT_EQ(Committed("select ALERT_YN || ' ' || NOTE from QV_NOTES"),
            std::vector<std::string>{"y Buried beside his wife"});
  // Counting by date proves both that 3/4/2024 means the fourth of March and that a single row was
  // written.
  EXPECT_EQ(Committed("select count(*) from CEMOCC where OCCDOD = '2024-03-04'"),
            std::vector<std::string>{"1"});
}

// The button asks the use case's two questions through the dialog service.
TEST_F(QvAssignAsOccupantTest, TheGridButtonAsksTheQuestionsThroughTheDialogService) {
  // Answers are used in the order they are queued: yes goes to the service items question, no to
  // the caretakers question.
  dialogs_->Answer(zin::mrYes);
  dialogs_->Answer(zin::mrNo);
  TCEMGrave* grave = TCEMGrave::FindById(Store(), 2);
  ASSERT_NE(grave, nullptr);
  rules_ = std::make_unique<TCEMGraveBusinessRules>(grave);
  ASSERT_TRUE(AssignGridRowAsOccupant(*rules_, TMode::mEditMode, false, "4", "Ford, Eve").Assigned);
  // An ASSERT, because the two records read next must exist.
  ASSERT_EQ(dialogs_->Count(), 2);
  EXPECT_EQ(dialogs_->Records()[0].message.text, TQvAssignAsOccupant::kServiceItemsQuestion);
  EXPECT_EQ(dialogs_->Records()[1].message.text, TQvAssignAsOccupant::kCaretakersQuestion);
  rules_.reset();
  Store().ApplyUpdates();
  // The yes made the service item inactive; the no, checked below, left the caretaker row in
  // place.
  EXPECT_EQ(Committed("select ACTIVE_YN from QV_CONTACT_SERVICE_ITEMS"),
            std::vector<std::string>{"n"});
  EXPECT_EQ(Committed("select count(*) from QV_CARETAKERS"), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace cem
