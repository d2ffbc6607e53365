/*
 * Draws the deed and notes pages of one sample grave, then two states of the note dialog and the
 * category form, each into a picture of its own. SampleGrave picks the grave from the global
 * store, and a single rules object wraps it for both pages. Each page is bound to the rules,
 * refreshed through their publisher, saved and unbound again. The dialogs take literal values, yet
 * they too are skipped when no grave is found.
 */
#include "cem/ui/gallery/DeedNotesGallery.h"

#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/graves/QVMGWDeedFrme.h"
#include "cem/ui/graves/QVMGWNotesFrme.h"
#include "cem/ui/notes/QVNoteCategoryToolAddFrm.h"
#include "cem/ui/notes/QVNotesDialogFrm.h"
#include "commons/ibexpress/ZinOwnerStore.h"
#include "commons/ui/gallery/ScreenshotFile.h"
#include "rtl/DateTime.h"

namespace cem {

namespace {

// The grave with the most notes (the first grave when none has notes).
TCEMGrave* SampleGrave(TStorage& store) {
  // The left join keeps graves without notes at a count of 0, and ties go to the lowest PLOT_ID:
  // with counts 0, 3 and 3 on plots 1, 2 and 3, plot 2 is chosen.
  const std::vector<int> plots = zin::ReadIntegers(
      store,
      "select first 1 p.PLOT_ID from CEMPLOT p left join QV_NOTES n on n.PLOT_ID = p.PLOT_ID "
      "group by p.PLOT_ID order by count(n.QV_NOTE_ID) desc, p.PLOT_ID");
  const int plot_id = plots.empty() ? 0 : plots.front();
  return plot_id == 0 ? nullptr : TCEMGrave::FindById(store, plot_id);
}

}  // namespace

bool RenderDeedNotes(const QString& folder) {
  TStorage& store = *CemStorage();
  TCEMGrave* grave = SampleGrave(store);
  if (grave == nullptr) return false;
  TCEMGraveBusinessRules rules(grave);
  bool ok = true;
  {
    TQVMGWDeedFrme deed(nullptr, store);
    deed.resize(760, 520);
    deed.DisplayData(&rules);
    deed.SetBusinessRules(&rules);
    rules.Publisher().UpdateAll();
    ok &= zin::screens::SaveWidget(deed, folder, "grave-deed-page");
    // The rules outlive this page, so the page lets go of them before it is destroyed.
    deed.SetBusinessRules(nullptr);
  }
  {
    TQVMGWNotesFrame notes(nullptr, &store);
    notes.resize(760, 520);
    notes.SetBusinessRules(&rules);
    notes.DisplayData(&rules);
    rules.Publisher().UpdateAll();
    notes.EnableControls(false);
    ok &= zin::screens::SaveWidget(notes, folder, "grave-notes-page");
    notes.SetBusinessRules(nullptr);
  }
  TNoteOptions options;
  options.CategoryDesc = "General";
  options.NoteDate = rtl::EncodeDate(2024, 5, 14);
  options.Alert = true;
  options.Note = "Family asks to be called before any work on the monument.";
  options.NoteCreateBy = "SYSDBA";
  options.NoteCreateDate = "5/14/2024 9:30 am";
  options.LastEditedBy = "SYSDBA";
  options.LastEditedDate = "5/20/2024 2:05 pm";
  TQVNotesDialogForm dialog;
  dialog.LoadFrom(options);
  ok &= zin::screens::SaveWidget(dialog, folder, "note-dialog");
  // The other options stay as they were, so the two note pictures differ only by this flag.
  options.IsSystem = true;
  TQVNotesDialogForm system_dialog;
  system_dialog.LoadFrom(options);
  ok &= zin::screens::SaveWidget(system_dialog, folder, "note-dialog-system");
  TQVNoteCategoryToolAddForm category;
  category.SetValues("Maintenance", "Work orders and repairs");
  ok &= zin::screens::SaveWidget(category, folder, "note-category-add");
  return ok;
}

}  // namespace cem
