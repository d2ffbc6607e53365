// Turning a contact into an occupant of a grave: the contact died and is
// buried in the grave he owns or reserved.
//
// `TQvAssignAsOccupant` is the use case, without any screen: it asks for
// the new occupant record form prefilled from the contact, refuses a contact that already is an
// occupant or that holds a reservation of another grave, offers to end the contact's service items
// and interested-party roles, and then writes into the store's working
// caches: the occupant with its notes, the contact-occupant link, the
// contact's deceased mark, the grave's occupancy number (and, when the
// location may be typed, the grave itself and its deed), and the removal of
// the contact's reservations. Nothing is stored until the grave workspace
// applies the store; cancelling the workspace drops it all.
//
// The form is reached through an installed runner (`InstallAssignOccupantForm`)
// that fills a `TQvAssignFormOptions`, which carries the names of the new
// occupant form's own options, so that the workspace can put the real form
// there and tests can answer it without a modal loop. The two questions go
// through the tool's OnConfirm handler; without one each is answered No.
//
// Rows belong to the store; the grave key is borrowed. One thread, the
// store's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cem/rules/CEMNewPersonNotes.h"
#include "cem/rules/CEMRuleSupport.h"
#include "rtl/StringList.h"

namespace cem {

class TCEMContact;
class TCEMoc;
class TCemPlotPKInfo;
class TCustomCemplot;
class TStorage;

// What the new occupant record form is given (…_In, NameToAdd,
// ExistingOccLevels, RelationToOwner, CemPlotPkInfo, GraveStatus) and what
// it hands back (…_Out, NewOccData, Notes, OccLevel, DeedNbr_Out,
// GraveStatus).
struct TQvAssignFormOptions {
  bool ShowOtherPanels_In = false;
  bool CanEditLocation_In = false;
  bool CanEditName_In = true;
  bool ShowDeedNbr_In = false;
  std::int32_t ContactID_In = 0;
  std::string NameToAdd;
  rtl::TStringList ExistingOccLevels;
  std::string RelationToOwner;
  const TCemPlotPKInfo* CemPlotPkInfo = nullptr;

  std::string CemCode_Out;
  std::string Level1_Out, Level2_Out, Level3_Out, Level4_Out, Level5_Out;
  // One line per control: the upper-cased control name, "=", the value.
  rtl::TStringList NewOccData;
  std::vector<TNewPersonNote> Notes;
  std::string OccLevel;
  std::string DeedNbr_Out;
  std::int32_t GraveStatus = 0;
};

// Shows the new occupant record form over the options; true when the
// person confirmed it, with the outputs filled.
using TQvAssignFormRunner = std::function<bool(TQvAssignFormOptions&)>;
// Asks `question` (Yes or No); true for Yes.
using TQvAssignConfirm = std::function<bool(const std::string& question)>;

// Installs the runner the tool shows; an empty one removes it. Without a
// runner ShowAssignForm raises, since nothing could be asked.
// Installed by the graves workspace when its forms are registered at start-up.
void InstallAssignOccupantForm(TQvAssignFormRunner runner);

class TQvAssignAsOccupant {
 public:
  static constexpr const char* kAlreadyOccupantMsg =
      "This contact is already an occupant at grave location %s and may not be assigned again.";
  static constexpr const char* kReservedElsewhereMsg =
      "%s, %s has a reserved grave at location %s and may not be assigned to a different grave.";
  static constexpr const char* kServiceItemsQuestion =
      "This contact has service items setup.  Do you wish to make them inactive?";
  static constexpr const char* kCaretakersQuestion =
      "This contact is setup as an interested party for an occupant.  Do you wish to remove them "
      "as an interested party for this occupant?";

  // Works on `store`, which must outlive the tool.
  explicit TQvAssignAsOccupant(TStorage& store) : FStore(store) {}
  TQvAssignAsOccupant(const TQvAssignAsOccupant&) = delete;
  TQvAssignAsOccupant& operator=(const TQvAssignAsOccupant&) = delete;

