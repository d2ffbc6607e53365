/*
 * Holds the rules of one grave row that lives in the store's working cache. The constructor makes
 * this object the row's publisher and the listener of its destruction, and the destructor undoes
 * both, so row and rules may go in either order. On the way to a save, Validate collects the
 * errors and throws them as one list, ValidateWarnings puts the questions and returns whether to
 * go on, and Save brings the deed, geo id and owners into line with the grave. FMode and the old
 * levels kept by the row decide how the duplicate check and the occupants warning behave.
 */
#include "cem/rules/CEMGraveBusinessRules.h"

#include <cmath>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/ddl/QvGisGeoIdsModels.h"
#include "cem/ddl/QvGisGeoIdsStore.h"
#include "cem/ddl/QvPlotReservedContactsModels.h"
#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/QVDeed.h"
#include "cem/rules/QVPlotContacts.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/rules/QVUtils.h"
#include "cem/rules/QVWorkspaceViews.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/utils/ZinStringsUrl.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

RTL_IMPLEMENT_CLASS(TCEMGraveBusinessRules, zin::TCEMBusinessRules)

namespace {

// The object id of graves in the required-field rules.
constexpr std::int32_t kGraveObjectId = 1;

// Callers count views from 1 and the workspace from 0, so view 3 becomes index 2. Without a
// workspace the call does nothing.
void SwitchToView(int view_number) {
  if (IQVWorkspaceViews* views = WorkspaceViews()) views->SwitchToView(view_number - 1);
}

// Compares levels 2 to 5 with the values the row keeps as its old ones; level 1 takes no part.
bool LevelsChanged(const TCEMGrave& grave) {
  return grave.GetLevel2() != grave.OldLevel(2) || grave.GetLevel3() != grave.OldLevel(3) ||
         grave.GetLevel4() != grave.OldLevel(4) || grave.GetLevel5() != grave.OldLevel(5);
}

}  // namespace

TCEMGraveBusinessRules::TCEMGraveBusinessRules(TCEMGrave* grave)
    : zin::TCEMBusinessRules(grave),
      FCEMGrave(grave),
      FPlotOwners(grave != nullptr ? std::make_unique<TPlotContacts>(StoreOf(*grave)) : nullptr) {
  // A null grave gets no owner list and no hooks. The methods that read the grave need a real one.
  if (grave == nullptr) return;
  grave->SetPublisher(&GetPublisher());
  // The rules over a grave are the one listener of its going, as they are
  // its one publisher.
  grave->SetOnDestroyed([this] { FCEMGrave = nullptr; });
}

TCEMGraveBusinessRules::~TCEMGraveBusinessRules() {
  // Both hooks point back at this object, so they must be cleared before it goes, but only while
  // they are still its own.
  if (FCEMGrave == nullptr) return;                       // the store freed the row first
  if (FCEMGrave->Publisher() != &GetPublisher()) return;  // later rules took the row over
  FCEMGrave->SetPublisher(nullptr);
  FCEMGrave->SetOnDestroyed(nullptr);
}

std::unique_ptr<TCEMGraveBusinessRules> TCEMGraveBusinessRules::CreateEmpty() {
  return CreateEmpty(DefaultStore());
}

std::unique_ptr<TCEMGraveBusinessRules> TCEMGraveBusinessRules::CreateEmpty(TStorage& store) {
  TCEMGrave* grave = RuleRow<TCEMGrave>(NeedCache(CemplotCache(store)).Add());
  grave->DataInitialized();
  return std::make_unique<TCEMGraveBusinessRules>(grave);
}

// The copy goes into the same store as its source. The mode is not carried over: the new rules
// start in mViewMode until SetMode is called.
std::unique_ptr<TCEMGraveBusinessRules> TCEMGraveBusinessRules::Clone() const {
  TCEMGrave* grave = RuleRow<TCEMGrave>(NeedCache(CemplotCache(StoreOf(*FCEMGrave))).Add());
  grave->Clone(FCEMGrave);
  grave->DataInitialized();
  return std::make_unique<TCEMGraveBusinessRules>(grave);
}

void TCEMGraveBusinessRules::SetMode(TMode mode) {
  FMode = mode;
  if (FCEMGrave != nullptr) FCEMGrave->SetMode(mode);
}

int TCEMGraveBusinessRules::Ask(const std::string& question) {
  return DoAskQuestion(question,
                       {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo, zin::TMsgDlgBtn::mbCancel});
}

