/*
 * Turns a contact into the occupant of a grave. ShowAssignForm checks the contact, runs the
 * installed form and hands its answers to Execute, which checks again, finds or adds the grave,
 * creates the occupant and then removes the contact's reservations. The new occupant is filled
 * from the contact first and overlaid with the form's values second, so the form wins. New rows
 * are only added to the store's caches here; committing them is left to a later apply. The chosen
 * grave, contact and new occupant are kept in members that the steps share.
 */
#include "cem/rules/CEMAssignAsOccupant.h"

#include <limits>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvCaretakersStore.h"
#include "cem/ddl/QvContactServiceItemsStore.h"
#include "cem/ddl/QvContactsOccupantsStore.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/ddl/QvRelationshipsStore.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMContactOccupantBusinessRules.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMQvPlotReservedContactBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Used as the page size of the "first page" queries, so that the first page holds all matching
// rows.
constexpr std::int32_t kAssignAllRows = std::numeric_limits<std::int32_t>::max();

// A static inside the function is built at its first use, so a form can be installed at any point
// of start-up. The runner is empty until then, which ShowAssignForm tests.
TQvAssignFormRunner& InstalledAssignRunner() {
  static TQvAssignFormRunner runner;
  return runner;
}

// `pattern` with each "%s" replaced by the next of `args`, in order.
std::string AssignFillIn(const std::string& pattern, std::initializer_list<std::string> args) {
  // Inserted text is not scanned again, so a name that itself contains "%s" comes out unchanged.
  // For example, "%s in %s" with {"Ann", "Row 2"} gives "Ann in Row 2". With too few arguments the
  // remaining "%s" stay in the text; surplus arguments are ignored.
  std::string text;
  auto arg = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && arg != args.end()) {
      text += *arg++;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

// The form's values are looked up by control name in any case.
class AssignFormValues {
 public:
  explicit AssignFormValues(const rtl::TStringList& lines) : FLines(lines) {}

  // Tells a value that was not handed back from one that was handed back blank: Text() gives an
  // empty string for both. A blank one still overwrites the occupant's value.
  bool Has(const char* name) const { return Index(name) >= 0; }
  std::string Text(const char* name) const {
    const int index = Index(name);
    return index < 0 ? std::string() : FLines.ValueFromIndex(index);
  }
  // Only "T" and "TRUE" count, in any case and with blanks around them; other text, such as "Y" or
  // "1", reads as false.
  bool Flag(const char* name) const {
    const std::string upper = rtl::UpperCase(rtl::Trim(Text(name)));
    return upper == "T" || upper == "TRUE";
  }
  // Text that does not read as a date becomes the blank date instead of an error.
  rtl::TDateTime Date(const char* name) const {
    rtl::TDateTime date = 0;
    return rtl::TryStrToDate(rtl::Trim(Text(name)), date) ? date : zin::kBlankDate;
  }
  // Text that does not read as a whole number becomes 0, so bad input and a typed 0 look the same
  // to the caller.
  std::int32_t Key(const char* name) const {
    int value = 0;
    return rtl::TryStrToInt(rtl::Trim(Text(name)), value) ? value : 0;
  }
  rtl::Currency Amount(const char* name) const { return zin::CurrencyTextToCurr(Text(name)); }

 private:
  // If a name occurs twice, the first line wins. Each lookup walks the whole list, which is fine
  // for the few dozen values of one form.
  int Index(const char* name) const {
    const std::string wanted = rtl::UpperCase(name);
    for (int i = 0; i < FLines.Count(); ++i) {
      if (rtl::UpperCase(FLines.Names(i)) == wanted) return i;
    }
    return -1;
  }

  // Refers to the caller's list without copying it, so the list must outlive this object.
  const rtl::TStringList& FLines;
};

// Everything the form prefilled from the contact and the person may have
// changed; a value the form did not hand back leaves the occupant as it is.
void CopyAssignFormValues(TCEMoc& occ, const AssignFormValues& values) {
  // Each table pairs a control name with the setter that takes its value, one table for each value
  // type. A new plain field needs just one more row; fields that need special handling are set
  // below the loops or in CreateOccupantFromContact.
  struct TextValue {
    const char* name;
    void (TCEMoc::*set)(const std::string&);
  };
  // The mixed spelling of the names does no harm because the lookup ignores case. The level
  // description is not listed here: CreateOccupantFromContact sets it by its own rule, and it may
  // also replace the relation to the owner set here.
  static const TextValue kTexts[] = {
      {"edtOcclname", &TCEMoc::SetOcclname},
      {"edtOccfname", &TCEMoc::SetOccfname},
      {"edtOccTitle", &TCEMoc::SetOcctitle},
      {"edtSuffix", &TCEMoc::SetSuffix},
      {"edtIntermentNumberStr", &TCEMoc::SetIntermentNumberStr},
      {"edtAge", &TCEMoc::SetAgeStr},
      {"cbSex", &TCEMoc::SetSexStr},
      {"cbOccera", &TCEMoc::SetOccera},
      {"edtOccdeathcertnbr", &TCEMoc::SetOccdeathcertnbr},
      {"edtOccburialpermitnbr", &TCEMoc::SetOccburialpermitnbr},
      {"edtOcctranspermitnbr", &TCEMoc::SetOcctranspermitnbr},
      {"cbOccsexton", &TCEMoc::SetOccsexton},
      {"cbOcccauseofdeath", &TCEMoc::SetOcccauseofdeath},
      {"edtOccplaceofdeath", &TCEMoc::SetOccplaceofdeath},
      {"cbOccrelationtoowner", &TCEMoc::SetOccrelationtoowner},
      {"edtOnlineMemorialPage", &TCEMoc::SetOnlineMemorialPage},
      {"EDTOCCFORMERNAME", &TCEMoc::SetOccformername},
      {"EDTOCCFORMERNAMESUFFIX", &TCEMoc::SetOccformernamesuffix},
      {"EDTOCCPLACEOFBIRTH", &TCEMoc::SetOccplaceofbirth},
      {"EDTOCCBIRTHSTATE", &TCEMoc::SetOccbirthstate},
      {"EDTOCCFORMERADDR1", &TCEMoc::SetOccformeraddr1},
      {"EDTOCCFORMERADDR2", &TCEMoc::SetOccformeraddr2},
      {"EDTOCCFORMERCITY", &TCEMoc::SetOccformercity},
      {"EDTOCCFORMERSTATE", &TCEMoc::SetOccformerstate},
      {"EDTOCCFORMERZIPCODE", &TCEMoc::SetOccformerzipcode},
      {"EDTOCCMOTHERSMAIDENNAME", &TCEMoc::SetOccmothersmaidenname},
      {"EDTOCCMOTHERSMOTHER", &TCEMoc::SetOccmothersmother},
      {"EDTOCCMOTHERSFATHER", &TCEMoc::SetOccmothersfather},
      {"EDTOCCFATHERSNAME", &TCEMoc::SetOccfathersname},
      {"EDTOCCFATHERSMOTHER", &TCEMoc::SetOccfathersmother},
      {"EDTOCCFATHERSFATHER", &TCEMoc::SetOccfathersfather},
      {"EDTOCCSPOUSE", &TCEMoc::SetOccspouse},
      {"MEMOCCCHILDREN", &TCEMoc::SetOccchildren},
      {"MEMOCCSIBLINGS", &TCEMoc::SetOccsiblings},
      {"MEMRELATIVES", &TCEMoc::SetRelatives},
      {"MEMGENEALOGYNOTES", &TCEMoc::SetGenealogyNotes},
      {"CBUDA1", &TCEMoc::SetUda1},
      {"CBUDA2", &TCEMoc::SetUda2},
      {"CBUDA3", &TCEMoc::SetUda3},
      {"CBUDA4", &TCEMoc::SetUda4},
      {"CBUDA5", &TCEMoc::SetUda5},
      {"CBUDA6", &TCEMoc::SetUda6},
      {"CBUDA7", &TCEMoc::SetUda7},
      {"CBUDA8", &TCEMoc::SetUda8},
      {"CBUDN1", &TCEMoc::SetUdn1},
      {"CBUDN2", &TCEMoc::SetUdn2},
      {"CBUDN3", &TCEMoc::SetUdn3},
      {"CBUDN4", &TCEMoc::SetUdn4},
      {"CBUDN5", &TCEMoc::SetUdn5},
      {"CBUDN6", &TCEMoc::SetUdn6},
      {"CBUDN7", &TCEMoc::SetUdn7},
      {"CBUDN8", &TCEMoc::SetUdn8},
  };
  struct FlagValue {
    const char* name;
    void (TCEMoc::*set)(bool);
  };
  static const FlagValue kFlags[] = {
      {"ckbDateofDeathEst", &TCEMoc::SetDateofDeathEst},
      {"CKBVETERAN", &TCEMoc::SetIsVeteran},
      {"CKBRESIDENT", &TCEMoc::SetIsResident},
      {"CKBINDIGENT", &TCEMoc::SetIsIndegent},
      {"ckbDateofBurialEst", &TCEMoc::SetDateofBurialEst},
      {"CKBDATEOFBIRTHEST", &TCEMoc::SetDateofBirthEst},
      {"CKBUDD1ESTBOOL", &TCEMoc::SetUdd1EstBool},
      {"CKBUDD2ESTBOOL", &TCEMoc::SetUdd2EstBool},
      {"CKBUDD3ESTBOOL", &TCEMoc::SetUdd3EstBool},
      {"CKBUDD4ESTBOOL", &TCEMoc::SetUdd4EstBool},
      {"CKBUDD5ESTBOOL", &TCEMoc::SetUdd5EstBool},
      {"CKBUDD6ESTBOOL", &TCEMoc::SetUdd6EstBool},
      {"CKBUDD7ESTBOOL", &TCEMoc::SetUdd7EstBool},
      {"CKBUDD8ESTBOOL", &TCEMoc::SetUdd8EstBool},
  };
  struct DateValue {
    const char* name;
    void (TCEMoc::*set)(rtl::TDateTime);
  };
  static const DateValue kDates[] = {
      {"edtOccDodStr", &TCEMoc::SetOccdod},
      {"edtOccdateofburialStr", &TCEMoc::SetOccdateofburial},
      {"edtCremationDateStr", &TCEMoc::SetCremationDate},
      {"EDTOCCDOBSTR", &TCEMoc::SetOccdob},
  };
  struct KeyValue {
    const char* name;
    void (TCEMoc::*set)(std::int32_t);
  };
  static const KeyValue kKeys[] = {
      {"cbServicebranchcode", &TCEMoc::SetServicebranchcode},
      {"cbBurialtypecode", &TCEMoc::SetBurialtypecode},
      {"cbCvtypecode", &TCEMoc::SetCvtypecode},
      {"cbEthnicbgcode", &TCEMoc::SetEthnicbgcode},
      {"cbFaithestcode", &TCEMoc::SetFaithestcode},
      {"cbFuneralhomecode", &TCEMoc::SetFuneralhomecode},
  };
  for (const TextValue& v : kTexts) {
    // The Has() test is what keeps the values copied from the contact when the form did not show a
    // control.
    if (values.Has(v.name)) (occ.*v.set)(values.Text(v.name));
  }
  for (const FlagValue& v : kFlags) {
    if (values.Has(v.name)) (occ.*v.set)(values.Flag(v.name));
  }
  for (const DateValue& v : kDates) {
    if (values.Has(v.name)) (occ.*v.set)(values.Date(v.name));
  }
  for (const KeyValue& v : kKeys) {
    if (values.Has(v.name)) (occ.*v.set)(values.Key(v.name));
  }
  if (values.Has("edtOpeningCost")) occ.SetOpeningCost(values.Amount("edtOpeningCost"));
  if (values.Has("edtClosingCost")) occ.SetClosingCost(values.Amount("edtClosingCost"));
  // This setter takes "Y" or "N" as text, so it cannot go into the table of bool setters. The
  // control's name says Creation, but its value belongs to the cremation date.
  if (values.Has("ckbCreationDateIsEst")) {
    occ.SetCremationDateEst(values.Flag("ckbCreationDateIsEst") ? "Y" : "N");
  }
  static const char* const kUserDates[] = {"EDTUDD1", "EDTUDD2", "EDTUDD3", "EDTUDD4",
                                           "EDTUDD5", "EDTUDD6", "EDTUDD7", "EDTUDD8"};
  // SetUddStr counts the user dates from 1 and the array from 0, so n = 1 reads "EDTUDD1" from
  // index 0 and n = 8 reads the last entry.
  for (int n = 1; n <= 8; ++n) {
    if (values.Has(kUserDates[n - 1])) occ.SetUddStr(n, values.Date(kUserDates[n - 1]));
  }
}

}  // namespace

