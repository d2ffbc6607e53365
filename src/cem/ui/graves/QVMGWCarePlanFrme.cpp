/*
 * Fills the four code-table combos of the care plan page and keeps the estimate box in step with
 * the date placed. The constructor registers a refill closure per combo, so a table change refills
 * the combos whose list carries that event name. Metadata updates arrive both through the override
 * and through the subscriber that follows the bound rules, and both end in AfterMetadataUpdated,
 * which skips view mode.
 */
#include "cem/ui/graves/QVMGWCarePlanFrme.h"

#include "ui_QVMGWCarePlanFrme.h"

#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/ui/graves/QVMGWFrameLookups.h"
#include "cem/ui/graves/QVMGWRulesSubscriber.h"
#include "cem/ui/lookup/QVComboCemMType.h"
#include "cem/ui/lookup/QVComboCemMemCo.h"
#include "cem/ui/lookup/QVComboCemPCare.h"
#include "cem/ui/lookup/QVComboCemPPlan.h"
#include "commons/ui/ZinControlUtils.h"

namespace cem {

TQVMGWCarePlanFrame::TQVMGWCarePlanFrame(QWidget* parent)
    : TCEMUIFrame(parent),
      FUi(std::make_unique<Ui::QVMGWCarePlanFrame>()),
      FLookups(std::make_unique<QVMGWFrameLookups>()),
      FSubscriber(
          std::make_shared<QVMGWRulesSubscriber>(nullptr, [this] { AfterMetadataUpdated(); })) {
  FUi->setupUi(this);
  // The refill closure keeps the address of the list and the raw combo pointer. FLookups is
  // destroyed as a member before the QWidget base deletes the combos, so no closure outlasts its
  // control.
  const auto add = [this](auto& list, zin::TIncCombo* combo) {
    list.Configure(combo);
    FLookups->Add(list, [&list, combo] { list.Reload(combo); });
  };
  add(ComboCemPPlan(), FUi->cbPurchasePlanCode);
  add(ComboCemPCare(), FUi->cbPerpetualCareCode);
  add(ComboCemMemCo(), FUi->cbMemcompanycode);
  add(ComboCemMType(), FUi->cbMemtypecode);
  // Unlike the user-field dates, the date placed keeps its box in step in
  // every mode.
  connect(FUi->edtMemdateplacedStr, &QLineEdit::textChanged, this,
          [this] { UpdateDatePlacedEst(); });
}

// The subscriber is shared and its callback captures this, so it is cut off from the frame here in
// case another holder keeps it alive.
TQVMGWCarePlanFrame::~TQVMGWCarePlanFrame() { FSubscriber->DetachUI(); }

void TQVMGWCarePlanFrame::ReloadCombos(rtl::TObject* sender) { FLookups->ReloadCombos(sender); }

void TQVMGWCarePlanFrame::FocusFirstControl() { FUi->cbPurchasePlanCode->setFocus(); }

bool TQVMGWCarePlanFrame::SupportsBR(zin::TZINCustomBindableBusinessRules* br) {
  return dynamic_cast<TCEMGraveBusinessRules*>(br) != nullptr;
}

void TQVMGWCarePlanFrame::SetBusinessRules(zin::TZINCustomBindableBusinessRules* value) {
  zin::TZINCustomBindableBusinessRules* previous = GetBusinessRules();
  // The publisher serves its latest subscriber first: subscribing before the
  // binder lets this frame's additions run after the controls were filled.
  FSubscriber->Follow(previous, value);
  TCEMUIFrame::SetBusinessRules(value);
}

void TQVMGWCarePlanFrame::UpdateControlMetadata() {
  TCEMUIFrame::UpdateControlMetadata();
  AfterMetadataUpdated();
}

// Null when there is no binder yet or when the bound rules are of another class, so callers test
// the result.
TCEMGraveBusinessRules* TQVMGWCarePlanFrame::GraveRules() {
  return HasBinder() ? dynamic_cast<TCEMGraveBusinessRules*>(GetBusinessRules()) : nullptr;
}

void TQVMGWCarePlanFrame::UpdateDatePlacedEst() {
  zin::UpdateDateEstCheckBox(FUi->edtMemdateplacedStr, FUi->chkMemdateplacedestBool, true);
}

void TQVMGWCarePlanFrame::AfterMetadataUpdated() {
  TCEMGraveBusinessRules* rules = GraveRules();
  if (rules != nullptr && rules->Mode() != TMode::mViewMode) UpdateDatePlacedEst();
}

}  // namespace cem
