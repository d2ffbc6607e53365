/*
 * Runs one template for both workspaces: it builds the form, saves its list, takes the first row
 * of the loaded page, turns it into a key and filters the form to that key for the second picture.
 * The workspaces differ only in the form class and in the lambda that makes the key.
 */
#include "cem/ui/gallery/PeopleWorkspacesGallery.h"

#include "cem/ddl/QvListCemoccModels.h"
#include "cem/ddl/QvListQvContactsModels.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/ui/people/QVMCWFrm.h"
#include "cem/ui/people/QVMOWFrm.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

namespace {

// The form with its list, then filtered to the key of its first row.
template <class Form, class Key>
bool Render(const QString& folder, const QString& name, Key key_of_first_row) {
  Form form;
  form.resize(900, 620);
  bool ok = zin::screens::SaveWidget(form, folder, name + "-list");
  const zin::TCustomModels* page = form.ViewService()->Page();
  // With no rows there is no record to show, so the list picture alone decides the result.
  if (page == nullptr || page->Count() == 0) return ok;
  form.FilterToRecordPK(key_of_first_row(*page->Items(0)));
  // The save stands before the && so that it runs even when the list picture failed.
  return zin::screens::SaveWidget(form, folder, name + "-record") && ok;
}

}  // namespace

bool RenderPeopleWorkspaces(const QString& folder) {
  const bool contacts = Render<TQVMCWForm>(folder, "contacts", [](const zin::TCustomModel& row) {
    const auto& contact = dynamic_cast<const TCustomQvListQvContact&>(row);
    // The key is a condition text: contact 17 gives "contact_id = 17".
    return TZinPKInfo("contact_id = " + std::to_string(contact.GetContactId()));
  });
  const bool occupants = Render<TQVMOWForm>(folder, "occupants", [](const zin::TCustomModel& row) {
    const auto& occupant = dynamic_cast<const TCustomQvListCemocc&>(row);
    return TCEMOccPKInfo(occupant.GetOcccemcode(), occupant.GetOccidnbr(), occupant.GetOcclevel());
  });
  // Both results are already computed here, so failing contacts do not skip the occupants.
  return contacts && occupants;
}

}  // namespace cem
