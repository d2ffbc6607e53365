// The grave workspace's "User Fields" page: the grave table's four alpha,
// four numeric and four date user-defined fields, bound by name to the
// grave rules (`TCEMGraveBusinessRules`) through the frame's binder. The
// fields' captions are caption button edits captioned, and their combos
// filled, from the user-defined field catalogue for "CEMPLOT"; the captions
// are no data, so they stay out of the binder. While the grave is edited or
// added, each date's "Est." box follows its date.
//
// Controls come from QVMGWNotesUDFsFrme.ui. UI thread only.
#pragma once

#include <memory>

#include "cem/ui/base/CEMUIFrame.h"

namespace Ui {
class QVMGWNotesUDFsFrame;
}  // namespace Ui

namespace cem {

class QVMGWRulesSubscriber;
class TQVUserFieldControls;
class TCEMGraveBusinessRules;

class TQVMGWNotesUDFsFrame : public TCEMUIFrame {
  Q_OBJECT

 public:
  explicit TQVMGWNotesUDFsFrame(QWidget* parent = nullptr);
  ~TQVMGWNotesUDFsFrame() override;

  // Captions and drop-down values from the catalogue again (after the
  // catalogue changed); the captions leave the binder.
  void LoadUserDefinedFields();
  void FocusFirstControl();
  // Layouts place the controls; nothing is left to size by hand.
  void ResizeTheForm() {}

  bool SupportsBR(zin::TZINCustomBindableBusinessRules* br) override;
  void SetBusinessRules(zin::TZINCustomBindableBusinessRules* value) override;
  void UpdateControlMetadata() override;

 private:
  TCEMGraveBusinessRules* GraveRules();
  bool EditingOrAdding();
  // The "Est." box of date `n` (1 to 4) follows its date.
  void UpdateDateEst(int n);
  void AfterMetadataUpdated();

  std::unique_ptr<Ui::QVMGWNotesUDFsFrame> FUi;
  std::unique_ptr<TQVUserFieldControls> FUserFields;
  std::shared_ptr<QVMGWRulesSubscriber> FSubscriber;
};

}  // namespace cem
