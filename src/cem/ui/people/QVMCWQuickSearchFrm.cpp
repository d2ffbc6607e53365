/*
 * Joins the shared name search to the contacts workspace by supplying its filter dialog and its
 * two name edits.
 */
#include "cem/ui/people/QVMCWQuickSearchFrm.h"

#include "ui_QVMCWQuickSearchFrm.h"

namespace cem {

bool ContactsQuickSearchKind::ShowFilter(TStorage& store, Output& output) {
  TContactInputOptions input;
  // The dialog is asked for criteria to search with, so its report and sorting parts are turned
  // off.
  input.ShowToPrinter = false;
  input.IsReport = false;
  input.ShowOrderByTab = false;
  return ShowContactsFilter(input, output, {}, &store);
}

TQVMCWQuickSearchForm::TQVMCWQuickSearchForm(QWidget* parent)
    : PeopleQuickSearchForm(parent), FUi(std::make_unique<Ui::QVMCWQuickSearchForm>()) {
  setObjectName("QVMCWQuickSearchForm");
  FUi->setupUi(SearchPanel());
  // Needs the edits that setupUi has just created.
  ConnectNames(FUi->edtContactLName, FUi->edtContactFName);
}

TQVMCWQuickSearchForm::~TQVMCWQuickSearchForm() = default;

}  // namespace cem
