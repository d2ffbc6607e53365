// The deed page of the grave workspace: the deed fields of the bound grave
// (certificate number, dates with their "Est." boxes, sales agent, original
// owner, check number, shared comments and the deed table's user-defined
// fields), the proposal of a certificate number from the options' counter,
// the use of that counter after a save, and the removal of a deed left
// without graves.
//
// A proposal shown in the certificate edit is a preview: when the grave is
// saved with the proposal unchanged and another deed of the cemetery took
// the number meanwhile (another workstation saved it first), the next free
// number is drawn then and saved instead. Any other certificate number that
// another deed holds stops the save with a message naming the grave that
// holds it, before anything is written; the database refuses duplicates in
// any case.
//
// The frame borrows the grave rules given to DisplayData and the store it
// is given. UI thread only.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "cem/ui/base/CEMUIFrame.h"
#include "cem/ui/graves/QVMGWRulesSubscriber.h"
#include "commons/ui/ZinControlPositions.h"

namespace Ui {
class QVMGWDeedFrme;
}  // namespace Ui

namespace zin {
class IZINUISubscriber;
}  // namespace zin

namespace cem {

class TCEMGraveBusinessRules;
class TCEMOption;
class TQVUserFields;
class TStorage;
struct TUserFieldBinding;

class TQVMGWDeedFrme : public TCEMUIFrame {
  Q_OBJECT

 public:
  static constexpr const char* kReplaceDeedQuestion =
      "This will replace the current deed value. Do you wish to continue?";

  TQVMGWDeedFrme(QWidget* parent, TStorage& store);
  ~TQVMGWDeedFrme() override;
  TQVMGWDeedFrme(const TQVMGWDeedFrme&) = delete;
  TQVMGWDeedFrme& operator=(const TQVMGWDeedFrme&) = delete;

  // Remembers the rules whose grave the frame shows (nullptr: none).
  void DisplayData(TCEMGraveBusinessRules* rules);
  TCEMGraveBusinessRules* Bo() const { return FBo; }

  // Proposes the next free certificate number of the grave's cemetery into
  // the certificate edit and the grave; nothing without an options row or
  // with automatic numbering off; an empty text after 100 taken numbers.
  void DefaultDeedNumber();
  // The certificate button: asks before it replaces a non-blank number.
  void CertificateButtonClick();
  // After a save: advances the counter when the proposal was saved unchanged
  // while the main window edits or adds.
  void SaveDeedNumber();
  // The workspace's before-apply step: checks the certificate number against
  // the database (see above), then, when `check` is set, removes the deed
  // `deed_nbr` of cemetery `code` if no grave uses it any more and writes
  // every pending change. Raises zin::EValidationException when another
  // grave's deed holds the number; database errors propagate.
  void InternalApplyUpdates(const std::string& code, const std::string& deed_nbr, bool check);
  // Reads the deed table's user-defined field captions and values again.
  void LoadUserDefinedFields();
  void FocusFirstControl();
  // Keeps the read-only states; the layout itself follows the form's size.
  void ResizeTheForm();

  const std::string& DefaultedDeedNbr() const { return FDefaultedDeedNbr; }
  // The general page of the workspace (borrowed; set by the workspace).
  void SetGravesFrame(QWidget* frame) { FGravesFrame = frame; }
  // What the workspace does when the grave's owners changed (its owner
  // grid reloads); set by the workspace.
  void SetOnReloadOwners(std::function<void()> handler) { FOnReloadOwners = std::move(handler); }

  bool SupportsBR(zin::TZINCustomBindableBusinessRules* br) override;
  void SetBusinessRules(zin::TZINCustomBindableBusinessRules* value) override;
  void UpdateControls(const rtl::TStringList* changes) override;
  void UpdateControlMetadata() override;

  // The sales agent list changed ("cemsales"): the combo reloads.
  void ReloadCombos(const std::string& event_name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class ReloadListener;

  TStorage& Store() const;
  // The options row as the rules class, nullptr when there is none.
  TCEMOption* Options() const;
  // Draws candidates from the counter until one is free in `code`; empty
  // after 100 taken ones.
  std::string NextFreeCertificate(TCEMOption& options, const std::string& code) const;
  // The certificate shown in the edit and kept by the grave.
  void ShowCertificate(const std::string& value);
  void EnableCertificateButton();
  void UpdateEstBoxes();
  void OwnersMayHaveChanged(const rtl::TStringList& changes);
  void AssignUserFieldControls(const TUserFieldBinding& field);
  void CheckCertificateBeforeApply(const std::string& code);

  std::unique_ptr<Ui::QVMGWDeedFrme> FUi;
  TStorage& FStore;
  TCEMGraveBusinessRules* FBo = nullptr;
  std::string FDefaultedDeedNbr;
  std::unique_ptr<TQVUserFields> FUserFields;
  zin::TZinControlPositions FControlPositions;
  QPointer<QWidget> FGravesFrame;
  std::function<void()> FOnReloadOwners;
  QVMGWRulesSubscription FSubscription;
  std::shared_ptr<ReloadListener> FReloadListener;
  QAction* FCertificateButton = nullptr;
};

}  // namespace cem