  // Refuses the contact (raising) before the form opens; false when the
  // person cancels the form, which changes nothing; otherwise Execute with
  // the form's results and true.
  bool ShowAssignForm(std::int32_t contact_id, bool edit_loc, bool show_deed_nbr);
  // The assignment with the form's results (see the header comment). Does
  // nothing without a grave key or a contact; raises the two refusals
  // before anything is added.
  void Execute(const TQvAssignFormOptions& options, bool show_deed_nbr);
  // Deletes the contact's reservation rows from the working cache.
  void RemoveReservedRecordForOccupant();

  // Asks the service item and interested-party questions; an empty handler
  // answers No.
  void SetOnConfirm(TQvAssignConfirm handler) { FOnConfirm = std::move(handler); }

  const TCemPlotPKInfo* CemPlotPKInfo() const { return FCemPlotPKInfo; }
  void SetCemPlotPKInfo(const TCemPlotPKInfo* value) { FCemPlotPKInfo = value; }
  TCEMContact* CemContact() const { return FCemContact; }
  void SetCemContact(TCEMContact* value) { FCemContact = value; }
  std::int32_t StatusCode() const { return FStatusCode; }
  void SetStatusCode(std::int32_t value) { FStatusCode = value; }
  TCustomCemplot* ACemPlot() const { return FCEMPlot; }
  const std::string& OccLevelDesc() const { return FOccLevelDesc; }
  void SetOccLevelDesc(std::string value) { FOccLevelDesc = std::move(value); }
  std::int32_t ContactID() const { return FContactID; }
  void SetContactID(std::int32_t value) { FContactID = value; }
  TCEMoc* CemOc() const { return FCemOc; }
  bool ApplyProcs() const { return FApplyProcs; }
  void SetApplyProcs(bool value) { FApplyProcs = value; }
  const std::string& RelationToOwner() const { return FRelationToOwner; }
  void SetRelationToOwner(std::string value) { FRelationToOwner = std::move(value); }
  bool AddPlotOnExecute() const { return FAddPlotOnExecute; }
  void SetAddPlotOnExecute(bool value) { FAddPlotOnExecute = value; }
  const std::string& DeedNbr() const { return FDeedNbr; }
  void SetDeedNbr(std::string value) { FDeedNbr = std::move(value); }
  bool CheckReserved() const { return FCheckReserved; }
  void SetCheckReserved(bool value) { FCheckReserved = value; }

 private:
  TStorage& Store() const;
  void FindContact();
  void CheckNotAlreadyOccupant() const;
  void CheckNoOtherReservation() const;
  bool HasCaretakerRows() const;
  bool HasServiceItems() const;
  void OfferRemoveCaretakers();
  void OfferInactivateServiceItems();
  // Runs one of the two contact procedures where ApplyProcs says.
  void RunContactProcedure(void (TStorage::*procedure)(std::int32_t));
  void AddPlotForOccupant(const TQvAssignFormOptions& options, bool show_deed_nbr);
  void CreateOccupantFromContact(const TQvAssignFormOptions* options);
  // The occupancy number of an occupant already added to the grave in the
  // working cache and not yet handed to the grave; 0 when none.
  std::int32_t PendingOccIDNbr(const std::string& cem_code) const;

  const TCemPlotPKInfo* FCemPlotPKInfo = nullptr;
  TStorage& FStore;
  TCEMContact* FCemContact = nullptr;
  std::int32_t FStatusCode = 0;
  TCustomCemplot* FCEMPlot = nullptr;
  std::string FOccLevelDesc;
  std::int32_t FContactID = -1;
  TCEMoc* FCemOc = nullptr;
  bool FApplyProcs = true;
  std::string FRelationToOwner;
  bool FAddPlotOnExecute = true;
  std::string FDeedNbr;
  bool FCheckReserved = true;
  TQvAssignConfirm FOnConfirm;
};

}  // namespace cem
