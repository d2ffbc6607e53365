// The quick search the main window shows beside the contacts workspace: the
// start of a contact's last and first name. Its Search hands the names, as
// contact search criteria, to the workspace it is linked to (its related
// form), which searches with them; Advanced searches with what the contacts
// filter dialog describes and marks a saved filter on the list. The controls
// come from QVMCWQuickSearchFrm.ui. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZINQuickSearchFrm.h"

namespace Ui {
class QVMCWQuickSearchForm;
}  // namespace Ui

namespace cem {

class TQVMCWSearchCriteria;

class TQVMCWQuickSearchForm : public zin::TQVQuickSearchForm {
  Q_OBJECT
 public:
  explicit TQVMCWQuickSearchForm(QWidget* parent = nullptr);
  ~TQVMCWQuickSearchForm() override;

  // The where text of the typed names over qv_list_qv_contacts.
  void GetFilterCondition(std::string& filter) override;
  // EAssertionFailed without a related form; a related form that is not the
  // contacts workspace is not searched.
  void ExecuteSearch() override;

 private:
  // The criteria from the typed names.
  void FillCriteria();
  // Advanced: the filter dialog's criteria replace the workspace's, and the
  // saved filter they came from is marked on its list.
  void btnAdvancedClick();

  std::unique_ptr<Ui::QVMCWQuickSearchForm> FUi;
  std::unique_ptr<TQVMCWSearchCriteria> FSearchCriteria;
};

}  // namespace cem