// Replaces the runner installed before, if there is one. Until one is installed ShowAssignForm
// throws.
void InstallAssignOccupantForm(TQvAssignFormRunner runner) {
  InstalledAssignRunner() = std::move(runner);
}

TStorage& TQvAssignAsOccupant::Store() const { return FStore; }

// An id of -1 means none was given, and FCemContact then keeps what it held. Otherwise it is
// looked up anew and can come back null, which Execute and CheckNoOtherReservation test for.
void TQvAssignAsOccupant::FindContact() {
  if (FContactID != -1) FCemContact = TCEMContact::FindByPK(Store(), FContactID);
}

// Returns false when the form runner does, before the occupant, grave or contact is touched.
// Errors, such as a contact that is already an occupant, are thrown.
bool TQvAssignAsOccupant::ShowAssignForm(std::int32_t contact_id, bool edit_loc,
                                         bool show_deed_nbr) {
  TQvAssignFormOptions options;
  options.ShowOtherPanels_In = true;
  options.ContactID_In = contact_id;
  if (FCemPlotPKInfo != nullptr) {
    TCEMGraveUtils::OccLevelsForGrave(Store(), FCemPlotPKInfo->Level1(), FCemPlotPKInfo->Level2(),
                                      FCemPlotPKInfo->Level3(), FCemPlotPKInfo->Level4(),
                                      FCemPlotPKInfo->Level5(), options.ExistingOccLevels);
  }
  options.CanEditLocation_In = edit_loc;
  options.CanEditName_In = false;
  options.CemPlotPkInfo = FCemPlotPKInfo;
  options.RelationToOwner = FRelationToOwner;
  options.ShowDeedNbr_In = show_deed_nbr;
  options.GraveStatus = FStatusCode;

  // The checks come before the form, so that nobody fills in a record that is bound to be refused.
  CheckNotAlreadyOccupant();
  FindContact();
  if (FCheckReserved) CheckNoOtherReservation();

  if (!InstalledAssignRunner())
    throw rtl::Exception("The new occupant record form is not available.");
  if (!InstalledAssignRunner()(options)) return false;

  FOccLevelDesc = options.OccLevel;
  // Makes RunContactProcedure put its changes into the pending save instead of committing them,
  // because the grave is still being edited.
  FApplyProcs = false;
  // A location that could be edited may name a different grave or one that does not exist yet, so
  // Execute has to look it up from the form's levels and add it if needed.
  FAddPlotOnExecute = edit_loc;
  FStatusCode = options.GraveStatus;
  FDeedNbr = options.DeedNbr_Out;
  Execute(options, show_deed_nbr);
  return true;
}

