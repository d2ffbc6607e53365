/*
 * Takes the grave with the lowest positive PLOT_ID and builds the form twice over the same store,
 * each time filling the options first, then calling LoadNewOccOptions and SetupPanels. The first
 * form gets a sample note and link and is pictured tab by tab through SavePages; the second is
 * pictured once, as it opens. A failed picture is remembered in the result but does not stop the
 * later ones, while a store without such a grave ends the run before any picture.
 */
#include "cem/ui/gallery/NewOccupantGallery.h"

#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/ui/people/QVNewOccupantRecordFrm.h"
#include "commons/ibexpress/ZinOwnerStore.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

namespace {

// The first value of `sql`, 0 when it gives no row.
int FirstInteger(TStorage& store, const std::string& sql) {
  const std::vector<int> values = zin::ReadIntegers(store, sql);
  return values.empty() ? 0 : values.front();
}

// Names each picture after the tab's position, so suffixes must have an entry for every tab, in
// tab order: with the name "new-occupant", page 0 gives "new-occupant-quick-entry" and page 3
// "new-occupant-notes".
bool SavePages(TQVNewOccupantRecordForm& form, const QString& folder, const char* name) {
  form.resize(860, 680);
  auto* pages = form.findChild<QTabWidget*>("pgcOccInfo");
  bool ok = true;
  const char* suffixes[] = {"quick-entry", "genealogy", "user-fields", "notes"};
  for (int page = 0; pages != nullptr && page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    // On a bool, &= still evaluates its right side, so the remaining tabs are saved after one has
    // failed.
    ok &= zin::screens::SaveWidget(form, folder, QString("%1-%2").arg(name, suffixes[page]));
  }
  return ok;
}

}  // namespace

bool RenderNewOccupant(const QString& folder) {
  TStorage& store = *CemStorage();
  // The query leaves out ids of 0 and below, so a 0 from FirstInteger can only mean that no row
  // matched.
  const int plot_id =
      FirstInteger(store, "select first 1 PLOT_ID from CEMPLOT where PLOT_ID > 0 order by PLOT_ID");
  const TCEMGrave* found = TCEMGrave::FindById(store, plot_id);
  if (found == nullptr) return false;
  const TCEMGrave& grave = *found;
  // Declared outside both blocks because each options object holds only its address.
  const TCemPlotPKInfo key(grave.GetCode(), grave.GetLevel1(), grave.GetLevel2(), grave.GetLevel3(),
                           grave.GetLevel4(), grave.GetLevel5());
  bool ok = true;
  {
    // A name typed into the grave's occupants grid.
    TNewOccOptions options;
    options.NameToAdd = "Margaret A. O'Neill";
    options.ShowOtherPanels_In = true;
    options.GraveStatus = grave.GetStatuscode();
    options.CemPlotPkInfo = &key;
    TQVNewOccupantRecordForm form(nullptr, &store);
    form.LoadNewOccOptions(options);
    form.SetupPanels(options);
    if (auto* notes = form.findChild<QTableView*>("cxgvOccNotes")) {
      // The row goes straight into the view's own model, which must be a QStandardItemModel; it is
      // inserted first because setData needs a valid index.
      auto* model = qobject_cast<QStandardItemModel*>(notes->model());
      model->insertRow(0);
      model->setData(model->index(0, 0), "Family asks to be called before the burial.");
      model->setData(model->index(0, 1), "5/14/2024");
      model->setData(model->index(0, 2), "General");
      model->setData(model->index(0, 3), true);
      model->setData(model->index(0, 4), false);
    }
    if (auto* links = form.findChild<QTableView*>("cxgvQVOccupantLinks")) {
      auto* model = qobject_cast<QStandardItemModel*>(links->model());
      model->insertRow(0);
      model->setData(model->index(0, 0), "https://example.org/memorials/oneill");
      model->setData(model->index(0, 1), "Memorial page");
    }
    ok &= SavePages(form, folder, "new-occupant");
  }
  {
    // A contact assigned as occupant: the name is the contact's and fixed.
    const int contact =
        FirstInteger(store, "select first 1 CONTACT_ID from QV_CONTACTS order by CONTACT_ID");
    TNewOccOptions options;
    options.ContactID_In = contact;
    options.CanEditName_In = false;
    options.ShowOtherPanels_In = true;
    options.RelationToOwner = "SELF";
    options.CemPlotPkInfo = &key;
    TQVNewOccupantRecordForm form(nullptr, &store);
    form.LoadNewOccOptions(options);
    form.SetupPanels(options);
    // SavePages sets this size for the first form; here it is set by hand, as only the opening
    // page is saved.
    form.resize(860, 680);
    ok &= zin::screens::SaveWidget(form, folder, "new-occupant-from-contact");
  }
  return ok;
}

}  // namespace cem
