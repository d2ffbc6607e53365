#include "cem/ui/people/QVMCWQuickSearchFrm.h"

#include "ui_QVMCWQuickSearchFrm.h"

namespace cem {

bool ContactsQuickSearchKind::ShowFilter(Output& output) {
  TContactInputOptions input;
  input.ShowToPrinter = false;
  input.IsReport = false;
  input.ShowOrderByTab = false;
  return ShowContactsFilter(input, output);
}

TQVMCWQuickSearchForm::TQVMCWQuickSearchForm(QWidget* parent)
    : PeopleQuickSearchForm(parent), FUi(std::make_unique<Ui::QVMCWQuickSearchForm>()) {
  setObjectName("QVMCWQuickSearchForm");
  FUi->setupUi(SearchPanel());
  ConnectNames(FUi->edtContactLName, FUi->edtContactFName);
}

TQVMCWQuickSearchForm::~TQVMCWQuickSearchForm() = default;

}  // namespace cem