// Does nothing when the grave's key or the contact is missing. Later steps rely on this:
// HasServiceItems, HasCaretakerRows and CreateOccupantFromContact use FCemContact without testing
// it.
void TQvAssignAsOccupant::Execute(const TQvAssignFormOptions& options, bool show_deed_nbr) {
  FindContact();
  if (FCemPlotPKInfo == nullptr || FCemContact == nullptr) return;
  // Both checks run again after the form has closed, since the contact's links and reservations
  // may have changed while it was open.
  CheckNotAlreadyOccupant();
  if (FCheckReserved) CheckNoOtherReservation();
  if (HasServiceItems()) OfferInactivateServiceItems();
  if (HasCaretakerRows()) OfferRemoveCaretakers();

  if (FAddPlotOnExecute) {
    AddPlotForOccupant(options, show_deed_nbr);
  } else {
    // A grave that is not found leaves FCEMPlot null. CreateOccupantFromContact allows for that
    // and then works from the grave's key alone.
    FCEMPlot = TCustomCemplot_ByPK(Store(), FCemPlotPKInfo->Level1(), FCemPlotPKInfo->Level2(),
                                   FCemPlotPKInfo->Level3(), FCemPlotPKInfo->Level4(),
                                   FCemPlotPKInfo->Level5());
  }
  // The occupant comes first: if creating it throws, the contact is not yet marked deceased and
  // its reservations are still there.
  CreateOccupantFromContact(&options);
  FCemContact->SetIsDeceased(true);
  RemoveReservedRecordForOccupant();
}

