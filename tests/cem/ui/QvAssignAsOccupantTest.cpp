#include "cem/ui/QvAssignAsOccupant.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMContactOccupantBusinessRules.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// Cemetery OAK (levels Sec and Row). Grave 1 (OAKHILL 1/1) has no occupancy
// number yet; grave 2 (OAKHILL 1/2, occupancy 5) holds Ann Ames at level 1.
// Bob Baker reserved grave 1, Carl Dunn grave 2; Ann Ames is linked to her
// occupant; Eve Ford has a service item and is an interested party.
constexpr const char* kAssignSeed = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME)
  values ('OAK', 'Oakwood', 'OAKHILL', 'Sec', 'Row', '', '');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID, STATUSCODE)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000',
  0, 1, 0);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID, STATUSCODE)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000',
  5, 2, 0);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID)
  values ('OAK', 5, 1, 'Ames', 'Ann', 1);
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, SPOUSE) values (1, 'Baker', 'Bob', 'Ida');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (2, 'Dunn', 'Carl');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (3, 'Ames', 'Ann');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (4, 'Ford', 'Eve');
insert into QV_CONTACTS_OCCUPANTS (CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values (3, 'OAK', 5, 1);
insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CONTACT_ID)
  values (1, 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 1);
insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CONTACT_ID)
  values (2, 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000', 2);
insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, QV_SERVICE_ITEM_ID, CONTACT_ID, ACTIVE_YN)
  values (1, 0, 4, 'y');
insert into QV_CARETAKERS (CARETAKER_ID, CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values (1, 4, 'OAK', 5, 1);
insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE) values ('Self');
)SQL";

class QvAssignAsOccupantTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(kAssignSeed);
    module_.SetUseIBEvents(false);
    rtl::TStringList params;
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + DatabasePath());
    module_.AssignConnectionString(params);
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseContactEntryClasses();
    OpenStore();
    InstallAssignOccupantForm([this](TQvAssignFormOptions& options) {
      ++forms_shown_;
      seen_contact_ = options.ContactID_In;
      seen_relation_ = options.RelationToOwner;
      if (!confirm_) return false;
      options.CemCode_Out = "OAK";
      options.NewOccData.Assign(form_values_);
      options.Notes = notes_;
      return true;
    });
  }
  void TearDown() override {
    InstallAssignOccupantForm(nullptr);
    rules_.reset();
    CemStorage()->SetOnBeforeApplyUpdates(nullptr);
    CemStorage()->SetOnAfterApplyUpdates(nullptr);
    CemStorage()->SetOnApplyUpdatesFailed(nullptr);
    RulesStoreTest::TearDown();
  }

  // The key of grave 1 (row 1) or 2 (row 2).
  static std::unique_ptr<TCemPlotPKInfo> Key(int row) {
    return std::make_unique<TCemPlotPKInfo>("OAK", "OAKHILL", "0000000000001",
                                            "000000000000" + std::to_string(row), "0000000000000",
                                            "0000000000000");
  }
  // The tool as the general frame sets it up, run through the form.
  bool Assign(int contact_id, int row, const std::string& relation = "") {
    key_ = Key(row);
    tool_ = std::make_unique<TQvAssignAsOccupant>();
    tool_->SetRelationToOwner(relation);
    tool_->SetCemPlotPKInfo(key_.get());
    tool_->SetContactID(contact_id);
    return tool_->ShowAssignForm(contact_id, false, false);
  }
  // The message of what `run` raises; empty when it raises nothing.
  template <class Run>
  static std::string Refusal(Run run) {
    try {
      run();
    } catch (const rtl::Exception& e) {
      return e.Message();
    }
    return {};
  }
  // The cached occupants besides Ann Ames (occupant 1).
  int NewOccupantsInCache() {
    const TCemocc* cache = CemoccCache(Store());
    int count = 0;
    for (int i = 0; i < cache->Count(); ++i) count += cache->GetItem(i)->GetOccupantId() != 1;
    return count;
  }
  std::vector<std::string> Occupants() {
    return Committed(
        "select OCCCEMCODE || '/' || OCCIDNBR || '/' || OCCLEVEL || ' ' || OCCLNAME || "
        "coalesce(' ' || OCCRELATIONTOOWNER, '') from CEMOCC order by OCCIDNBR, OCCLEVEL");
  }

  TCEMDataModule module_;
  zin::ScopedRecordingDialogs dialogs_;
  bool confirm_ = true;
  int forms_shown_ = 0;
  int seen_contact_ = 0;
  std::string seen_relation_;
  rtl::TStringList form_values_;
  std::vector<TNewPersonNote> notes_;
  std::unique_ptr<TCemPlotPKInfo> key_;
  std::unique_ptr<TQvAssignAsOccupant> tool_;
  std::unique_ptr<TCEMGraveBusinessRules> rules_;
};

