#include "commons/ui/ZINQuickSearchFrm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "commons/ui/ZinBusinessRollupFrm.h"
#include "rtl/Exceptions.h"

namespace zin {

TZINQuickSearchForm::TZINQuickSearchForm(QWidget* parent)
    : QWidget(parent),
      btnSearch(new QPushButton("&Search", this)),
      btnAdvanced(new QPushButton("Ad&vanced", this)),
      pnlSearch(new QWidget(this)) {
  btnSearch->setObjectName("btnSearch");
  btnAdvanced->setObjectName("btnAdvanced");
  pnlSearch->setObjectName("pnlSearch");
  auto* title = new QLabel(QString::fromStdString(FQuickSearchCaption), this);
  title->setObjectName("lblQuickSearch");
  title->setStyleSheet("font-weight: bold;");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(pnlSearch);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnSearch);
  buttons->addWidget(btnAdvanced);
  layout->addLayout(buttons);
  layout->addStretch(1);
  connect(btnSearch, &QPushButton::clicked, this, [this] { ExecuteSearch(); });
}

void TZINQuickSearchForm::SetDisableButtons(bool value) {
  FDisableButtons = value;
  btnSearch->setEnabled(!value);
  btnAdvanced->setEnabled(!value);
}

void TZINQuickSearchForm::ExecuteSearch() {
  if (FRelatedForm == nullptr) {
    std::string name = metaObject()->className();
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
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->clear();
  for (QAbstractButton* box : findChildren<QAbstractButton*>()) {
    if (box->isCheckable()) box->setChecked(false);
  }
}

void TZINQuickSearchForm::ClearRelatedFormListView() {
  if (auto* form = qobject_cast<TZINBusinessRollupForm*>(FRelatedForm))
    form->ClearListForNewSearch();
}

}  // namespace zin