// Returns quietly when the contact has no occupant; otherwise throws a message that names the
// grave the contact already lies in.
void TQvAssignAsOccupant::CheckNotAlreadyOccupant() const {
  TCEMGrave* grave = nullptr;
  if (!TCEMContactOccupant::DoesOccExistForID(Store(), FContactID, grave)) return;
  ZIN_ASSERT(grave != nullptr, "The occupant linked to the contact has no grave");
  throw rtl::Exception(AssignFillIn(kAlreadyOccupantMsg, {grave->GetLocation()}));
}

// A contact may hold a reservation for the very grave it is being assigned to; the first one for
// another grave throws. Without a contact or a grave key there is nothing to compare, and the
// check passes.
void TQvAssignAsOccupant::CheckNoOtherReservation() const {
  if (FCemContact == nullptr || FCemPlotPKInfo == nullptr) return;
  const TQvPlotReservedContacts* reserved = TQvPlotReservedContacts_ByCreateFirstPage(
      Store(), kAssignAllRows, "Contact_id = " + zin::SqlInt(FCemContact->GetContactId()), "");
  if (reserved == nullptr) return;
  for (int i = 0; i < reserved->Count(); ++i) {
    const TCustomQvPlotReservedContact* row = reserved->GetItem(i);
    // All five levels have to agree. A reservation that differs in the last level alone, a
    // neighbouring grave for example, counts as another grave.
    if (row->GetLevel1() == FCemPlotPKInfo->Level1() &&
        row->GetLevel2() == FCemPlotPKInfo->Level2() &&
        row->GetLevel3() == FCemPlotPKInfo->Level3() &&
        row->GetLevel4() == FCemPlotPKInfo->Level4() &&
        row->GetLevel5() == FCemPlotPKInfo->Level5()) {
      continue;
    }
    throw rtl::Exception(AssignFillIn(
        kReservedElsewhereMsg,
        {FCemContact->GetLastName(), FCemContact->GetFirstName(), ReservedGraveLocationUnP(*row)}));
  }
}