TEST_F(QvAssignAsOccupantTest, AContactAlreadyAnOccupantOrReservedElsewhereIsRefusedBeforeTheForm) {
  EXPECT_EQ(Refusal([&] { Assign(3, 1); }),
            "This contact is already an occupant at grave location OAKHILL-1-2 and may not be "
            "assigned again.");
  EXPECT_EQ(Refusal([&] { Assign(2, 1); }),
            "Dunn, Carl has a reserved grave at location OAKHILL-1-2 and may not be assigned to "
            "a different grave.");
  EXPECT_EQ(forms_shown_, 0);
  // Execute checks again: a tool set up without the form refuses the same way.
  TQvAssignAsOccupant tool;
  const auto key = Key(1);
  tool.SetCemPlotPKInfo(key.get());
  tool.SetContactID(2);
  EXPECT_NE(Refusal([&] { tool.Execute(TQvAssignFormOptions(), false); }), "");
  EXPECT_EQ(tool.CemOc(), nullptr);
  EXPECT_EQ(NewOccupantsInCache(), 0);
}

TEST_F(QvAssignAsOccupantTest, ARefusalComesThroughTheGridButtonFromEitherGrid) {
  TCEMGrave* grave = TCEMGrave::FindById(1);
  ASSERT_NE(grave, nullptr);
  rules_ = std::make_unique<TCEMGraveBusinessRules>(grave);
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
  EXPECT_FALSE(AssignGridRowAsOccupant(*rules_, TMode::mEditMode, true, "1", "  ").Assigned);
  EXPECT_EQ(forms_shown_, 0);
  // A row whose contact is gone brings no occupant back.
  EXPECT_FALSE(AssignGridRowAsOccupant(*rules_, TMode::mEditMode, true, "77", "Gone").Assigned);
  EXPECT_EQ(NewOccupantsInCache(), 0);
}

