/*
 * Fills one quick entry form as a user would and saves it up to three times, switching tabs
 * between the pictures. The name goes in through the owner options; the other values are put into
 * the controls, which are looked up by object name. The form is filled and sized before the first
 * picture, so all of them show the same entry.
 */
#include "cem/ui/gallery/QuickEntryGallery.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "cem/ui/notes/NotesGridView.h"
#include "cem/ui/people/QVOwnerOccNewRecordFrm.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

namespace {

// Gives null unless a descendant matches both the name and the type T.
template <class T>
T* QuickEntryChild(QWidget& form, const char* name) {
  return form.findChild<T*>(QString::fromLatin1(name));
}

// A field that is not found is skipped, and the picture is still made without its text.
void SetQuickEntryText(QWidget& form, const char* name, const char* text) {
  if (auto* edit = QuickEntryChild<QLineEdit>(form, name)) edit->setText(QString::fromUtf8(text));
}

}  // namespace

bool RenderQuickEntry(const QString& folder) {
  TQVOwnerOccNewRecordForm form;
  form.setWindowTitle("New Owner Record");
  TNewOwnerOptions options;
  options.SetNameToAdd("Margaret A. Whitfield");
  form.LoadOwnerOptions(options);
  // The fields are typed after LoadOwnerOptions, so that loading the options cannot replace them.
  SetQuickEntryText(form, "edtAddress1", "118 Chestnut Lane");
  SetQuickEntryText(form, "edtCity", "Millbrook");
  SetQuickEntryText(form, "edtState", "NY");
  SetQuickEntryText(form, "edtZipCode", "12545");
  SetQuickEntryText(form, "edtPhone", "8455550142");
  SetQuickEntryText(form, "edtEmail", "m.whitfield@example.org");
  SetQuickEntryText(form, "edtBirthDate", "3/14/1948");
  SetQuickEntryText(form, "edtMothersMaidenName", "Harrow");
  SetQuickEntryText(form, "edtFathersName", "Edwin Whitfield");
  SetQuickEntryText(form, "edtSpouse", "Thomas Whitfield");
  if (auto* children = QuickEntryChild<QPlainTextEdit>(form, "memChildren")) {
    children->setPlainText("Ellen, Robert");
  }
  if (auto* grid = QuickEntryChild<NotesGridView>(form, "cxgvContactNotes")) {
    QAbstractItemModel* notes = grid->model();
    // The note needs its row first, since setData works only on an existing index.
    notes->insertRows(0, 1);
    notes->setData(notes->index(0, 0), "Prefers to be reached by e-mail.");
    notes->setData(notes->index(0, 1), "5/14/2024");
    notes->setData(notes->index(0, 2), "General");
  }
  form.resize(620, 540);
  auto* pages = QuickEntryChild<QTabWidget>(form, "pgcOwners");
  // Taken before any tab is switched, so it shows the page the form opens on.
  bool ok = zin::screens::SaveWidget(form, folder, "quick-entry-owner");
  if (pages != nullptr) {
    // Tabs are chosen by position, so the indexes 1 and 3 must follow the tab order of the form:
    // genealogy second, notes fourth.
    pages->setCurrentIndex(1);
    ok &= zin::screens::SaveWidget(form, folder, "quick-entry-genealogy");
    pages->setCurrentIndex(3);
    ok &= zin::screens::SaveWidget(form, folder, "quick-entry-notes");
  }
  return ok;
}

}  // namespace cem