bool TQvAssignAsOccupant::HasServiceItems() const {
  const TQvContactServiceItems* items = TQvContactServiceItems_ByCreateFirstPage(
      Store(), kAssignAllRows, "Contact_ID = " + zin::SqlInt(FCemContact->GetContactId()), "");
  return items != nullptr && items->Count() > 0;
}

bool TQvAssignAsOccupant::HasCaretakerRows() const {
  const TQvCaretakers* caretakers = TQvCaretakers_ByCreateFirstPage(
      Store(), kAssignAllRows, "Contact_ID = " + zin::SqlInt(FCemContact->GetContactId()), "");
  return caretakers != nullptr && caretakers->Count() > 0;
}

// The items are left as they are when the answer is no, and also when no FOnConfirm handler is
// set. The assignment goes on in both cases.
void TQvAssignAsOccupant::OfferInactivateServiceItems() {
  if (FOnConfirm && FOnConfirm(kServiceItemsQuestion)) {
    RunContactProcedure(&TStorage::QvUpdateServiceitemsExec);
  }
}

void TQvAssignAsOccupant::OfferRemoveCaretakers() {
  if (FOnConfirm && FOnConfirm(kCaretakersQuestion)) {
    RunContactProcedure(&TStorage::QvRemoveCaretakersExec);
  }
}

