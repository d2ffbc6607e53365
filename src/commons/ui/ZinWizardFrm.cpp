/*
 * Builds a dialog of stacked pages with Back, Next, Finish and Cancel, and moves between the pages
 * through overridable hooks. Back and Next both end in ChangePage, which calls BeforePageChange
 * and PageChanging, switches the page unless refused, refreshes buttons and caption, and then
 * calls AfterPageChange. AddPage and ChangePage call FormUpdateUIActionExecute, which derives the
 * button states from the first and last page tests. Finish and Cancel close the dialog without
 * going through the hooks.
 */
#include "commons/ui/ZinWizardFrm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinWindowGeometry.h"

namespace zin {

// The geometry keeper stores under the dialog's object name, which is not set here; a wizard
// without one is not remembered.
TZinNoGraphicWizardForm::TZinNoGraphicWizardForm(QWidget* parent) : QDialog(parent) {
  // The wizards' pages are laid out to grow: each opens at the size and
  // place the person last gave it.
  new TZinWindowGeometryKeeper(this);
  pgcWizard = new QStackedWidget(this);
  pgcWizard->setObjectName("pgcWizard");
  bvlBottom = new QFrame(this);
  bvlBottom->setObjectName("bvlBottom");
  bvlBottom->setFrameShape(QFrame::HLine);
  bvlBottom->setFrameShadow(QFrame::Sunken);
  btnBack = new QPushButton("< &Back", this);
  btnBack->setObjectName("btnBack");
  btnNext = new QPushButton("&Next >", this);
  btnNext->setObjectName("btnNext");
  btnFinish = new QPushButton("&Finish", this);
  btnFinish->setObjectName("btnFinish");
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  auto* buttons = FButtons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnBack);
  buttons->addWidget(btnNext);
  buttons->addSpacing(8);
  buttons->addWidget(btnFinish);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgcWizard, 1);
  layout->addWidget(bvlBottom);
  layout->addLayout(buttons);
  // This is the size for a first opening; a saved geometry replaces it when the dialog is first
  // shown.
  resize(490, 333);

  // ChangePage rethrows what a hook raises, and Qt does not support exceptions leaving a slot, so
  // these two connections go through GuardedSlot.
  connect(btnNext, &QPushButton::clicked, this, GuardedSlot([this] { actNextExecute(); }));
  connect(btnBack, &QPushButton::clicked, this, GuardedSlot([this] { actBackExecute(); }));
  connect(btnFinish, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TZinNoGraphicWizardForm::SetDesignCaption(const std::string& caption) {
  // The caption is kept apart from the window title because FormUpdateUIActionExecute composes the
  // title again from it at each page change.
  FOldFormCaption = caption;
  setWindowTitle(QString::fromStdString(caption));
}

QWidget* TZinNoGraphicWizardForm::AddPage(const std::string& object_name,
                                          const std::string& caption) {
  auto* page = new QWidget(pgcWizard);
  page->setObjectName(QString::fromStdString(object_name));
  // A page is a child widget, so its window title is not displayed; it just carries the caption
  // for the form's title.
  page->setWindowTitle(QString::fromStdString(caption));
  pgcWizard->addWidget(page);
  if (pgcWizard->count() == 1) pgcWizard->setCurrentIndex(0);
  // A new page can turn the last page into a middle one, so the buttons are worked out again after
  // each addition.
  FormUpdateUIActionExecute();
  return page;
}

QWidget* TZinNoGraphicWizardForm::ActivePage() const { return pgcWizard->currentWidget(); }
int TZinNoGraphicWizardForm::ActivePageIndex() const { return pgcWizard->currentIndex(); }
QWidget* TZinNoGraphicWizardForm::Page(int index) const { return pgcWizard->widget(index); }
int TZinNoGraphicWizardForm::PageCount() const { return pgcWizard->count(); }

// Switches without calling the hooks or refreshing the buttons; ChangePage does both around this
// call.
void TZinNoGraphicWizardForm::SetActivePage(QWidget* page) {
  pgcWizard->setCurrentWidget(page);
  FocusFirstControl();
}

void TZinNoGraphicWizardForm::BeforePageChange(QWidget*, QWidget*) {}
void TZinNoGraphicWizardForm::PageChanging(QWidget*, QWidget*, bool& cancel) { cancel = false; }
void TZinNoGraphicWizardForm::AfterPageChange(QWidget*, QWidget*) {}

void TZinNoGraphicWizardForm::actNextExecute() { ChangePage(1); }
void TZinNoGraphicWizardForm::actBackExecute() { ChangePage(-1); }

void TZinNoGraphicWizardForm::ChangePage(int step) {
  QWidget* current = ActivePage();
  // Page gives nullptr outside the range: Back on page 0 asks for index -1. The hooks still run
  // then, so an override must accept a null next page.
  QWidget* next = Page(ActivePageIndex() + step);
  bool cancel = false;
  try {
    BeforePageChange(current, next);
    PageChanging(current, next, cancel);
    // The end test comes after the hooks, so pages they add or remove count in it.
    const bool at_end = step > 0 ? IsLastPage() : IsFirstPage();
    if (!at_end && !cancel && next) SetActivePage(next);
  } catch (...) {
    // The buttons and the after-change hook follow the page also when a hook raised.
    FormUpdateUIActionExecute();
    AfterPageChange(current, next);
    throw;
  }
  FormUpdateUIActionExecute();
  // This hook also runs when the change was cancelled or there was no page to go to, so an
  // override cannot take the call as proof that the page changed.
  AfterPageChange(current, next);
}

void TZinNoGraphicWizardForm::FormUpdateUIActionExecute() {
  const bool first = IsFirstPage();
  const bool last = IsLastPage();
  btnBack->setEnabled(!first);
  btnNext->setEnabled(!last);
  // Next is the default button until the last page, where Finish takes over, so the Enter key
  // follows the way forward.
  btnNext->setDefault(!last);
  btnFinish->setEnabled(last);
  btnFinish->setDefault(last);
  const QString page_caption = ActivePage() ? ActivePage()->windowTitle() : QString();
  switch (SetFormCaption) {
    case TSetFormCap::fcToTab:
      setWindowTitle(page_caption);
      break;
    case TSetFormCap::fcToTabAndForm:
      // With the form caption "Import" and the page caption "Source" the title reads "Import -
      // Source".
      setWindowTitle(QString::fromStdString(FOldFormCaption) + " - " + page_caption);
      break;
    case TSetFormCap::fcNone:
      setWindowTitle(QString::fromStdString(FOldFormCaption));
      break;
  }
}

void TZinNoGraphicWizardForm::FocusFirstControl() {
  QWidget* page = ActivePage();
  if (!page) return;
  for (QWidget* child : page->findChildren<QWidget*>()) {
    // isVisibleTo(page) asks whether the control would show if the page did, so the search also
    // works before the dialog is on screen, where isVisible would be false throughout.
    if (child->isVisibleTo(page) && child->isEnabled() && child->focusPolicy() != Qt::NoFocus) {
      child->setFocus();
      return;
    }
  }
}

}  // namespace zin
