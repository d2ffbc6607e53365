/*
 * Turns the typed names or the filter dialog's result into criteria for the linked contacts form.
 * Both routes end alike: AssignSearchCriteria, SearchFromCriteria, then MarkActiveFilter.
 * FSearchCriteria is only a working copy, refilled from the edits before each use.
 */
#include "cem/ui/QVMCWQuickSearchFrm.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui_QVMCWQuickSearchFrm.h"

#include "cem/search/QVMCWSearchCriteria.h"
#include "cem/ui/QVMCWFrm.h"
#include "cem/ui/filters/QVContactsFilterFrm.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "rtl/SysUtils.h"

namespace cem {

TQVMCWQuickSearchForm::TQVMCWQuickSearchForm(QWidget* parent)
    : TQVQuickSearchForm(parent),
      FUi(std::make_unique<Ui::QVMCWQuickSearchForm>()),
      FSearchCriteria(std::make_unique<TQVMCWSearchCriteria>()) {
  setObjectName("QVMCWQuickSearchForm");
  FUi->setupUi(SearchPanel());
  FSearchCriteria->Clear();
  for (QLineEdit* edit : {FUi->edtContactLName, FUi->edtContactFName}) {
    connect(edit, &QLineEdit::returnPressed, this, [this] { ExecuteSearch(); });
  }
  connect(AdvancedButton(), &QPushButton::clicked, this,
          zin::GuardedSlot([this] { btnAdvancedClick(); }));
}

// Defined here because the unique_ptr members need the complete Ui and criteria classes, which the
// header only declares.
TQVMCWQuickSearchForm::~TQVMCWQuickSearchForm() = default;

// Clear drops whatever else the criteria held, so only the two names count. Trimming turns "
// Smith " into "Smith" and a field of blanks into an empty name.
void TQVMCWQuickSearchForm::FillCriteria() {
  FSearchCriteria->Clear();
  FSearchCriteria->LastName = rtl::Trim(FUi->edtContactLName->text().toStdString());
  FSearchCriteria->FirstName = rtl::Trim(FUi->edtContactFName->text().toStdString());
}

void TQVMCWQuickSearchForm::GetFilterCondition(std::string& filter) {
  FillCriteria();
  filter = FSearchCriteria->GetWhere(TQVMCWForm::kListAlias);
}

void TQVMCWQuickSearchForm::ExecuteSearch() {
  TQVQuickSearchForm::ExecuteSearch();
  auto* workspace = dynamic_cast<TQVMCWForm*>(RelatedForm());
  if (workspace == nullptr) return;
  FillCriteria();
  workspace->AssignSearchCriteria(*FSearchCriteria);
  workspace->SearchFromCriteria();
  // The typed names replace a saved filter's criteria: its mark goes with them.
  MarkActiveFilter("");
}

void TQVMCWQuickSearchForm::btnAdvancedClick() {
  auto* workspace = dynamic_cast<TQVMCWForm*>(RelatedForm());
  if (workspace == nullptr) return;
  TContactInputOptions input;
  input.ShowToPrinter = false;
  input.IsReport = false;
  input.ShowOrderByTab = false;
  TContactOutputOptions output;
  // When the dialog reports no choice, the workspace keeps its criteria and the marked filter
  // stays.
  if (!ShowContactsFilter(input, output)) return;
  workspace->AssignSearchCriteria(output.SearchCriteria);
  workspace->SearchFromCriteria();
  MarkActiveFilter(output.FilterName);
}

}  // namespace cem
