// The fixture of the tests of assigning a contact as occupant: a store over
// a fresh database with two graves, four contacts, their reservations, a
// service item and an interested party (see kAssignSeed), and a form runner
// that answers with the values a test sets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CemoccStore.h"
#include "cem/rules/CEMAssignAsOccupant.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"
#include "rtl/Exceptions.h"

namespace cem {

// Cemetery OAK (levels Sec and Row). Grave 1 (OAKHILL 1/1) has no occupancy
// number yet; grave 2 (OAKHILL 1/2, occupancy 5) holds Ann Ames at level 1.
// Bob Baker reserved grave 1, Carl Dunn grave 2; Ann Ames is linked to her
// occupant; Eve Ford has a service item and is an interested party.
inline constexpr const char* kAssignSeed = R"SQL(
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

class AssignAsOccupantFixture : public RulesStoreTest {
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
    tool_ = std::make_unique<TQvAssignAsOccupant>(Store());
    tool_->SetOnConfirm(Confirm());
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

  // The answers of the tool's questions: the next of `answers_` (No when
  // none is left); each question is kept in `questions_`.
  TQvAssignConfirm Confirm() {
    return [this](const std::string& question) {
      questions_.push_back(question);
      if (answers_.empty()) return false;
      const bool yes = answers_.front();
      answers_.erase(answers_.begin());
      return yes;
    };
  }

  TCEMDataModule module_;
  std::vector<bool> answers_;
  std::vector<std::string> questions_;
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

}  // namespace cem
