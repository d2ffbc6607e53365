/*
 * Tests that assigning a contact to a grave refuses conflicts, picks the right occupancy number
 * and level, and holds its writes back until the grave is saved. Most cases run the fixture's
 * Assign, which builds a key and a tool and answers the form from values set beforehand; questions
 * take the next of `answers_`, or No when none is left. Results are read in two places: objects in
 * the store's cache right after the assignment, and database rows through Committed. ApplyUpdates
 * or CancelUpdates decides between the two, except when Execute is run without the form.
 */
#include "cem/rules/CEMAssignAsOccupant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/rules/AssignAsOccupantFixture.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMContactOccupantBusinessRules.h"

namespace cem {
namespace {

using CEMAssignAsOccupantTest = AssignAsOccupantFixture;

// Ann (contact 3) is linked to the occupant in grave 2, and Carl (contact 2) reserved grave 2, so
// asking for grave 1 fails for both. The messages show the address without padding or unused
// levels: 0000000000002 reads as 2.
TEST_F(CEMAssignAsOccupantTest,
       AContactAlreadyAnOccupantOrReservedElsewhereIsRefusedBeforeTheForm) {
  EXPECT_EQ(Refusal([&] { Assign(3, 1); }),
            "This contact is already an occupant at grave location OAKHILL-1-2 and may not be "
            "assigned again.");
  EXPECT_EQ(Refusal([&] { Assign(2, 1); }),
            "Dunn, Carl has a reserved grave at location OAKHILL-1-2 and may not be assigned to "
            "a different grave.");
  EXPECT_EQ(forms_shown_, 0);
  // Execute checks again: a tool set up without the form refuses the same way.
  TQvAssignAsOccupant tool(Store());
  tool.SetOnConfirm(Confirm());
  const auto key = Key(1);
  tool.SetCemPlotPKInfo(key.get());
  tool.SetContactID(2);
  // Only the fact of a refusal is checked, as Refusal returns an empty text when nothing is
  // raised. The checks after it make sure that the failed run left no half-made occupant in the
  // cache.
  EXPECT_NE(Refusal([&] { tool.Execute(TQvAssignFormOptions(), false); }), "");
  EXPECT_EQ(tool.CemOc(), nullptr);
  EXPECT_EQ(NewOccupantsInCache(), 0);
}

// Ann holds level 1 under number 5, so Eve gets 5 and level 2. Eve has no reservation of her own,
// and the one Carl holds on this grave does not stop her.
TEST_F(CEMAssignAsOccupantTest, ALaterOccupantOfAnOccupiedGraveTakesTheNextLevel) {
  ASSERT_TRUE(Assign(4, 2));
  ASSERT_NE(tool_->CemOc(), nullptr);
  EXPECT_EQ(tool_->CemOc()->GetOccidnbr(), 5);
  EXPECT_EQ(tool_->CemOc()->GetOcclevel(), 2);
  // From the reserved grid nothing presets the relationship.
  EXPECT_EQ(seen_relation_, "");
}

// Bob reserved grave 1 himself, so the assignment passes the checks and gets as far as the form.
// After the cancel he is still not deceased and his reservation still exists.
TEST_F(CEMAssignAsOccupantTest, CancellingTheFormChangesNothing) {
  confirm_ = false;
  EXPECT_FALSE(Assign(1, 1));
  EXPECT_EQ(forms_shown_, 1);
  EXPECT_EQ(tool_->CemOc(), nullptr);
  EXPECT_FALSE(TCEMContact::FindByPK(Store(), 1)->GetIsDeceased());
  EXPECT_NE(TCustomQvPlotReservedContact_ByPK(Store(), 1), nullptr);
}

// With the location open to typing the grave is found or made from the
// form's address; a typed deed number becomes a new deed's certificate.
TEST_F(CEMAssignAsOccupantTest, ATypedLocationMakesTheGraveAndItsDeedWithTemporaryNumbers) {
  // Replaces the fixture's form, so `forms_shown_` and `form_values_` play no part here. The form
  // gives no name, yet the saved occupant is called Ford: the name comes from the contact.
  InstallAssignOccupantForm([](TQvAssignFormOptions& options) {
    options.CemCode_Out = "OAK";
    options.Level1_Out = "OAKHILL";
    options.Level2_Out = "3";
    options.Level3_Out = "7";
    options.GraveStatus = 0;
    options.DeedNbr_Out = "C-77";
    return true;
  });
  const auto key = Key(1);
  TQvAssignAsOccupant tool(Store());
  tool.SetOnConfirm(Confirm());
  tool.SetCemPlotPKInfo(key.get());
  tool.SetContactID(4);
  ASSERT_TRUE(tool.ShowAssignForm(4, true, true));
  ASSERT_NE(tool.ACemPlot(), nullptr);
  // Until the save, a new grave carries a negative number, and its occupant must hold the same one
  // or the two would come apart. The deed number is text, so there a leading minus marks it as
  // temporary.
  EXPECT_LT(tool.ACemPlot()->GetOccidnbr(), 0);
  EXPECT_EQ(tool.CemOc()->GetOccidnbr(), tool.ACemPlot()->GetOccidnbr());
  EXPECT_EQ(tool.CemOc()->GetOcclevel(), 1);
  const std::string temporary_deed = tool.ACemPlot()->GetDeednbr();
  EXPECT_EQ(temporary_deed.front(), '-');

  Store().ApplyUpdates();
  const std::vector<std::string> graves = Committed(
      "select OCCIDNBR || ' ' || DEEDNBR from CEMPLOT where LEVEL2 = '0000000000003' and "
      "LEVEL3 = '0000000000007'");
  ASSERT_EQ(graves.size(), 1u);
  // The row joins both numbers into one text, so a single search shows that neither kept its
  // minus. The typed levels 3 and 7 are found padded with zeros.
  EXPECT_EQ(graves[0].find('-'), std::string::npos);
  // The joins prove that the final numbers were carried over to the deed and the occupant as well;
  // a row left with its temporary number would not match its grave.
  EXPECT_EQ(Committed("select count(*) from CEMDEED d join CEMPLOT p on p.CODE = d.DEEDCEMCODE "
                      "and p.DEEDNBR = d.DEEDNBR where d.CERTIFICATENBR = 'C-77'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(Committed("select count(*) from CEMOCC o join CEMPLOT p on p.CODE = o.OCCCEMCODE and "
                      "p.OCCIDNBR = o.OCCIDNBR where o.OCCLNAME = 'Ford' and p.LEVEL2 = "
                      "'0000000000003'"),
            std::vector<std::string>{"1"});
}

// Eve Ford has a service item and an interested-party row: each question
// answered No leaves its rows; Yes changes them with the grave's save only.
TEST_F(CEMAssignAsOccupantTest, TheServiceItemAndInterestedPartyQuestionsFollowTheAnswers) {
  struct Case {
    bool answer;
    const char* active;
    const char* caretakers;
  };
  // The two answers go to the service items first and to the interested party second. Whatever the
  // answer, ACTIVE_YN must still be "y" in the database before ApplyUpdates.
  for (const Case& c : {Case{false, "y", "1"}, Case{true, "n", "0"}}) {
    SCOPED_TRACE(c.answer);
    answers_ = {c.answer, c.answer};
    ASSERT_TRUE(Assign(4, 2));
    ASSERT_NE(tool_->CemOc(), nullptr);
    EXPECT_EQ(Committed("select ACTIVE_YN from QV_CONTACT_SERVICE_ITEMS"),
              std::vector<std::string>{"y"});
    // The tool is dropped before the save, which shows that the pending changes are held by the
    // store and do not need the tool.
    tool_.reset();
    Store().ApplyUpdates();
    EXPECT_EQ(Committed("select ACTIVE_YN from QV_CONTACT_SERVICE_ITEMS"),
              std::vector<std::string>{c.active});
    EXPECT_EQ(Committed("select count(*) from QV_CARETAKERS"),
              std::vector<std::string>{c.caretakers});
    // The next case starts from a contact that is no occupant yet.
    Database().RunSql(
        "delete from QV_CONTACTS_OCCUPANTS where CONTACT_ID = 4;"
        "update QV_CONTACT_SERVICE_ITEMS set ACTIVE_YN = 'y';"
        "update or insert into QV_CARETAKERS (CARETAKER_ID, CONTACT_ID, OCCCEMCODE,"
        " OCCIDNBR, OCCLEVEL) values (1, 4, 'OAK', 5, 1) matching (CARETAKER_ID);");
    // The rows were reset directly in the database, so the cached objects are dropped to make the
    // second case read them again. Eve's occupant row from the first case stays; only her link to
    // it was deleted.
    Store().ClearModels();
  }
  // Two cases with two questions each; the list is not emptied in between.
  ASSERT_EQ(questions_.size(), 4u);
  EXPECT_EQ(questions_[0], TQvAssignAsOccupant::kServiceItemsQuestion);
  EXPECT_EQ(questions_[1], TQvAssignAsOccupant::kCaretakersQuestion);
}

// Both answers are Yes, yet cancelling the store's updates must leave the item active, the
// interested party in place and Ann as the sole occupant.
TEST_F(CEMAssignAsOccupantTest, AGraveEditCancelledAfterAYesLeavesTheServiceItemsActive) {
  answers_ = {true, true};
  ASSERT_TRUE(Assign(4, 2));
  tool_.reset();
  Store().CancelUpdates();
  EXPECT_EQ(Committed("select ACTIVE_YN from QV_CONTACT_SERVICE_ITEMS"),
            std::vector<std::string>{"y"});
  EXPECT_EQ(Committed("select count(*) from QV_CARETAKERS"), std::vector<std::string>{"1"});
  EXPECT_EQ(Committed("select count(*) from CEMOCC"), std::vector<std::string>{"1"});
}

// Run without the form, the tool commits the procedures' changes at once.
TEST_F(CEMAssignAsOccupantTest, ExecuteWithoutTheFormCommitsTheProceduresAtOnce) {
  // Yes to the service items and No to the interested party, so one row changes and the other must
  // stay. No ApplyUpdates follows: Committed already sees the change after Execute.
  answers_ = {true, false};
  const auto key = Key(2);
  TQvAssignAsOccupant tool(Store());
  tool.SetOnConfirm(Confirm());
  tool.SetCemPlotPKInfo(key.get());
  tool.SetContactID(4);
  tool.SetAddPlotOnExecute(false);
  TQvAssignFormOptions options;
  options.CemCode_Out = "OAK";
  tool.Execute(options, false);
  ASSERT_NE(tool.CemOc(), nullptr);
  EXPECT_EQ(tool.CemOc()->GetOcclevel(), 2);
  EXPECT_EQ(Committed("select ACTIVE_YN from QV_CONTACT_SERVICE_ITEMS"),
            std::vector<std::string>{"n"});
  EXPECT_EQ(Committed("select count(*) from QV_CARETAKERS"), std::vector<std::string>{"1"});
}

// An occupant typed into the grid of a grave without a number holds the
// number the grave gets at its save; a contact assigned next shares it.
TEST_F(CEMAssignAsOccupantTest, AContactAssignedAfterATypedOccupantSharesItsOccupancyNumber) {
  // The typed occupant exists in the cache only and is tied to grave 1 by its address, since the
  // grave's own number is still 0. Number 9 has to be picked up from there.
  TCustomCemocc* typed = CemoccCache(Store())->Add();
  typed->SetOcccemcode("OAK");
  typed->SetOccidnbr(9);
  typed->SetOcclevel(1);
  typed->SetCemocclevel1Dn("OAKHILL");
  typed->SetCemocclevel2Dn("0000000000001");
  typed->SetCemocclevel3Dn("0000000000001");
  typed->SetCemocclevel4Dn("0000000000000");
  typed->SetCemocclevel5Dn("0000000000000");
  ASSERT_TRUE(Assign(1, 1));
  EXPECT_EQ(tool_->CemOc()->GetOccidnbr(), 9);
  EXPECT_EQ(tool_->CemOc()->GetOcclevel(), 2);
  // The grave takes over number 9 too, so Bob at level 2, the typed occupant at level 1 and the
  // grave all agree.
  EXPECT_EQ(TCEMGrave::FindById(Store(), 1)->GetOccidnbr(), 9);
  EXPECT_EQ(Committed("select count(*) from CEMCNTRL where CTRLTYPE = 3"),
            std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace cem
