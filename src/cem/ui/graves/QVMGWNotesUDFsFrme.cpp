/*
 * Keeps the "Est." boxes in step with four dates while a grave is edited or added. Two triggers
 * lead to the same update: a change of a date's text, and a metadata refresh, which arrives either
 * through the subscriber or through UpdateControlMetadata. Both check the mode first, so in view
 * mode the stored flags are not recalculated.
 */
#include "cem/ui/graves/QVMGWNotesUDFsFrme.h"

#include "ui_QVMGWNotesUDFsFrme.h"

#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/ui/graves/QVMGWRulesSubscriber.h"
#include "cem/ui/setup/QVUserFieldControls.h"
#include "commons/ui/ZinControlUtils.h"

namespace cem {

TQVMGWNotesUDFsFrame::TQVMGWNotesUDFsFrame(QWidget* parent)
    : TCEMUIFrame(parent),
      FUi(std::make_unique<Ui::QVMGWNotesUDFsFrame>()),
      FUserFields(std::make_unique<TQVUserFieldControls>()),
      FSubscriber(
          std::make_shared<QVMGWRulesSubscriber>(nullptr, [this] { AfterMetadataUpdated(); })) {
  FUi->setupUi(this);
  LoadUserDefinedFields();
  zin::TZINCalendarEdit* dates[] = {FUi->edtUdd1, FUi->edtUdd2, FUi->edtUdd3, FUi->edtUdd4};
  for (int n = 1; n <= 4; ++n) {
    // The number is captured by value and counts from 1, so n = 1 stands for dates[0], which is
    // edtUdd1.
    connect(dates[n - 1], &QLineEdit::textChanged, this, [this, n] {
      // In view mode the boxes show the stored flags as they are.
      if (EditingOrAdding()) UpdateDateEst(n);
    });
  }
}

// The subscriber is shared and its callback holds a plain pointer to this frame, so it is detached
// before the frame goes.
TQVMGWNotesUDFsFrame::~TQVMGWNotesUDFsFrame() { FSubscriber->DetachUI(); }

void TQVMGWNotesUDFsFrame::LoadUserDefinedFields() {
  FUserFields->Execute(this, table_names::kCemplot);
  TQVUserFieldControls::RemoveControlsFromBinder(UIBinder(), FUi->pnlBottom);
}

void TQVMGWNotesUDFsFrame::FocusFirstControl() { FUi->cbUda1->setFocus(); }

bool TQVMGWNotesUDFsFrame::SupportsBR(zin::TZINCustomBindableBusinessRules* br) {
  return dynamic_cast<TCEMGraveBusinessRules*>(br) != nullptr;
}

void TQVMGWNotesUDFsFrame::SetBusinessRules(zin::TZINCustomBindableBusinessRules* value) {
  // Read before the base call replaces it, since the subscriber needs the old rules as well as the
  // new.
  zin::TZINCustomBindableBusinessRules* previous = GetBusinessRules();
  // The publisher serves its latest subscriber first: subscribing before the
  // binder lets this frame's additions run after the controls were filled.
  FSubscriber->Follow(previous, value);
  TCEMUIFrame::SetBusinessRules(value);
}

void TQVMGWNotesUDFsFrame::UpdateControlMetadata() {
  TCEMUIFrame::UpdateControlMetadata();
  // Runs after the base call, so the boxes are worked out from controls that already have their
  // new metadata.
  AfterMetadataUpdated();
}

TCEMGraveBusinessRules* TQVMGWNotesUDFsFrame::GraveRules() {
  // Gives null without a binder, without rules, or for rules of another type; EditingOrAdding then
  // answers false and the boxes are left alone.
  return HasBinder() ? dynamic_cast<TCEMGraveBusinessRules*>(GetBusinessRules()) : nullptr;
}

bool TQVMGWNotesUDFsFrame::EditingOrAdding() {
  TCEMGraveBusinessRules* rules = GraveRules();
  return rules != nullptr && rules->Mode() != TMode::mViewMode;
}

void TQVMGWNotesUDFsFrame::UpdateDateEst(int n) {
  zin::TZINCalendarEdit* dates[] = {FUi->edtUdd1, FUi->edtUdd2, FUi->edtUdd3, FUi->edtUdd4};
  zin::TTestZinCheckBoxv3* boxes[] = {FUi->ckbUdd1estBool, FUi->ckbUdd2estBool, FUi->ckbUdd3estBool,
                                      FUi->ckbUdd4estBool};
  zin::UpdateDateEstCheckBox(dates[n - 1], boxes[n - 1], true);
}

void TQVMGWNotesUDFsFrame::AfterMetadataUpdated() {
  if (!EditingOrAdding()) return;
  for (int n = 1; n <= 4; ++n) UpdateDateEst(n);
}

}  // namespace cem