TEST_F(QvAssignAsOccupantTest, AReservationOfThisGraveIsTakenUpAndTheContactIsBuriedThere) {
  form_values_.Add("EDTOCCDODSTR=3/4/2024");
  form_values_.Add("RelationToOwner=SELF");
  form_values_.Add("cbBurialtypecode=x");
  notes_.push_back({"", "Buried beside his wife", 45000, false, true});
  TCEMGrave* grave = TCEMGrave::FindById(1);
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
  EXPECT_EQ(grave->GetOccidnbr(), result.CemOc->GetOccidnbr());
  EXPECT_EQ(result.CemOc->GetOcclevel(), 1);
  EXPECT_EQ(result.CemOc->GetOccspouse(), "Ida");
  EXPECT_EQ(result.CemOc->GetOccrelationtoowner(), "Self");
  EXPECT_EQ(result.CemOc->GetBurialtypecode(), 0);
  EXPECT_TRUE(TCEMContact::FindByPK(1)->GetIsDeceased());
  TCEMGrave* linked = nullptr;
  EXPECT_TRUE(TCEMContactOccupant::DoesOccExistForID(1, linked));

  const std::string number = std::to_string(result.CemOc->GetOccidnbr());
  rules_.reset();
  Store().ApplyUpdates();
  // The number came from the cemetery's occupancy counter, which had none yet.
  EXPECT_EQ(number, "1");
  EXPECT_EQ(Committed("select CTRLHIGHNBR from CEMCNTRL where CTRLCEMCODE = 'OAK' and "
                      "CTRLTYPE = 3"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(Occupants(), (std::vector<std::string>{"OAK/1/1 Baker Self", "OAK/5/1 Ames"}));
  EXPECT_EQ(Committed("select OCCIDNBR from CEMPLOT where PLOT_ID = 1"),
            std::vector<std::string>{number});
  EXPECT_EQ(Committed("select DECEASED from QV_CONTACTS where CONTACT_ID = 1"),
            std::vector<std::string>{"Y"});
  EXPECT_EQ(Committed("select OCCIDNBR from QV_CONTACTS_OCCUPANTS where CONTACT_ID = 1"),
            std::vector<std::string>{number});
  EXPECT_EQ(Committed("select QV_PLOT_RESERVED_ID from QV_PLOT_RESERVED_CONTACTS"),
            std::vector<std::string>{"2"});
  EXPECT_EQ(Committed("select ALERT_YN || ' ' || NOTE from QV_NOTES"),
            std::vector<std::string>{"y Buried beside his wife"});
  EXPECT_EQ(Committed("select count(*) from CEMOCC where OCCDOD = '2024-03-04'"),
            std::vector<std::string>{"1"});
}

TEST_F(QvAssignAsOccupantTest, ALaterOccupantOfAnOccupiedGraveTakesTheNextLevel) {
  ASSERT_TRUE(Assign(4, 2));
  ASSERT_NE(tool_->CemOc(), nullptr);
  EXPECT_EQ(tool_->CemOc()->GetOccidnbr(), 5);
  EXPECT_EQ(tool_->CemOc()->GetOcclevel(), 2);
  // From the reserved grid nothing presets the relationship.
  EXPECT_EQ(seen_relation_, "");
}

TEST_F(QvAssignAsOccupantTest, CancellingTheFormChangesNothing) {
  confirm_ = false;
  EXPECT_FALSE(Assign(1, 1));
  EXPECT_EQ(forms_shown_, 1);
  EXPECT_EQ(tool_->CemOc(), nullptr);
  EXPECT_FALSE(TCEMContact::FindByPK(1)->GetIsDeceased());
  EXPECT_NE(TCustomQvPlotReservedContact_ByPK(Store(), 1), nullptr);
}

// With the location open to typing the grave is found or made from the
// form's address; a typed deed number becomes a new deed's certificate.
TEST_F(QvAssignAsOccupantTest, ATypedLocationMakesTheGraveAndItsDeedWithTemporaryNumbers) {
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
  TQvAssignAsOccupant tool;
  tool.SetCemPlotPKInfo(key.get());
  tool.SetContactID(4);
  ASSERT_TRUE(tool.ShowAssignForm(4, true, true));
  ASSERT_NE(tool.ACemPlot(), nullptr);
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
  EXPECT_EQ(graves[0].find('-'), std::string::npos);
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
TEST_F(QvAssignAsOccupantTest, TheServiceItemAndInterestedPartyQuestionsFollowTheAnswers) {
  struct Case {
    int answer;
    const char* active;
    const char* caretakers;
  };
  for (const Case& c : {Case{zin::mrNo, "y", "1"}, Case{zin::mrYes, "n", "0"}}) {
    SCOPED_TRACE(c.answer);
    dialogs_->Answer(c.answer);
    dialogs_->Answer(c.answer);
    ASSERT_TRUE(Assign(4, 2));
    ASSERT_NE(tool_->CemOc(), nullptr);
    EXPECT_EQ(Committed("select ACTIVE_YN from QV_CONTACT_SERVICE_ITEMS"),
              std::vector<std::string>{"y"});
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
    Store().ClearModels();
  }
  ASSERT_GE(dialogs_->Count(), 4);
  EXPECT_EQ(dialogs_->Records()[0].message.text, TQvAssignAsOccupant::kServiceItemsQuestion);
  EXPECT_EQ(dialogs_->Records()[1].message.text, TQvAssignAsOccupant::kCaretakersQuestion);
}

TEST_F(QvAssignAsOccupantTest, AGraveEditCancelledAfterAYesLeavesTheServiceItemsActive) {
  dialogs_->Answer(zin::mrYes);
  dialogs_->Answer(zin::mrYes);
  ASSERT_TRUE(Assign(4, 2));
  tool_.reset();
  Store().CancelUpdates();
  EXPECT_EQ(Committed("select ACTIVE_YN from QV_CONTACT_SERVICE_ITEMS"),
            std::vector<std::string>{"y"});
  EXPECT_EQ(Committed("select count(*) from QV_CARETAKERS"), std::vector<std::string>{"1"});
  EXPECT_EQ(Committed("select count(*) from CEMOCC"), std::vector<std::string>{"1"});
}

// Run without the form, the tool commits the procedures' changes at once.
TEST_F(QvAssignAsOccupantTest, ExecuteWithoutTheFormCommitsTheProceduresAtOnce) {
  dialogs_->Answer(zin::mrYes);
  dialogs_->Answer(zin::mrNo);
  const auto key = Key(2);
  TQvAssignAsOccupant tool;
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
TEST_F(QvAssignAsOccupantTest, AContactAssignedAfterATypedOccupantSharesItsOccupancyNumber) {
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
  EXPECT_EQ(TCEMGrave::FindById(1)->GetOccidnbr(), 9);
  EXPECT_EQ(Committed("select count(*) from CEMCNTRL where CTRLTYPE = 3"),
            std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace cem
