/*
 * Runs a search panel whose owner hands it a related form to act on. The Search button leads to
 * the virtual `ExecuteSearch`, which here only insists that a related form is set. Calls that
 * touch the related form's list first cast it to the browse/edit type, so another kind of form, or
 * none, is passed over quietly.
 */
#include "commons/ui/ZINQuickSearchFrm.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

#include "ui_ZINQuickSearchFrm.h"

#include "commons/ui/ZinBusinessRollupFrm.h"
#include "rtl/Exceptions.h"

namespace zin {

TZINQuickSearchForm::TZINQuickSearchForm(QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::ZINQuickSearchForm>()) {
  FUi->setupUi(this);
  connect(FUi->btnSearch, &QPushButton::clicked, this, [this] { ExecuteSearch(); });
}

TZINQuickSearchForm::~TZINQuickSearchForm() = default;

QWidget* TZINQuickSearchForm::SearchPanel() const { return FUi->pnlSearch; }

QPushButton* TZINQuickSearchForm::SearchButton() const { return FUi->btnSearch; }

QPushButton* TZINQuickSearchForm::AdvancedButton() const { return FUi->btnAdvanced; }

void TZINQuickSearchForm::SetDisableButtons(bool value) {
  FDisableButtons = value;
  FUi->btnSearch->setEnabled(!value);
  FUi->btnAdvanced->setEnabled(!value);
}

void TZINQuickSearchForm::ExecuteSearch() {
  if (FRelatedForm == nullptr) {
    std::string name = metaObject()->className();
    // Keeps what follows the last colon: in "zin::TZINQuickSearchForm" it is at index 4, so the
    // name starts at 5.
    name = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
    throw rtl::EAssertionFailed("Related form for " + name + " not set");
  }
}

void TZINQuickSearchForm::SetActive(bool active) {
  for (QObject* child : children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) widget->setEnabled(active);
  }
}

void TZINQuickSearchForm::Clear() {
  // The search goes through all levels, so controls a descendant lays onto the search panel are
  // emptied too.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->clear();
  for (QAbstractButton* box : findChildren<QAbstractButton*>()) {
    // Plain push buttons such as Search are not checkable and are passed over.
    if (box->isCheckable()) box->setChecked(false);
  }
}

void TZINQuickSearchForm::MarkActiveFilter(const std::string& name) {
  if (auto* form = qobject_cast<TZINBusinessRollupForm*>(FRelatedForm))
    form->SetActiveFilterName(name);
}

void TZINQuickSearchForm::ClearRelatedFormListView() {
  if (auto* form = qobject_cast<TZINBusinessRollupForm*>(FRelatedForm))
    form->ClearListForNewSearch();
}

}  // namespace zin
