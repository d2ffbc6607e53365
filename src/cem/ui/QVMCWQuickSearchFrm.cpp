#include "cem/ui/QVMCWQuickSearchFrm.h"

#include <QLineEdit>

#include "ui_QVMCWQuickSearchFrm.h"

#include "cem/search/QVMCWSearchCriteria.h"
#include "cem/ui/QVMCWFrm.h"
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
}

TQVMCWQuickSearchForm::~TQVMCWQuickSearchForm() = default;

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
}

}  // namespace cem
