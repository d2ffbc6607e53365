/*
 * Constructs both panel bases with the Qt::Window flag and gives Print an empty default.
 */
#include "commons/ui/ZinCategoryDetailPanelFrm.h"

#include "commons/ui/ZinCategoryDetailFrm.h"

namespace zin {

// qobject_cast also gives null for a null owner.
TZinCategoryDetailPanelForm::TZinCategoryDetailPanelForm(QWidget* owner)
    : TZINCustomForm(owner, Qt::Window),
      FCategoryForm(qobject_cast<TZinCategoryDetailForm*>(owner)) {}

void TZinCategoryDetailPanelForm::PrintButtonClick(QObject*) {}

TZinPreferencesPanelForm::TZinPreferencesPanelForm(QWidget* owner)
    : TZinSecondaryForm(owner, Qt::Window) {}

}  // namespace zin
