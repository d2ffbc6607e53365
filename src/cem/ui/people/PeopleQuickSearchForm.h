// The part the quick searches of the two people workspaces share: the start
// of a person's last and first name, typed into two edits (Return searches),
// handed as the workspace's search criteria to the workspace the quick
// search is linked to (its related form), which searches with them; and
// Advanced, which searches with what the workspace's filter dialog describes
// and marks a saved filter on its list.
//
// `Kind` says what sets one quick search apart from the other:
//   using Criteria = ...;   the workspace's search criteria (LastName,
//                           FirstName, Clear, GetWhere)
//   using Workspace = ...;  the workspace form (kListAlias,
//                           AssignSearchCriteria, SearchFromCriteria)
//   using Output = ...;     what the filter dialog answers (SearchCriteria,
//                           FilterName)
//   static bool ShowFilter(TStorage& store, Output& output);
//                           shows the workspace's filter dialog, over the
//                           workspace's store, for a search
//                           (not a report); false when the person cancelled.
// The edits belong to the descendant's Ui (Qt owns them). UI thread only.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>

#include "commons/ui/ZINQuickSearchFrm.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "rtl/SysUtils.h"

namespace cem {

template <class Kind>
class PeopleQuickSearchForm : public zin::TQVQuickSearchForm {
 public:
  // The where text of the typed names over the workspace's list.
  void GetFilterCondition(std::string& filter) override {
    FillCriteria();
    filter = criteria_->GetWhere(Kind::Workspace::kListAlias);
  }
  // EAssertionFailed without a related form; a related form that is not the
  // workspace is not searched.
  void ExecuteSearch() override {
    zin::TQVQuickSearchForm::ExecuteSearch();
    auto* workspace = dynamic_cast<typename Kind::Workspace*>(RelatedForm());
    if (workspace == nullptr) return;
    FillCriteria();
    workspace->AssignSearchCriteria(*criteria_);
    workspace->SearchFromCriteria();
    // The typed names replace a saved filter's criteria: its mark goes with them.
    MarkActiveFilter("");
  }

 protected:
  explicit PeopleQuickSearchForm(QWidget* parent)
      : zin::TQVQuickSearchForm(parent), criteria_(std::make_unique<typename Kind::Criteria>()) {
    criteria_->Clear();
  }

  // The descendant calls it once its controls are laid onto the search
  // panel: the two name edits (borrowed) search on Return.
  void ConnectNames(QLineEdit* last_name, QLineEdit* first_name) {
    last_name_ = last_name;
    first_name_ = first_name;
    for (QLineEdit* edit : {last_name_, first_name_}) {
      connect(edit, &QLineEdit::returnPressed, this, [this] { ExecuteSearch(); });
    }
    connect(AdvancedButton(), &QPushButton::clicked, this,
            zin::GuardedSlot([this] { btnAdvancedClick(); }));
  }

 private:
  // The criteria from the typed names.
  void FillCriteria() {
    criteria_->Clear();
    criteria_->LastName = rtl::Trim(last_name_->text().toStdString());
    criteria_->FirstName = rtl::Trim(first_name_->text().toStdString());
  }
  // Advanced: the filter dialog's criteria replace the workspace's, and the
  // saved filter they came from is marked on its list.
  void btnAdvancedClick() {
    auto* workspace = dynamic_cast<typename Kind::Workspace*>(RelatedForm());
    if (workspace == nullptr) return;
    typename Kind::Output output;
    if (!Kind::ShowFilter(workspace->Store(), output)) return;
    workspace->AssignSearchCriteria(output.SearchCriteria);
    workspace->SearchFromCriteria();
    MarkActiveFilter(output.FilterName);
  }

  std::unique_ptr<typename Kind::Criteria> criteria_;
  QLineEdit* last_name_ = nullptr;
  QLineEdit* first_name_ = nullptr;
};

}  // namespace cem
