// The grave: one CEMPLOT row as the grave workspace sees it.
//
// `TCEMGrave` is the desktop's entry class of CEMPLOT. It offers the levels
// as display texts, the location texts, the grave's deed through a deed view
// (`TQVDeed`, owned), its occupants and map links as lists, the estimate
// flags of dates as Booleans, defaults that follow a changed status,
// purchase plan or perpetual-care plan, and the dialogue that runs when the
// user types another certificate (deed) number; questions go through the
// row's OnAskQuestion handler (6 yes, 7 no, 2 cancel; 0 without a handler).
// A pending split or rename of the deed (`TQVSplitRenameDeed`, owned) is
// carried out when the grave rules save the grave.
//
// Graves have no single integer key: the grave exposes -1 as its key, so
// list services compare graves by their five levels instead.
//
// Result lists belong to the store; the grave only remembers them. The
// publisher, when attached, is borrowed. One thread, the store's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cem/ddl/CemplotModels.h"
#include "cem/rules/CEMGraveColumns.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/ddl/ZinExposePK.h"
#include "rtl/ClassInfo.h"

namespace zin {
class TCustomModel;
class TZINUIPublisher;
}  // namespace zin

namespace cem {

class TCemimage;
class TCemocc;
class TQVDeed;
class TQvNotes;
class TQVSplitRenameDeed;
class TQvMapPlotGeoids;
class TStorage;

// Whose notes a grave's additional notes list shows.
enum class TQVAddnlNotesKind { ankOwners, ankOccupants, ankReservedContacts, ankNone };

class TCEMGrave : public CEMGraveColumns, public zin::IZinExposePK {
  RTL_DECLARE_CLASS(TCEMGrave)

  // The questions of the certificate dialogue and of the grave rules.
  static constexpr const char* kDeedChangeMsg =
      "This deed number already exists.  Continuing will overwrite all information on this "
      "screen, and set the owners of the deed to be the owners of this grave.\n\rDo you wish to "
      "continue?";
  static constexpr const char* kMoreThanOneDeedMsg =
      "This deed has more than one grave or more than one owner.  Would you like to change the "
      "deed number on all graves?";
  static constexpr const char* kBlankSharedDeedMsg =
      "There is more than one grave for this deed. Setting this deed to blank will only change "
      "this grave.  Do you want to continue?";
  static constexpr const char* kGraveDashMsg =
      "One or more fields in the grave address include a dash. This is not recommended and will "
      "cause the service item feature to be unable to use this grave. It is recommended that "
      "dashes not be used as part of the grave address. Do you want to save the grave address "
      "with dashes?";
  // Asked before a save when the status date lies after today (a mistyped
  // year, such as 2126 for 2026, is the usual cause).
  static constexpr const char* kFutureStatusDateMsg =
      "The status date is later than today.  Do you want to save the grave with this status "
      "date?";
  static constexpr const char* kOverwritePriceMsg =
      "This grave already has a purchase price.  Do you wish to overwrite this with the new "
      "amount?";

  TCEMGrave();
  ~TCEMGrave() override;

  // -1 for every grave (see above).
  int ExposedPK() const override { return -1; }

  void DataInitialized() override;
  // Forgets the lists and the deed view, to be rebuilt on next use.
  void ResetOwned();

  // Finders: working cache first, then the database; nullptr when none.
  static TCEMGrave* FindById(TStorage& store, std::int32_t plot_id);
  static TCEMGrave* FindByOccupant(TStorage& store, const std::string& occ_cem_code,
                                   std::int32_t occ_id_nbr);
  // Levels in stored form, compared lower-case.
  static TCEMGrave* FindByPK(TStorage& store, const std::string& l1, const std::string& l2,
                             const std::string& l3, const std::string& l4, const std::string& l5);
  static bool IsDeedchangeMsg(const std::string& msg) { return msg == kDeedChangeMsg; }
  static bool IsGraveDashMsg(const std::string& msg) { return msg == kGraveDashMsg; }
  static bool IsMoreThanOneDeed(const std::string& msg) { return msg == kMoreThanOneDeedMsg; }

  // Setters with side effects (the inherited setter runs first).
  void SetCode(const TVx4Alpha10Domain& value) override;
  void SetStatuscode(std::int32_t value) override;
  void SetUdd1(rtl::TDateTime value) override;
  void SetUdd2(rtl::TDateTime value) override;
  void SetUdd3(rtl::TDateTime value) override;
  void SetUdd4(rtl::TDateTime value) override;
  void SetPurchaseplancode(std::int32_t value) override;
  void SetPerpetualcarecode(std::int32_t value) override;

  zin::TZINUIPublisher* Publisher() const { return FPublisher; }
  void SetPublisher(zin::TZINUIPublisher* publisher) { FPublisher = publisher; }
  // Called once when the row goes. The store frees its rows when it clears
  // its caches (after every save or cancel of the whole form stack), which
  // may happen while rules over the row still live; they let go of it here.
  void SetOnDestroyed(std::function<void()> handler) { FOnDestroyed = std::move(handler); }
  TMode Mode() const { return FMode; }
  void SetMode(TMode mode) { FMode = mode; }
  bool UiIsSaving() const { return FUiIsSaving; }
  void SetUiIsSaving(bool value) { FUiIsSaving = value; }
  const std::string& PossibleOrphanedDeedNbr() const { return FPossibleOrphanedDeedNbr; }
  bool CheckForOrhanedDeed() const { return FCheckForOrhanedDeed; }
  bool DeedWarningDisplayed() const { return FDeedWarningDisplayed; }
  TQVSplitRenameDeed& SplitRenameDeed() { return *FSplitRenameDeed; }
  // Levels 2 to 5 as they were when the row was initialised (N 2 to 5).
  const std::string& OldLevel(int n) const;
  const std::string& OldCertNbr() const { return FOldCertNbr; }

