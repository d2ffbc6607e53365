/*
 * Swaps the embedded form in a fixed order: ask, hide the old form, adopt and place the new one,
 * then notify. The current form is held weakly, so it reads as null once deleted elsewhere.
 */
#include "commons/ui/ZinFormPanel.h"

#include <QResizeEvent>

#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinLockWindow.h"

namespace zin {

TZinFormPanel::TZinFormPanel(QWidget* parent) : QFrame(parent) {}

void TZinFormPanel::SetForm(QWidget* form) {
  if (form == FForm) return;
  QWidget* old_form = FForm;
  bool allow_change = true;
  if (FOnFormChanging) {
    try {
      FOnFormChanging(this, old_form, form, allow_change);
    } catch (const std::exception& e) {
      // A handler that throws refuses only if it had already cleared allow_change.
      HandleApplicationException(e);
    }
  }
  if (!allow_change) return;
  {
    ScreenLock lock;
    if (old_form) old_form->hide();
    FForm = form;
    if (form) {
      // setParent hides the form, hence the show() below.
      form->setParent(this, Qt::Widget | Qt::FramelessWindowHint);
      form->setAutoFillBackground(true);
      PlaceForm();
      form->show();
    }
  }
  if (FOnFormChanged) {
    try {
      FOnFormChanged(this, old_form, form);
    } catch (const std::exception& e) {
      HandleApplicationException(e);
    }
  }
}

void TZinFormPanel::PlaceForm() {
  if (!FForm) return;
  // A minimum size would keep the form from shrinking with the panel.
  FForm->setMinimumSize(0, 0);
  FForm->setGeometry(contentsRect());
}

void TZinFormPanel::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  PlaceForm();
}

}  // namespace zin
