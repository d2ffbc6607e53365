/*
 * Supplies what the shared people quick search lacks for occupants: the filter dialog, opened
 * without its report options, and the two name edits, which exist for ConnectNames only after
 * setupUi has run.
 */
#include "cem/ui/people/QVMOWQuickSearchFrm.h"

#include "ui_QVMOWQuickSearchFrm.h"

namespace cem {

bool OccupantsQuickSearchKind::ShowFilter(TStorage& store, Output& output) {
  TOccInputOptions input;
  input.ShowToPrinter = false;
  input.IsReport = false;
  input.ShowOrderByTab = false;
  return ShowOccupantsFilter(input, output, &store);
}

TQVMOWQuickSearchForm::TQVMOWQuickSearchForm(QWidget* parent)
    : PeopleQuickSearchForm(parent), FUi(std::make_unique<Ui::QVMOWQuickSearchForm>()) {
  setObjectName("QVMOWQuickSearchForm");
  FUi->setupUi(SearchPanel());
  ConnectNames(FUi->edtOccLName, FUi->edtOccFName);
}

TQVMOWQuickSearchForm::~TQVMOWQuickSearchForm() = default;

}  // namespace cem
