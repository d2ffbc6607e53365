// The quick search the main window shows beside the occupants workspace: the
// start of an occupant's last and first name. Its Search hands the names, as
// occupant search criteria, to the workspace it is linked to (its related
// form), which searches with them; Advanced searches with what the occupants
// filter dialog describes and marks a saved filter on the list. The controls
// come from QVMOWQuickSearchFrm.ui. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZINQuickSearchFrm.h"

namespace Ui {
class QVMOWQuickSearchForm;
}  // namespace Ui

namespace cem {

class TQVMOWSearchCriteria;

class TQVMOWQuickSearchForm : public zin::TQVQuickSearchForm {
  Q_OBJECT
 public:
  explicit TQVMOWQuickSearchForm(QWidget* parent = nullptr);
  ~TQVMOWQuickSearchForm() override;

  // The where text of the typed names over qv_list_cemocc.
  void GetFilterCondition(std::string& filter) override;
  // EAssertionFailed without a related form; a related form that is not the
  // occupants workspace is not searched.
  void ExecuteSearch() override;

 private:
  // The criteria from the typed names.
  void FillCriteria();
  // Advanced: the filter dialog's criteria replace the workspace's, and the
  // saved filter they came from is marked on its list.
  void btnAdvancedClick();

  std::unique_ptr<Ui::QVMOWQuickSearchForm> FUi;
  std::unique_ptr<TQVMOWSearchCriteria> FSearchCriteria;
};

}  // namespace cem
