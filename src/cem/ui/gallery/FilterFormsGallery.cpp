/*
 * Fills five filter dialogs with sample choices and saves them as pictures. SavePages walks the
 * tabs of the graves, occupants, contacts and cemetery setup forms, while the sales journal is
 * saved whole. For the first three, input options are applied before fields are filled and pages
 * are walked. Controls are reached by object name through findChild, so renaming one in a form
 * means renaming it here too.
 */
#include "cem/ui/gallery/FilterFormsGallery.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "cem/ddl/CEMDao.h"
#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "cem/ui/filters/QVCemeterySetupFilterFrm.h"
#include "cem/ui/filters/QVContactsFilterFrm.h"
#include "cem/ui/filters/QVGravesFilterFrm.h"
#include "cem/ui/filters/QVOccupantsFilterFrm.h"
#include "cem/ui/filters/QVSalesJournalFilterFrm.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

namespace {

// One picture per page of a tabbed filter dialog.
bool SavePages(QWidget& form, const QString& folder, const QString& prefix) {
  auto* pages = form.findChild<QTabWidget*>("pgcFilter");
  bool ok = true;
  // Each failed picture only clears the result; the remaining pages are still written.
  for (int i = 0; i < pages->count(); ++i) {
    // A page hidden in the form gets no picture and does not count as a failure.
    if (!pages->isTabVisible(i)) continue;
    pages->setCurrentIndex(i);
    // The file name comes from the page's object name without its leading "tbs" or "ts": a page
    // named "tbsDates" under the prefix "graves-filter-" is saved as "graves-filter-dates".
    const QString page =
        pages->widget(i)->objectName().remove(QRegularExpression("^tb?s")).toLower();
    ok &= zin::screens::SaveWidget(form, folder, prefix + page);
  }
  return ok;
}

}  // namespace

bool RenderFilterForms(const QString& folder) {
  TQVGravesFilterForm form(nullptr, CemStorage());
  TGraveInputOptions input;
  input.ShowImageCheckbox = true;
  input.ShowPrintNoteOptions = true;
  form.ApplyInputOptions(input);
  // One cemetery chosen, so that the level boxes and the map list are live.
  if (auto* frame = form.findChild<TQVCemeteryRangeFilterFrame*>("frameCem");
      frame != nullptr && frame->CemList()->count() > 0) {
    // click() is used because it emits the button's clicked signal, which setChecked() does not.
    frame->findChild<QRadioButton*>("rbSelectedCem")->click();
    frame->CemList()->item(0)->setSelected(true);
    // Selecting an item from code is no mouse click, so the click handler is called by hand, after
    // the selection it is to act on.
    frame->lbCemClick();
    frame->findChild<QLineEdit*>("cbBeginLevel2")->setText("1");
    frame->findChild<QLineEdit*>("cbEndLevel2")->setText("3");
  }
  form.findChild<QLineEdit*>("edtOccBegLastName")->setText("O'Brien");
  form.findChild<zin::TIncCombo*>("cbFilter")->setText("Oak Hill sections 1 to 3");
  bool ok = SavePages(form, folder, "graves-filter-");

  TQVOccupantsFilterForm occupants(nullptr, CemStorage());
  TOccInputOptions occupant_input;
  occupant_input.ShowAddressBookTab = true;
  occupants.ApplyInputOptions(occupant_input);
  occupants.findChild<QLineEdit*>("edtBeginLastName")->setText("Baker");
  ok &= SavePages(occupants, folder, "occupants-filter-");

  TQVContactsFilterForm contacts(nullptr, CemStorage());
  TContactInputOptions contact_input;
  contact_input.IsReport = true;
  contact_input.ShowDupSwitch = true;
  contacts.ApplyInputOptions(contact_input);
  ok &= SavePages(contacts, folder, "contacts-filter-");

  TQVCemeterySetupFilterForm setup(nullptr, CemStorage());
  ok &= SavePages(setup, folder, "cemetery-setup-filter-");

  TQVSalesJournalFilterForm sales;
  sales.findChild<QLineEdit*>("edtBeginDate")->setText("01/01/2024");
  sales.findChild<QLineEdit*>("edtEndDate")->setText("12/31/2024");
  ok &= zin::screens::SaveWidget(sales, folder, "sales-journal-filter");
  return ok;
}

}  // namespace cem