// Runs the given store procedure for the contact in one of two ways. With FApplyProcs set and no
// update group open, it gets a group of its own and is committed at once. In the other cases it
// joins the open update group, or starts one that a later apply has to commit.
void TQvAssignAsOccupant::RunContactProcedure(void (TStorage::*procedure)(std::int32_t)) {
  TStorage& store = Store();
  const std::int32_t contact_id = FCemContact->GetContactId();
  // A procedure group of its own would roll back an update group another
  // assignment left open; then the change joins that group instead.
  if (FApplyProcs && !store.ApplyUpdatesUseTransaction()) {
    store.StartProcedures();
    try {
      (store.*procedure)(contact_id);
    } catch (...) {
      // Closes the procedure group before passing the error on, so that the store is not left with
      // a group still open.
      store.CancelProcedures(false);
      throw;
    }
    store.ApplyProcedures(false);
    return;
  }
  // From the form the change belongs to the grave's pending save: it joins
  // the update group the next apply commits, and a cancelled edit leaves
  // the contact's rows as they were.
  if (!store.ApplyUpdatesUseTransaction()) store.StartUpdates();
  (store.*procedure)(contact_id);
}

void TQvAssignAsOccupant::AddPlotForOccupant(const TQvAssignFormOptions& options,
                                             bool show_deed_nbr) {
  TStorage& store = Store();
  TCEMDataModule* module = CEMDataModule();
  ZIN_ASSERT(module != nullptr, "A grave is added without the cemetery data module");
  // The lookup by key needs the levels in packed form, while SetPlotLevelStr further down is given
  // them as they came from the form.
  const std::string l2 = TCEMGraveUtils::PackCemLevel(options.Level2_Out);
  const std::string l3 = TCEMGraveUtils::PackCemLevel(options.Level3_Out);
  const std::string l4 = TCEMGraveUtils::PackCemLevel(options.Level4_Out);
  const std::string l5 = TCEMGraveUtils::PackCemLevel(options.Level5_Out);
  FCEMPlot = TCustomCemplot_ByPK(store, options.Level1_Out, l2, l3, l4, l5);
  // A new grave gets an occupant number at once. An existing grave keeps the one it has, because
  // its present occupants are tied to it by that number, and gets a new one only if it has 0.
  if (FCEMPlot == nullptr) {
    FCEMPlot = NeedCache(CemplotCache(store)).Add();
    FCEMPlot->SetOccidnbr(module->NextOccIDNbr());
  } else if (FCEMPlot->GetOccidnbr() == 0) {
    FCEMPlot->SetOccidnbr(module->NextOccIDNbr());
  }
  FCEMPlot->SetCode(options.CemCode_Out);
  FCEMPlot->SetLevel1(options.Level1_Out);
  SetPlotLevelStr(*FCEMPlot, 2, options.Level2_Out);
  SetPlotLevelStr(*FCEMPlot, 3, options.Level3_Out);
  SetPlotLevelStr(*FCEMPlot, 4, options.Level4_Out);
  SetPlotLevelStr(*FCEMPlot, 5, options.Level5_Out);
  FCEMPlot->SetStatuscode(FStatusCode);
  if (show_deed_nbr) {
    // The grave and the new deed row are joined by this same drawn number. The number typed on the
    // form is stored separately, as the deed's certificate number.
    const std::string temporary = module->NextDeedNbr();
    FCEMPlot->SetDeednbr(temporary);
    TCustomCemdeed* deed = NeedCache(CemdeedCache(store)).Add();
    deed->SetDeedcemcode(options.CemCode_Out);
    deed->SetDeednbr(temporary);
    deed->SetCertificatenbr(FDeedNbr);
    deed->SetCemdeedId(store.GenID("CEMDEED_CEMDEED_IDS", 1));
  }
}

