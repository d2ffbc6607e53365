/*
 * Runs the new occupant form for two callers that keep options structs of their own, by copying
 * their inputs into a fresh TNewOccOptions and copying the answers back only after OK.
 */
#include "cem/ui/people/QVOccupantFormRunners.h"

#include "cem/ui/graves/QVMGWLoadSaveOccupantsUnit.h"
#include "cem/ui/people/QVNewOccupantRecordFrm.h"
#include "cem/ui/people/QvAssignAsOccupant.h"

namespace cem {

bool ShowNewOccupantFormForGrid(TQVNewOccupantEntry& entry) {
  TNewOccOptions form;
  form.NameToAdd = entry.NameToAdd;
  form.ExistingOccLevels.Assign(entry.ExistingOccLevels);
  // The location and name switches, the contact and the relationship keep their defaults here:
  // location locked, name editable, no contact, no preset relationship.
  form.ShowOtherPanels_In = entry.ShowOtherPanels_In;
  form.ShowDeedNbr_In = entry.ShowDeedNbr_In;
  form.GraveStatus = entry.GraveStatus;
  // The form only borrows this key; the entry keeps it alive for the whole modal call.
  form.CemPlotPkInfo = entry.CemPlotPkInfo.get();
  if (!ShowNewOccupantForm(form)) return false;
  entry.GraveStatus = form.GraveStatus;
  entry.NewOccData.Assign(form.NewOccData);
  entry.Notes = form.memNotes;
  return true;
}

bool ShowNewOccupantFormForAssign(TQvAssignFormOptions& options) {
  TNewOccOptions form;
  form.ShowOtherPanels_In = options.ShowOtherPanels_In;
  form.CanEditLocation_In = options.CanEditLocation_In;
  form.CanEditName_In = options.CanEditName_In;
  form.ShowDeedNbr_In = options.ShowDeedNbr_In;
  form.ContactID_In = options.ContactID_In;
  form.NameToAdd = options.NameToAdd;
  form.ExistingOccLevels.Assign(options.ExistingOccLevels);
  form.RelationToOwner = options.RelationToOwner;
  form.CemPlotPkInfo = options.CemPlotPkInfo;
  form.GraveStatus = options.GraveStatus;
  // Returning here leaves the caller's options as they were on cancel.
  if (!ShowNewOccupantForm(form)) return false;
  options.CemCode_Out = form.CemCode_Out;
  options.Level1_Out = form.Level1_Out;
  options.Level2_Out = form.Level2_Out;
  options.Level3_Out = form.Level3_Out;
  options.Level4_Out = form.Level4_Out;
  options.Level5_Out = form.Level5_Out;
  options.NewOccData.Assign(form.NewOccData);
  options.Notes = form.memNotes;
  options.DeedNbr_Out = form.DeedNbr_Out;
  options.GraveStatus = form.GraveStatus;
  return true;
}

}  // namespace cem
