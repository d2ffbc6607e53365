// The rule object of one grave in the grave workspace.
//
// `TCEMGraveBusinessRules` validates a grave (`TCEMGrave`) before it is
// saved, asks for the warnings the user must confirm, prepares the grave,
// its deed and its owners for the store's unit of work, and removes owners
// and reserved contacts. It writes nothing to the database itself: the
// workspace runs the store's unit of work after `Save`. Questions go through
// OnAskQuestion (buttons yes, no, cancel) and alerts through OnAskAlert; an
// answer of 7 (no) declines, any other (also 0 without a handler) consents.
// The main window's views are reached through `WorkspaceViews`. One thread.
#pragma once

#include <memory>
#include <string>

#include "cem/rules/CEMBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "rtl/StringList.h"

namespace cem {

class TCEMGrave;
class TPlotContacts;

class TCEMGraveBusinessRules : public zin::TCEMBusinessRules {
  RTL_DECLARE_CLASS(TCEMGraveBusinessRules)

  static constexpr const char* kNoAddressMsg = "You must enter a grave address.";
  static constexpr const char* kGraveExistsMsg =
      "The grave entered already exists.  Please enter a different location.";
  static constexpr const char* kCheckNumberMsg = "Check Number may not be greater than 2147483647";
  static constexpr const char* kOccupantsChangeMsg =
      "Any occupant records associated with this grave location will also be changed. Are you "
      "sure you want to continue?";

  // Over a grave of the store, which takes this object's publisher.
  explicit TCEMGraveBusinessRules(TCEMGrave* grave);
  // Over a new grave added to the store's working cache.
  // For the search, report and remote-registry code, which has no store at
  // hand yet: the same on the default store.
  static std::unique_ptr<TCEMGraveBusinessRules> CreateEmpty();
  static std::unique_ptr<TCEMGraveBusinessRules> CreateEmpty(TStorage& store);
  ~TCEMGraveBusinessRules() override;

  // A new grave in the working cache with a copy of this grave's values.
  std::unique_ptr<TCEMGraveBusinessRules> Clone() const;

  TCEMGrave* CEMGrave() const { return FCEMGrave; }
  // The owners of the grave's deed, reloaded on every read.
  TPlotContacts& PlotOwners();
  // The owner list as it stands, without reloading.
  TPlotContacts& PlotOwnersList() { return *FPlotOwners; }
  TMode Mode() const { return FMode; }
  void SetMode(TMode mode);

  void AfterInsert() override;
  void Delete() override {}
  void Validate() override;
  void Save() override;
  // False when the user declined and the save must stop.
  bool ValidateWarnings(int nbr_occs);
  // True when the GIS geo-id table holds a row for the address.
  // The grave form's check, on the default store.
  static bool ValidateForGis(const std::string& l1, const std::string& l2, const std::string& l3,
                             const std::string& l4, const std::string& l5);
  static bool ValidateForGis(TStorage& store, const std::string& l1, const std::string& l2,
                             const std::string& l3, const std::string& l4, const std::string& l5);
  // Each line "code&deed&contact" (URL-encoded parts) is an owner removed.
  void DeleteOwners(const rtl::TStringList& old_owners);
  // Each line is the id of a reserved-contact row removed.
  void DeleteReserved(const rtl::TStringList& values);

 private:
  int Ask(const std::string& question);

  TCEMGrave* FCEMGrave;
  std::unique_ptr<TPlotContacts> FPlotOwners;
  TMode FMode = TMode::mViewMode;
};

}  // namespace cem