  // Texts.
  std::string GetLevelStr(int n) const;  // N 2 to 5: unpacked, upper-case
  void SetLevelStr(int n, const std::string& value);
  std::string GetLevel1Str() const;
  std::string GetLocation() const;
  std::string GetLocationWithSpaces() const;
  std::string GetCemLevelName(int n) const;  // N 2 to 5
  std::string GetMapTitle() const;
  std::string GetStatusDesc() const;
  std::string GetStatusNameUpper() const;
  std::string GetSiteTypeNameUpper() const { return ""; }
  std::int32_t GetOstrelStatusCode() const;
  rtl::TDateTime GetDateofstatusStr() const { return GetDateofstatus(); }
  void SetDateofstatusStr(rtl::TDateTime value);
  rtl::TDateTime GetMemdateplacedStr() const { return GetMemdateplaced(); }
  void SetMemdateplacedStr(rtl::TDateTime value);

  // The deed view, made and loaded from the grave on first use.
  TQVDeed& QvDeed() const;
  TQVDeed* GetQvDeedPtr() const { return &QvDeed(); }
  std::string GetCertificateNbrStr() const;
  // The certificate dialogue (see the source).
  void SetCertificateNbrStr(const std::string& value);
  // The deed dates: blanking one clears its flag on an editable grave.
  // Index: 0 DateofDeed, 1 PaymentDate, 2 Originalpurchasedate,
  // 3 Transferdate, 4..7 DeedUdd1..4.
  rtl::TDateTime GetDeedDate(int index) const;
  void SetDeedDate(int index, rtl::TDateTime value);

  // The occupants, read on every access.
  TCemocc* GetCemOcc() const;
  // The grave's images (secured ones only with the right), read once.
  TCemimage* GetCemImage() const;
  void SetCemImage(TCemimage* images) { FCemImage = images; }
  // The grave's own notes in NoteOrderBy order, read once; rows added to the
  // list get the grave's id, today's date and the default category.
  TQvNotes* GetGraveNotes() const;
  void SetGraveNotes(TQvNotes* notes) { FGraveNotes = notes; }
  const std::string& NoteOrderBy() const { return FNoteOrderBy; }
  // Stores the order and reads the grave notes again at once.
  void SetNoteOrderBy(const std::string& order);
  // The notes of the grave's owners, occupants or reserving contacts (by
  // AddnlNoteKind) in AddNoteOrderBy order, read once.
  TQvNotes* GetAddnlNotes() const;
  TQVAddnlNotesKind AddnlNoteKind() const { return FAddnlNoteKind; }
  void SetAddnlNoteKind(TQVAddnlNotesKind kind);
  const std::string& AddNoteOrderBy() const { return FAddNoteOrderBy; }
  void SetAddNoteOrderBy(const std::string& order);
  // Whether the owners, occupants or reserving contacts have alert notes;
  // counted once until ResetOwned.
  bool AnyOwnerAlerts() const;
  bool AnyOccAlerts() const;
  bool AnyRcvdAlerts() const;
  // Fills a note or map link added to the grave's lists.
  void DoNewChildItem(zin::TCustomModel* item) const;

  // The map links, read once.
  TQvMapPlotGeoids* GetPlotGeoIDs() const;
  std::string GetGeoIDs() const;
  std::int32_t GetPlotGeoID() const;
  void SetPlotGeoID(std::int32_t value) { FNewPlotGeoID = value; }
  std::int32_t GetMapCemeteryLayerID() const;
  // Writes the geo id chosen on the map as the grave's map link.
  void SavePlotGeoID();

 private:
  void DateCleared(rtl::TDateTime value, void (TCustomCemplot::*set_flag)(const TVx4LogicalDomain&),
                   const char* prop);
  void RefocusCertificate();
  void PublishDeedProps();
  TQvNotes* ReadGraveNotes() const;
  bool AnyAlerts(TQVAddnlNotesKind kind, std::int32_t& count) const;

  TMode FMode = TMode::mViewMode;
  mutable TCemocc* FCemOcc = nullptr;
  mutable std::unique_ptr<TQVDeed> FQvDeed;
  zin::TZINUIPublisher* FPublisher = nullptr;
  std::function<void()> FOnDestroyed;
  std::unique_ptr<TQVSplitRenameDeed> FSplitRenameDeed;
  std::string FPossibleOrphanedDeedNbr;
  bool FCheckForOrhanedDeed = false;
  bool FDeedWarningDisplayed = false;
  std::string FOldL[4];
  std::string FOldCertNbr;
  bool FUiIsSaving = false;
  mutable TQvMapPlotGeoids* FPlotGeoIDs = nullptr;
  std::int32_t FNewPlotGeoID = -1;
  mutable std::int32_t FMapCemeteryLayerID = 0;
  mutable TCemimage* FCemImage = nullptr;
  mutable TQvNotes* FGraveNotes = nullptr;
  mutable TQvNotes* FAddnlNotes = nullptr;
  mutable std::int32_t FAnyOwnerAlerts = -1;
  mutable std::int32_t FAnyOccAlerts = -1;
  mutable std::int32_t FAnyRsvdAlerts = -1;
  mutable TQVAddnlNotesKind FAddnlNoteKind = TQVAddnlNotesKind::ankOwners;
  std::string FNoteOrderBy = DefaultNoteOrderBy();
  std::string FAddNoteOrderBy = DefaultNoteOrderBy();
};

}  // namespace cem
