// The fixture of the grave workspace frames' tests: a fresh database with
// two cemeteries (OAK names only levels 2 and 3, shows reserved graves and
// keeps grave addresses fixed; ELM names all four levels and takes no new
// graves), two statuses that demand or forbid owners, and two graves. Grave
// 1 (OAK, section 1 row 1, status "Vacant") has owner Bob Baker through deed
// D1, occupant Ann Smith and is reserved for Bob Baker; grave 2 (ELM 1/1/1/1,
// status "Sold") has nobody. The global store opens with the desktop's
// entry classes, and the lookup lists the frames fill forget what earlier
// tests loaded.
#pragma once

#include <memory>
#include <string>

#include "cem/ddl/CemplotModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVComboCemCf.h"
#include "cem/ui/lookup/QVComboCemMType.h"
#include "cem/ui/lookup/QVComboCemMemCo.h"
#include "cem/ui/lookup/QVComboCemPCare.h"
#include "cem/ui/lookup/QVComboCemPPlan.h"
#include "cem/ui/lookup/QVComboCemSType.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QVComboGraveLevels.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {

class QVMGWFramesTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME,
  SHOWRESERVEDGRAVESYN, ALLOWEDITGRAVEADDRYN, ALLOWADDGRAVESYN)
  values ('OAK', 'Oakwood', 'OAKHILL', 'Sec', 'Row', '', '', 'y', 'n', 'y');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME,
  SHOWRESERVEDGRAVESYN, ALLOWEDITGRAVEADDRYN, ALLOWADDGRAVESYN)
  values ('ELM', 'Elmwood', 'ELMHILL', 'Sec', 'Row', 'Lot', 'Space', 'n', 'y', 'n');
insert into CEMSTAT (STATUSCODE, STATUSNAME, GRAVES_MUST_HAVE_OWNERYN, GRAVES_CANNOT_HAVE_OWNERYN)
  values (1, 'Sold', 'y', 'n');
insert into CEMSTAT (STATUSCODE, STATUSNAME, GRAVES_MUST_HAVE_OWNERYN, GRAVES_CANNOT_HAVE_OWNERYN)
  values (2, 'Vacant', 'n', 'y');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, DEEDNBR, PLOT_ID,
  STATUSCODE, MEMMANUFACTURER, UDA1)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000',
  5, 'D1', 1, 2, 'Rock Co', 'Red');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE)
  values ('ELM', 'ELMHILL', '0000000000001', '0000000000001', '0000000000001', '0000000000001',
  2, 1);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID)
  values ('OAK', 5, 1, 'Smith', 'Ann', 3);
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (1, 'Baker', 'Bob');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (1, 'OAK', 'D1', 'Y');
insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CONTACT_ID)
  values (1, 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 1);
)SQL");
    ForgetLookups();
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseContactEntryClasses();
    OpenStore();
  }
  void TearDown() override {
    rules_.reset();
    ForgetLookups();
    // The first grid utility object sets the program's question.
    zin::SetGridDeleteConfirmation(delete_confirmation_);
    LookupStoreTest::TearDown();
  }
  static void ForgetLookups() {
    ComboCemCf().ResetRecordCount();
    ComboCemStat().ResetRecordCount();
    ComboCemSType().ResetRecordCount();
    ComboGraveLevels().ResetRecordCount();
    ComboCemPPlan().ResetRecordCount();
    ComboCemPCare().ResetRecordCount();
    ComboCemMemCo().ResetRecordCount();
    ComboCemMType().ResetRecordCount();
  }
  // The rules of grave `plot_id` in `mode`, kept by the fixture.
  TCEMGraveBusinessRules& Rules(int plot_id, TMode mode = TMode::mViewMode) {
    TCEMGrave* grave = TCEMGrave::FindById(Store(), plot_id);
    EXPECT_NE(grave, nullptr);
    rules_ = std::make_unique<TCEMGraveBusinessRules>(grave);
    rules_->SetMode(mode);
    return *rules_;
  }
  // Binds `frame` to the rules and fills it as the workspace's binding does.
  template <class Frame>
  static void Show(Frame& frame, TCEMGraveBusinessRules& rules) {
    frame.SetBusinessRules(&rules);
    rules.Publisher().UpdateAll();
  }

  // Copies the frame's controls into the grave and stores it. A store apply
  // frees the cached rows, so the frame and the rules let go of the grave
  // first.
  template <class Frame>
  void WriteBackAndApply(Frame& frame) {
    frame.UIBinder().UpdateBR("");
    frame.SetBusinessRules(nullptr);
    rules_.reset();
    Store().ApplyUpdates();
  }

  const std::string delete_confirmation_ = zin::GridDeleteConfirmation();
  zin::uitest::ScopedOptions options_;
  zin::ScopedRecordingDialogs dialogs_;
  std::unique_ptr<TCEMGraveBusinessRules> rules_;
};

}  // namespace cem
