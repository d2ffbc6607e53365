/*
 * Fills a fixed set of link labels with the texts of a tree node's children and passes a click on
 * to the dialog as a category text.
 */
#include "commons/ui/ZinNoNodePanelFrm.h"

#include "commons/ui/ZinCategoryDetailFrm.h"
#include "commons/ui/ZinLinkLabel.h"
#include "ui_ZinNoNodePanelFrm.h"

namespace zin {

TZinNoNodePanelForm::TZinNoNodePanelForm(QWidget* owner)
    : TZinPreferencesPanelForm(owner), FUi(std::make_unique<Ui::ZinNoNodePanelForm>()) {
  FUi->setupUi(this);
  for (int i = 1; i <= kLinkCount; ++i) {
    // The labels are found by object name, so the form must hold LinkLabel1 to LinkLabel15.
    auto* label = findChild<TZinLinkLabel*>(QString("LinkLabel%1").arg(i));
    connect(label, &TZinLinkLabel::clicked, this, [this, label] { LinkLabelOnClick(label); });
  }
  FormCreate();
}

TZinNoNodePanelForm::~TZinNoNodePanelForm() = default;

void TZinNoNodePanelForm::SetNode(QTreeWidgetItem* value) {
  FNode = value;
  for (int i = 1; i <= kLinkCount; ++i) {
    auto* label = findChild<TZinLinkLabel*>(QString("LinkLabel%1").arg(i));
    label->hide();
    if (value != nullptr && i <= value->childCount()) {
      // Labels count from 1 and children from 0: LinkLabel1 shows child 0.
      label->setText(value->child(i - 1)->text(0));
      label->show();
    }
  }
}

void TZinNoNodePanelForm::LinkLabelOnClick(QObject* sender) {
  auto* label = qobject_cast<QLabel*>(sender);
  // FParentForm is a QPointer and turns null once the dialog is destroyed.
  if (label == nullptr || FParentForm == nullptr) return;
  FParentForm->SelectCategoryByText(label->text().toStdString());
}

}  // namespace zin
