/*
 * Wraps the occupants grid laid out in its .ui file as a widget and registers a factory for it, so
 * registration must come before creation by name.
 */
#include "cem/ui/people/QVMOWListViewFrm.h"

#include "ui_QVMOWListViewFrm.h"

#include "commons/ui/ZinBusinessRollupFrm.h"

namespace cem {

TQVMOWListViewForm::TQVMOWListViewForm(QWidget* owner)
    : QWidget(owner), FUi(std::make_unique<Ui::QVMOWListViewForm>()) {
  FUi->setupUi(this);
}

TQVMOWListViewForm::~TQVMOWListViewForm() = default;

void RegisterOccupantListViewForm() {
  zin::RegisterListFormClass(kOccupantListViewFormClass,
                             [](QWidget* owner) { return new TQVMOWListViewForm(owner); });
}

}  // namespace cem
