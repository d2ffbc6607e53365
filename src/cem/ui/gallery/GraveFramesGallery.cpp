/*
 * Pictures three pages of the grave workspace for the first grave that the store returns. One
 * rules object wraps that grave and is handed to each page in turn through Render, which binds,
 * refreshes, sizes, saves and unbinds it.
 */
#include "cem/ui/gallery/GraveFramesGallery.h"

#include <memory>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/graves/QVMGWCarePlanFrme.h"
#include "cem/ui/graves/QVMGWGeneralFrme.h"
#include "cem/ui/graves/QVMGWNotesUDFsFrme.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

namespace {

// A template lets one routine serve page classes without naming a common base; a Frame needs only
// SetBusinessRules and to be a widget. The rules are unbound even when saving fails, because they
// live on after the page is gone.
template <class Frame>
bool Render(Frame& frame, TCEMGraveBusinessRules& rules, const QString& folder, const char* name) {
  frame.SetBusinessRules(&rules);
  rules.Publisher().UpdateAll();
  frame.resize(760, 520);
  const bool saved = zin::screens::SaveWidget(frame, folder, name);
  frame.SetBusinessRules(nullptr);
  return saved;
}

}  // namespace

bool RenderGraveFrames(const QString& folder) {
  TStorage& store = *CemStorage();
  TCemplot* first = TCemplot_ByCreateFirstPage(store, 1, "", "PLOT_ID");
  if (first == nullptr || first->Count() == 0) return false;
  // A null from the cast, for an item of another class, ends the run like an empty store.
  auto* grave = dynamic_cast<TCEMGrave*>(first->GetItem(0));
  if (grave == nullptr) return false;
  TCEMGraveBusinessRules rules(grave);
  bool ok = true;
  {
    TQVMGWGeneralFrame frame;
    frame.DisplayData(&rules, true, true, true);
    ok &= Render(frame, rules, folder, "grave-general");
  }
  {
    TQVMGWCarePlanFrame frame;
    ok &= Render(frame, rules, folder, "grave-care-plan");
  }
  {
    TQVMGWNotesUDFsFrame frame;
    ok &= Render(frame, rules, folder, "grave-user-fields");
  }
  return ok;
}

}  // namespace cem
