/*
 * Turns two typed names into occupant search criteria and has the related occupants workspace
 * search with them. Search and Advanced end in the same pair of workspace calls, criteria first
 * and search second, and then set the filter mark; they differ only in where the criteria come
 * from. The form keeps one criteria object for its whole life and refills it from the edits before
 * each use.
 */
#include "cem/ui/QVMOWQuickSearchFrm.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui_QVMOWQuickSearchFrm.h"

#include "cem/search/QVMOWSearchCriteria.h"
#include "cem/ui/QVMOWFrm.h"
#include "cem/ui/filters/QVOccupantsFilterFrm.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "rtl/SysUtils.h"

namespace cem {

TQVMOWQuickSearchForm::TQVMOWQuickSearchForm(QWidget* parent)
    : TQVQuickSearchForm(parent),
      FUi(std::make_unique<Ui::QVMOWQuickSearchForm>()),
      FSearchCriteria(std::make_unique<TQVMOWSearchCriteria>()) {
  setObjectName("QVMOWQuickSearchForm");
  FUi->setupUi(SearchPanel());
  FSearchCriteria->Clear();
  for (QLineEdit* edit : {FUi->edtOccLName, FUi->edtOccFName}) {
    connect(edit, &QLineEdit::returnPressed, this, [this] { ExecuteSearch(); });
  }
  connect(AdvancedButton(), &QPushButton::clicked, this,
          zin::GuardedSlot([this] { btnAdvancedClick(); }));
}

TQVMOWQuickSearchForm::~TQVMOWQuickSearchForm() = default;

void TQVMOWQuickSearchForm::FillCriteria() {
  // Only the two names are set below, so the clear keeps any other criterion out of the search.
  // Trimming makes a name of blanks count as empty.
  FSearchCriteria->Clear();
  FSearchCriteria->LastName = rtl::Trim(FUi->edtOccLName->text().toStdString());
  FSearchCriteria->FirstName = rtl::Trim(FUi->edtOccFName->text().toStdString());
}

void TQVMOWQuickSearchForm::GetFilterCondition(std::string& filter) {
  FillCriteria();
  filter = FSearchCriteria->GetWhere(TQVMOWForm::kListAlias);
}

void TQVMOWQuickSearchForm::ExecuteSearch() {
  TQVQuickSearchForm::ExecuteSearch();
  auto* workspace = dynamic_cast<TQVMOWForm*>(RelatedForm());
  // Covers a related form of another class; the typed names then go nowhere and the filter mark
  // stays.
  if (workspace == nullptr) return;
  FillCriteria();
  workspace->AssignSearchCriteria(*FSearchCriteria);
  workspace->SearchFromCriteria();
  // The typed names replace a saved filter's criteria: its mark goes with them.
  MarkActiveFilter("");
}

void TQVMOWQuickSearchForm::btnAdvancedClick() {
  auto* workspace = dynamic_cast<TQVMOWForm*>(RelatedForm());
  if (workspace == nullptr) return;
  TOccInputOptions input;
  input.ShowToPrinter = false;
  input.IsReport = false;
  input.ShowOrderByTab = false;
  TOccOutputOptions output;
  // Leaving the dialog without accepting keeps the workspace's criteria and the filter mark as
  // they were.
  if (!ShowOccupantsFilter(input, output)) return;
  workspace->AssignSearchCriteria(output.SearchCriteria);
  workspace->SearchFromCriteria();
  MarkActiveFilter(output.FilterName);
}

}  // namespace cem
