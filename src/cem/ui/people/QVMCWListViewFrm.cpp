/*
 * Wraps the designed contact grid in a plain widget and registers a factory for it, so that it can
 * be created by class name alone.
 */
#include "cem/ui/people/QVMCWListViewFrm.h"

#include "ui_QVMCWListViewFrm.h"

#include "commons/ui/ZinBusinessRollupFrm.h"

namespace cem {

TQVMCWListViewForm::TQVMCWListViewForm(QWidget* owner)
    : QWidget(owner), FUi(std::make_unique<Ui::QVMCWListViewForm>()) {
  FUi->setupUi(this);
}

TQVMCWListViewForm::~TQVMCWListViewForm() = default;

void RegisterContactListViewForm() {
  // The owner becomes the widget's Qt parent and deletes it.
  zin::RegisterListFormClass(kContactListViewFormClass,
                             [](QWidget* owner) { return new TQVMCWListViewForm(owner); });
}

}  // namespace cem