// Without form options the occupant is filled from the contact alone, and the steps that read the
// form are skipped. The order matters: number and level first, then the contact's data, then the
// form's values, and the link to the contact last.
void TQvAssignAsOccupant::CreateOccupantFromContact(const TQvAssignFormOptions* options) {
  TStorage& store = Store();
  TCEMDataModule* module = CEMDataModule();
  ZIN_ASSERT(module != nullptr, "An occupant is added without the cemetery data module");
  TCEMoc* occ = RuleRow<TCEMoc>(NeedCache(CemoccCache(store)).Add());
  // Set before the number is chosen, because PendingOccIDNbr uses it to pass over the row that was
  // just added.
  FCemOc = occ;
  occ->SetOccLevelDescr(FOccLevelDesc);
  occ->SetOccupantId(store.GenID("cemocc_occupantids", 1));

  // A form that showed no cemetery leaves the code to the grave's key.
  std::string cem_code = options != nullptr ? options->CemCode_Out : std::string();
  if (rtl::Trim(cem_code).empty()) cem_code = FCemPlotPKInfo->CemeteryCode();
  // The number is taken from the first source that has one: the grave, then a pending occupant of
  // the same grave, then the cemetery's counter. A number found in the second or third place is
  // written back to the grave, so that the next occupant shares it.
  std::int32_t occ_id_nbr = FCEMPlot != nullptr ? FCEMPlot->GetOccidnbr() : 0;
  if (occ_id_nbr == 0) {
    occ_id_nbr = PendingOccIDNbr(cem_code);
    if (occ_id_nbr == 0) occ_id_nbr = store.CemcntrlNewId(cem_code, 3, 1);
    if (FCEMPlot != nullptr) FCEMPlot->SetOccidnbr(occ_id_nbr);
  }
  occ->SetOccidnbr(occ_id_nbr);

  const TCEMContact& contact = *FCemContact;
  occ->SetOccformername(contact.GetFormername());
  occ->SetOcccemcode(cem_code);
  // The new occupant goes one above the highest level in use under this number: if that is 2, it
  // gets 3.
  occ->SetOcclevel(module->MaxLevel(cem_code, occ_id_nbr) + 1);
  occ->SetOcclname(contact.GetLastName());
  occ->SetOccfname(contact.GetFirstName());
  occ->SetSuffix(contact.GetSuffix());
  occ->SetOcctitle(contact.GetTitle());
  occ->SetIsResident(contact.GetIsAResident());
  occ->SetOccdob(contact.GetBirthDate());
  occ->SetDateofBirthEst(contact.GetIsBirthDateEst());
  occ->SetOccformeraddr1(contact.GetAddress1());
  occ->SetOccformeraddr2(contact.GetAddress2());
  occ->SetOccmothersmaidenname(contact.GetMothersMaidenName());
  occ->SetOccmothersmother(contact.GetMothersMother());
  occ->SetOccmothersfather(contact.GetMothersFather());
  occ->SetOccfathersname(contact.GetFathersName());
  occ->SetOccfathersmother(contact.GetFathersMother());
  occ->SetOccfathersfather(contact.GetFathersFather());
  occ->SetOccspouse(contact.GetSpouse());
  occ->SetOccchildren(contact.GetChildren());
  occ->SetOccsiblings(contact.GetSiblings());
  occ->SetRelatives(contact.GetRelatives());
  occ->SetGenealogyNotes(contact.GetGenealogyNotes());
  // The occupant lists and searches find an occupant's grave by these.
  if (FCEMPlot != nullptr) {
    // PendingOccIDNbr compares these copies too. Without them, the next person assigned to the
    // same unsaved grave would not find this row and its number.
    occ->SetCemocclevel1Dn(FCEMPlot->GetLevel1());
    occ->SetCemocclevel2Dn(FCEMPlot->GetLevel2());
    occ->SetCemocclevel3Dn(FCEMPlot->GetLevel3());
    occ->SetCemocclevel4Dn(FCEMPlot->GetLevel4());
    occ->SetCemocclevel5Dn(FCEMPlot->GetLevel5());
  }

  if (options != nullptr) {
    const AssignFormValues values(options->NewOccData);
    // Runs after the contact's data is copied, so an edit made on the form replaces the contact's
    // value.
    CopyAssignFormValues(*occ, values);
    // This replaces the description set from FOccLevelDesc above. With automatic levels it is
    // worked out from the occupant, otherwise it is the form's text, which is empty if the form
    // did not hand it back.
    if (RulesOption(StoreOf(*occ)).GetAutoAssignOccupantLevel()) {
      occ->SetOccLevelDescr(occ->GetOccLevelStr());
    } else {
      occ->SetOccLevelDescr(values.Text("edtOccLevelDescr"));
    }
    AddNewPersonNotes(store, options->Notes, occ->GetOccupantId(), 0);
    // Only the form's side is put in upper case, so FRelationToOwner has to be in upper case
    // already to match. On a match the code is stored as the relationships table spells it; if the
    // table has no such row, the relation set earlier stays.
    const std::string relation = rtl::UpperCase(values.Text("RelationToOwner"));
    if (relation == FRelationToOwner) {
      const TQvRelationships* found = TQvRelationships_ByCreateFilter(
          store, "Relationship_Code_Upper = " + zin::SqlQuote(relation));
      if (found != nullptr && found->Count() > 0) {
        occ->SetOccrelationtoowner(found->GetItem(0)->GetRelationshipCode());
      }
    }
  }

  // The link finds the occupant by cemetery code, number and level, so it is filled after all
  // three have been settled.
  TCustomQvContactsOccupant* link = NeedCache(QvContactsOccupantsCache(store)).Add();
  link->SetContactId(contact.GetContactId());
  link->SetOcccemcode(occ->GetOcccemcode());
  link->SetOccidnbr(occ->GetOccidnbr());
  link->SetOcclevel(occ->GetOcclevel());
}

