#include "cem/ui/people/QvAssignAsOccupant.h"

#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinDialogs.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

TQvAssignRowResult AssignGridRowAsOccupant(TCEMGraveBusinessRules& rules, TMode main_form_mode,
                                           bool from_owner_grid, const std::string& contact_id_text,
                                           const std::string& name) {
  TQvAssignRowResult result;
  if (main_form_mode == TMode::mAddMode) {
    zin::ShowMessageDialog(
        "You must save the grave before you may assign this record as an "
        "occupant.",
        zin::TMsgDlgType::mtInformation, {zin::TMsgDlgBtn::mbOK});
    return result;
  }
  int contact_id = 0;
  if (!rtl::TryStrToInt(rtl::Trim(contact_id_text), contact_id)) contact_id = 0;
  if (rtl::Trim(name).empty()) return result;
  TCEMGrave* grave = rules.CEMGrave();
  if (grave == nullptr) return result;

  const TCemPlotPKInfo key(grave->GetCode(), grave->GetLevel1(), grave->GetLevel2(),
                           grave->GetLevel3(), grave->GetLevel4(), grave->GetLevel5());
  TStorage& store = StoreOf(*grave);
  TQvAssignAsOccupant tool(store);
  tool.SetOnConfirm([](const std::string& question) {
    return zin::ShowMessageDialog(question, zin::TMsgDlgType::mtConfirmation,
                                  {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}) == zin::mrYes;
  });
  tool.SetRelationToOwner(from_owner_grid ? "SELF" : "");
  // The form's status is the status the grave is to have: a grave that has
  // one keeps it unless the person chooses another (the options' default on
  // a Sold grave would have its save refused); only a grave without a status
  // is offered the default.
  const std::int32_t grave_status = grave->GetStatuscode();
  tool.SetStatusCode(grave_status != 0 ? grave_status : RulesOption(store).GetDefaultGraveStatus());
  tool.SetCemPlotPKInfo(&key);
  tool.SetContactID(contact_id);
  if (!tool.ShowAssignForm(contact_id, false, false)) return result;
  // A row whose contact cannot be found gets no occupant: nothing to show.
  if (tool.CemOc() == nullptr) return result;
  if (tool.StatusCode() != 0 && tool.StatusCode() != grave->GetStatuscode()) {
    grave->SetStatuscode(tool.StatusCode());
  }
  result.Assigned = true;
  result.ContactID = contact_id;
  result.CemOc = tool.CemOc();
  return result;
}

}  // namespace cem