// Uses the grave's current code and deed number at each call, so a changed deed number shows the
// owners of the new deed. Code that needs the list unreloaded takes PlotOwnersList.
TPlotContacts& TCEMGraveBusinessRules::PlotOwners() {
  FPlotOwners->DisplayData(FCEMGrave->GetCode(), FCEMGrave->GetDeednbr(), true, false);
  return *FPlotOwners;
}

// Gives a new grave the primary cemetery code and a plot id from the generator, so both are there
// before the first save. The status date is filled in only when the option asks for it.
void TCEMGraveBusinessRules::AfterInsert() {
  TCEMGrave& grave = *FCEMGrave;
  grave.SetCode(TCEMSetup::PrimaryCemCode(StoreOf(grave)));
  grave.SetPlotId(StoreOf(grave).GenID("cemplot_plotids", 1));
  if (RulesOption(StoreOf(grave)).GetAssignDateOnAddBool())
    grave.SetDateofstatus(StoreOf(grave).CurrentDate());
  // The level names are published along with the code, although no level was set here, so that
  // views showing them refresh too.
  PublishChanges(&GetPublisher(), {"Code", "DateofStatus", "CemLevel2Name", "CemLevel3Name",
                                   "CemLevel4Name", "CemLevel5Name"});
}

void TCEMGraveBusinessRules::Validate() {
  zin::TCEMBusinessRules::Validate();
  rtl::TStringList& errors = ValidateErrors();
  // The base class has run by now, and whatever it left in the list is dropped; the list thrown
  // below starts empty here.
  errors.Clear();
  TCEMGrave& grave = *FCEMGrave;

  TQVRequiredAlertValidate required;
  required.CheckForRequiredProperties(kGraveObjectId, grave);
  errors.AddStrings(required.Errors());

  // An existing grave whose address is unchanged finds its own stored row, so one match is
  // allowed. In add mode or after a level change a single match is already another grave. For
  // example, an edit at the same address passes with 1 match and fails with 2, while an added
  // grave fails with 1.
  const bool may_find_itself = FMode != TMode::mAddMode && !LevelsChanged(grave);
  // The levels are joined before trimming, so one non-blank level among 2 to 5 is enough for an
  // address.
  if (rtl::Trim(grave.GetLevelStr(2) + grave.GetLevelStr(3) + grave.GetLevelStr(4) +
                grave.GetLevelStr(5))
          .empty()) {
    errors.Add(kNoAddressMsg);
  }
  TCemplot* stored = TCemplot_ByPK(StoreOf(grave), grave.GetLevel1(), grave.GetLevel2(),
                                   grave.GetLevel3(), grave.GetLevel4(), grave.GetLevel5());
  const int found = stored == nullptr ? 0 : stored->Count();
  if (found > (may_find_itself ? 1 : 0)) errors.Add(kGraveExistsMsg);

  // Parsed as a double so that a number beyond the 32-bit limit can still be compared with it.
  // Text that is not a number counts as 0 and passes this rule.
  double check_number = 0;
  if (!rtl::TryStrToFloat(rtl::Trim(grave.QvDeed().CheckNbrStr), check_number)) check_number = 0;
  CheckRule(check_number <= 2147483647.0, kCheckNumberMsg);

  grave.QvDeed().Validate(errors);

  // Comes last so that the user sees the whole list at once. The view is switched before the
  // throw, and only when the required-field check named one.
  if (errors.Count() > 0) {
    if (required.ViewToFocusTo() >= 0) SwitchToView(required.ViewToFocusTo());
    throw zin::EZinSimpleOrDetailException("", errors);
  }
}