// Looks among the cached occupants for one in the same grave that already has a number. The levels
// come from the grave row if there is one, otherwise from the key. Returns 0 if none is found, and
// the caller then draws a new number.
std::int32_t TQvAssignAsOccupant::PendingOccIDNbr(const std::string& cem_code) const {
  // The occupants grid hands the grave the number of an occupant typed in
  // only when the grave is saved; a second number drawn now would part the
  // two occupants of one grave.
  const std::string l1 = FCEMPlot != nullptr ? FCEMPlot->GetLevel1() : FCemPlotPKInfo->Level1();
  const std::string l2 = FCEMPlot != nullptr ? FCEMPlot->GetLevel2() : FCemPlotPKInfo->Level2();
  const std::string l3 = FCEMPlot != nullptr ? FCEMPlot->GetLevel3() : FCemPlotPKInfo->Level3();
  const std::string l4 = FCEMPlot != nullptr ? FCEMPlot->GetLevel4() : FCemPlotPKInfo->Level4();
  const std::string l5 = FCEMPlot != nullptr ? FCEMPlot->GetLevel5() : FCemPlotPKInfo->Level5();
  const TCemocc* cache = CemoccCache(Store());
  if (cache == nullptr) return 0;
  for (int i = 0; i < cache->Count(); ++i) {
    const TCustomCemocc* row = cache->GetItem(i);
    // Passes over the row being created, rows that have no number yet and rows of other
    // cemeteries, since the same five levels may occur in more than one cemetery.
    if (row == FCemOc || row->GetOccidnbr() == 0 || row->GetOcccemcode() != cem_code) continue;
    if (row->GetCemocclevel1Dn() == l1 && row->GetCemocclevel2Dn() == l2 &&
        row->GetCemocclevel3Dn() == l3 && row->GetCemocclevel4Dn() == l4 &&
        row->GetCemocclevel5Dn() == l5) {
      return row->GetOccidnbr();
    }
  }
  return 0;
}

// Deletes all reservations of the contact, whichever grave they are for. The id falls back to the
// loaded contact's when none was given, and having neither is an error.
void TQvAssignAsOccupant::RemoveReservedRecordForOccupant() {
  std::int32_t contact_id = FContactID;
  if (contact_id == -1 && FCemContact != nullptr) contact_id = FCemContact->GetContactId();
  ZIN_ASSERT(contact_id != -1, "No contact is given whose reservations are removed");
  TStorage& store = Store();
  const TQvPlotReservedContacts* reserved = TQvPlotReservedContacts_ByCreateFirstPage(
      store, kAssignAllRows, "Contact_id = " + zin::SqlInt(contact_id), "");
  if (reserved == nullptr) return;
  // The ids are gathered before the first delete, so that the loop does not walk a collection
  // while its rows are being removed.
  std::vector<std::int32_t> ids;
  for (int i = 0; i < reserved->Count(); ++i)
    ids.push_back(reserved->GetItem(i)->GetQvPlotReservedId());
  TQvPlotReservedContacts& cache = NeedCache(QvPlotReservedContactsCache(store));
  for (std::int32_t id : ids) cache.DeletePK(id);
}
}  // namespace cem
