// The grave workspace's "Care Plan" page: the grave's purchase plan and
// price, perpetual care plan and fee, care plan comments and the memorial
// (company, type, date placed with its "Est." box, placed by, manufacturer,
// material, price, inscription), bound by name to the grave rules
// (`TCEMGraveBusinessRules`) through the frame's binder. The frame fills
// its four code-table combos from their lookup lists and refills a combo
// when its table changes; the "Est." box follows the date placed.
//
// Controls come from QVMGWCarePlanFrme.ui. UI thread only.
#pragma once

#include <memory>

#include "cem/ui/base/CEMUIFrame.h"

namespace Ui {
class QVMGWCarePlanFrame;
}  // namespace Ui

namespace rtl {
class TObject;
}

namespace cem {

class QVMGWFrameLookups;
class QVMGWRulesSubscriber;
class TCEMGraveBusinessRules;

class TQVMGWCarePlanFrame : public TCEMUIFrame {
  Q_OBJECT

 public:
  explicit TQVMGWCarePlanFrame(QWidget* parent = nullptr);
  ~TQVMGWCarePlanFrame() override;

  // The reload handler of the lookup lists: the combo of each list whose
  // table event the observer `sender` names is filled again.
  void ReloadCombos(rtl::TObject* sender);
  void FocusFirstControl();
  // Layouts place the controls; nothing is left to size by hand.
  void ResizeTheForm() {}

  bool SupportsBR(zin::TZINCustomBindableBusinessRules* br) override;
  void SetBusinessRules(zin::TZINCustomBindableBusinessRules* value) override;
  void UpdateControlMetadata() override;

 private:
  TCEMGraveBusinessRules* GraveRules();
  void UpdateDatePlacedEst();
  void AfterMetadataUpdated();

  std::unique_ptr<Ui::QVMGWCarePlanFrame> FUi;
  std::unique_ptr<QVMGWFrameLookups> FLookups;
  std::shared_ptr<QVMGWRulesSubscriber> FSubscriber;
};

}  // namespace cem