// A declined question does not end the method: the remaining ones are still asked, and one no is
// enough to make the result false.
bool TCEMGraveBusinessRules::ValidateWarnings(int nbr_occs) {
  TCEMGrave& grave = *FCEMGrave;
  std::string message;
  const IQVWorkspaceViews* views = WorkspaceViews();
  if (views != nullptr && views->Mode() == TMode::mEditMode && LevelsChanged(grave) &&
      nbr_occs > 0) {
    message = kOccupantsChangeMsg;
  }
  std::string deed_warning;
  grave.QvDeed().CheckForWarnings(deed_warning);
  if (!deed_warning.empty()) {
    // The occupants and deed warnings share one question, separated by a carriage return, so a
    // single no declines both.
    if (!message.empty()) message += '\r';
    message += deed_warning;
  }

  bool result = true;
  if (TCEMGraveUtils::GraveLevelsHaveDash(grave.GetLevel2(), grave.GetLevel3(), grave.GetLevel4(),
                                          grave.GetLevel5()) &&
      Ask(TCEMGrave::kGraveDashMsg) == zin::mrNo) {
    result = false;
  }
  if (!message.empty() && Ask(message) == zin::mrNo) result = false;
  // Whole days: a status date of today is never "later than today".
  if (std::trunc(grave.GetDateofstatus()) > std::trunc(rtl::Date()) &&
      Ask(TCEMGrave::kFutureStatusDateMsg) == zin::mrNo) {
    result = false;
  }

  TQVRequiredAlertValidate recommended;
  recommended.CheckForAlerts(kGraveObjectId, grave);
  // The alerts are put as one question. Declining also leads the user to the view that the check
  // picked.
  if (recommended.Alerts().Count() > 0 && DoAskAlert(recommended.Alerts()) == zin::mrNo) {
    SwitchToView(recommended.ViewToFocusTo());
    result = false;
  }
  return result;
}

void TCEMGraveBusinessRules::Save() {
  zin::TCEMBusinessRules::Save();
  TCEMGrave& grave = *FCEMGrave;
  grave.SetMaptitleDn(grave.GetMapTitle());
  // Uses FPlotOwners directly, because PlotOwners() would reload the list before it is written.
  // The deed comes before the owners, whose update reads the deed number afterwards.
  grave.QvDeed().UpdateDeedFromGrave(grave, *FPlotOwners);
  grave.SavePlotGeoID();
  FPlotOwners->UpdateData(grave.GetDeednbr());
}

bool TCEMGraveBusinessRules::ValidateForGis(const std::string& l1, const std::string& l2,
                                            const std::string& l3, const std::string& l4,
                                            const std::string& l5) {
  return ValidateForGis(DefaultStore(), l1, l2, l3, l4, l5);
}

bool TCEMGraveBusinessRules::ValidateForGis(TStorage& store, const std::string& l1,
                                            const std::string& l2, const std::string& l3,
                                            const std::string& l4, const std::string& l5) {
  // Levels 2 to 5 are packed before the lookup, while level 1 is passed as given.
  TQvGisGeoIds* rows = TQvGisGeoIds_FilterByLevel(
      store, l1, TCEMGraveUtils::PackCemLevel(l2), TCEMGraveUtils::PackCemLevel(l3),
      TCEMGraveUtils::PackCemLevel(l4), TCEMGraveUtils::PackCemLevel(l5));
  return rows != nullptr && rows->Count() > 0;
}

void TCEMGraveBusinessRules::DeleteOwners(const rtl::TStringList& old_owners) {
  TStorage& store = StoreOf(*FCEMGrave);
  for (int i = 0; i < old_owners.Count(); ++i) {
    rtl::TStringList parts;
    zin::UrlDecodeList(old_owners[i], parts);
    // A line with fewer than three parts is skipped. "A&17&345" gives code A, deed 17, which is
    // then packed, and contact 345.
    if (parts.Count() < 3) continue;
    const std::string code = parts[0];
    const std::string deed_nbr = PackDeedNbr(parts[1]);
    int contact_id = 0;
    if (!rtl::TryStrToInt(rtl::Trim(parts[2]), contact_id)) contact_id = 0;
    if (TCustomQvContactsDeed* link =
            TCustomQvContactsDeed_ByPK(store, contact_id, code, deed_nbr)) {
      NeedCache(QvContactsDeedsCache(store)).DeletePK(link);
    }
    // Runs for the contact even when no link row was found. Each StartProcedures is matched by an
    // ApplyProcedures, on the error path as well, before the exception travels on.
    store.StartProcedures();
    try {
      store.CemDelOrphanContactdeeds(contact_id);
    } catch (...) {
      store.ApplyProcedures(false);
      throw;
    }
    store.ApplyProcedures(false);
  }
}

void TCEMGraveBusinessRules::DeleteReserved(const rtl::TStringList& values) {
  TStorage& store = StoreOf(*FCEMGrave);
  for (int i = 0; i < values.Count(); ++i) {
    int id = 0;
    if (!rtl::TryStrToInt(rtl::Trim(values[i]), id)) id = 0;
    // An id without a row is passed over, and text that is not a number is looked up as 0.
    if (TCustomQvPlotReservedContact* row = TCustomQvPlotReservedContact_ByPK(store, id)) {
      NeedCache(QvPlotReservedContactsCache(store)).DeletePK(row);
    }
  }
}

}  // namespace cem
