// The panel of a preferences category that has no panel of its own: its
// sub-categories as up to fifteen links; a click selects that category in the
// dialog. UI thread only.
#pragma once

#include <QPointer>
#include <QTreeWidgetItem>
#include <memory>

#include "commons/ui/ZinCategoryDetailPanelFrm.h"

namespace Ui {
class ZinNoNodePanelForm;
}  // namespace Ui

namespace zin {

class TZinNoNodePanelForm : public TZinPreferencesPanelForm {
  Q_OBJECT

 public:
  static constexpr int kLinkCount = 15;

  explicit TZinNoNodePanelForm(QWidget* owner = nullptr);
  ~TZinNoNodePanelForm() override;

  QTreeWidgetItem* Node() const { return FNode; }
  // Hides every link, then gives the node's first fifteen children's texts to
  // the links in order and shows those; later children get none.
  void SetNode(QTreeWidgetItem* value);
  TZinCategoryDetailForm* ParentForm() const { return FParentForm; }
  void SetParentForm(TZinCategoryDetailForm* value) { FParentForm = value; }
  // Selects in the dialog the first category (in tree order) whose text is
  // the link's text exactly; nothing without a dialog.
  void LinkLabelOnClick(QObject* sender);

 private:
  std::unique_ptr<Ui::ZinNoNodePanelForm> FUi;
  QTreeWidgetItem* FNode = nullptr;
  QPointer<TZinCategoryDetailForm> FParentForm;
};

}  // namespace zin
