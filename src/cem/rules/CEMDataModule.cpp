#include "cem/rules/CEMDataModule.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvCaretakersModels.h"
#include "cem/rules/CEMTableEvents.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVUtils.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinStringsLists.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

TCEMDataModule*& Installed() {
  static TCEMDataModule* module = nullptr;
  return module;
}

// The temporary deed number a stored deed number stands for, when it is one.
bool TemporaryDeedNbr(const std::string& stored, int& number) {
  return rtl::TryStrToInt(UnpackDeedNbr(stored), number) && number < 0;
}

// Increases the count of `code` in a code=count list (a new code starts at 0).
void CountCode(rtl::TStringList& counts, const std::string& code) {
  const int index = counts.IndexOfName(code);
  if (index < 0) {
    counts.AddPair(code, "1");
  } else {
    counts.SetValueFromIndex(index, std::to_string(std::stoi(counts.ValueFromIndex(index)) + 1));
  }
}

// The mapped number of `name`; raises when the map does not hold one (a row
// refers to a temporary number that no parent row of its cemetery carries).
std::int32_t Mapped(const rtl::TStringList& map, const std::string& name, const char* what) {
  int value = 0;
  if (!rtl::TryStrToInt(map.Values(name), value)) {
    throw rtl::Exception("TCEMDataModule: no new " + std::string(what) + " for " + name);
  }
  return value;
}

}  // namespace

TCEMDataModule* CEMDataModule() { return Installed(); }

std::string NextTemporaryDeedNbr() {
  TCEMDataModule* module = CEMDataModule();
  ZIN_ASSERT(module != nullptr, "There is no cemetery data module");
  return module->NextDeedNbr();
}

TCEMDataModule::TCEMDataModule() { Installed() = this; }

TCEMDataModule::~TCEMDataModule() {
  if (FStore != nullptr) {
    FStore->SetOnBeforeApplyUpdates(nullptr);
    FStore->SetOnAfterApplyUpdates(nullptr);
    FStore->SetOnApplyUpdatesFailed(nullptr);
  }
  FEvents.reset();
  if (Installed() == this) Installed() = nullptr;
}

void TCEMDataModule::AssignConnectionString(const rtl::TStringList& params) {
  const std::string user = rtl::Trim(params.Values("USERNAME"));
  const std::string password = rtl::Trim(params.Values("PASSWORD"));
  const std::string database = rtl::Trim(params.Values("DATABASENAME"));

  FStore = &RulesStore();
  FStore->SetOnBeforeApplyUpdates([this](rtl::TObject*) { OnBeforeApplyUpdates(); });
  FStore->SetOnAfterApplyUpdates([this](rtl::TObject*) { OnAfterApplyUpdates(); });
  FStore->SetOnApplyUpdatesFailed([this](rtl::TObject*) { OnApplyUpdatesFailed(); });

  FStore->Close();
  FStore->Database().SetDatabaseName(database);
  FStore->Database().Params().Add("user_name=" + user);
  FStore->Database().Params().Add("password=" + password);
  FStore->Database().SetLoginPrompt(false);

  FEventNames.Clear();
  const std::string list =
      zin::AppIniOpen() ? zin::AppIni().ReadString("CEMDataModule", "EventList", "") : "";
  rtl::TStringList items;
  zin::SplitQuoted(list, "&", items);
  for (int i = 0; i < items.Count(); ++i) {
    std::string name = items[i];
    for (char& c : name) {
      if (c == '-') c = '_';
    }
    FEventNames.Add(name);
  }
}

void TCEMDataModule::ConnectToData() {
  if (FStore == nullptr) FStore = &RulesStore();
  FStore->Open();
  if (FPollerFactory) FUpdateQueueProcessor = FPollerFactory();
  FEvents = std::make_unique<TCEMTableEvents>();
  FEvents->SetOnEventAlert([this](const std::string& name) { CEMEventsEventAlert(name); });
  if (FUseIBEvents && FEventNames.Count() > 0) {
    std::vector<std::string> names;
    for (int i = 0; i < FEventNames.Count(); ++i) names.push_back(FEventNames[i]);
    FEvents->Start(FStore->Database(), names);
  }
}

void TCEMDataModule::CloseData() {
  if (FEvents) {
    if (FUseIBEvents) FEvents->ProcessEvents();
    FEvents->Stop();
  }
  FUpdateQueueProcessor.reset();
}

zin::TCEMTableAlerter* TCEMDataModule::TableAlerter() const {
  return FEvents ? &FEvents->Alerter() : nullptr;
}

std::int32_t TCEMDataModule::NextOccIDNbr() { return --FGeneratedOccIDNbr; }

std::string TCEMDataModule::NextDeedNbr() { return std::to_string(--FGeneratedDeedNbr); }

void TCEMDataModule::CEMEventsEventAlert(const std::string& event_name) {
  if (FEvents) FEvents->Alerter().Change(event_name);
  if (event_name == "cemstat") ClearStatusCache();
  if (event_name == "qvqueue" && FUpdateQueueProcessor) FUpdateQueueProcessor->PollUpdateQueue();
}

// --- Before and after the unit of work ---------------------------------------

void TCEMDataModule::OnBeforeApplyUpdates() {
  FUndo.clear();
  try {
    AssignNewDeedNbrs();
    AssignNewOccIDNbrs();
    AssignNewOccLevels();
  } catch (...) {
    // The numbers reserved so far die with the transaction; the cache must
    // not keep them.
    Undo();
    ibx::TIBTransaction& transaction = RulesStore().Transaction();
    if (transaction.InTransaction()) transaction.Rollback();
    throw;
  }
}

void TCEMDataModule::OnAfterApplyUpdates() {
  RulesStore().CemcfThereCanBeOnlyOne();
  FGeneratedOccIDNbr = 0;
  FGeneratedDeedNbr = 0;
}

void TCEMDataModule::OnApplyUpdatesFailed() { Undo(); }

void TCEMDataModule::Undo() noexcept {
  // Latest first, so that a value rewritten twice gets its first value back.
  for (auto it = FUndo.rbegin(); it != FUndo.rend(); ++it) {
    try {
      (*it)();
    } catch (...) {
      // A value that cannot be put back stays as it is; the rest still go back.
    }
  }
  FUndo.clear();
}

// Step 1: deed numbers.
void TCEMDataModule::AssignNewDeedNbrs() {
  TStorage& store = RulesStore();
  TCemdeed& deeds = NeedCache(store.CemdeedCache());
  shCemDeedNbrsNeeded.Clear();
  shCemDeedNbrMaps.Clear();
  int temporary = 0;
  for (int i = 0; i < deeds.Count(); ++i) {
    if (TemporaryDeedNbr(deeds.GetItem(i)->GetDeednbr(), temporary)) {
      CountCode(shCemDeedNbrsNeeded, deeds.GetItem(i)->GetDeedcemcode());
    }
  }
  for (int c = 0; c < shCemDeedNbrsNeeded.Count(); ++c) {
    const std::string code = shCemDeedNbrsNeeded.Names(c);
    const int needed = std::stoi(shCemDeedNbrsNeeded.ValueFromIndex(c));
    if (needed <= 0) continue;
    std::int32_t next = store.CemdeedNewId(code, needed);
    for (int i = 0; i < deeds.Count(); ++i) {
      TCustomCemdeed* deed = deeds.GetItem(i);
      if (deed->GetDeedcemcode() != code || !TemporaryDeedNbr(deed->GetDeednbr(), temporary)) {
        continue;
      }
      shCemDeedNbrMaps.SetValues(code + "_" + std::to_string(temporary), std::to_string(next));
      const std::string old = deed->GetDeednbr();
      Remember([deed, old] { deed->SetDeednbr(old); });
      deed->SetDeednbr(PackDeedNbr(std::to_string(next)));
      ++next;
    }
    auto rewrite = [&](auto* cache, auto get_code, auto get_nbr, auto set_nbr) {
      if (cache == nullptr) return;
      for (int i = 0; i < cache->Count(); ++i) {
        auto* row = cache->GetItem(i);
        const std::string old = (row->*get_nbr)();
        if ((row->*get_code)() != code || !TemporaryDeedNbr(old, temporary)) continue;
        const std::int32_t mapped =
            Mapped(shCemDeedNbrMaps, code + "_" + std::to_string(temporary), "deed number");
        Remember([row, old, set_nbr] { (row->*set_nbr)(old); });
        (row->*set_nbr)(PackDeedNbr(std::to_string(mapped)));
      }
    };
    rewrite(store.CemplotCache(), &TCustomCemplot::GetCode, &TCustomCemplot::GetDeednbr,
            &TCustomCemplot::SetDeednbr);
    rewrite(store.QvContactsDeedsCache(), &TCustomQvContactsDeed::GetDeedcemcode,
            &TCustomQvContactsDeed::GetDeednbr, &TCustomQvContactsDeed::SetDeednbr);
  }
}

// Step 2: occupancy numbers.
void TCEMDataModule::AssignNewOccIDNbrs() {
  TStorage& store = RulesStore();
  TCemplot& graves = NeedCache(store.CemplotCache());
  shCemOccNbrsNeeded.Clear();
  shCemCodeOccIDNbrMaps.Clear();
  for (int i = 0; i < graves.Count(); ++i) {
    if (graves.GetItem(i)->GetOccidnbr() < 0) {
      CountCode(shCemOccNbrsNeeded, graves.GetItem(i)->GetCode());
    }
  }
  for (int c = 0; c < shCemOccNbrsNeeded.Count(); ++c) {
    const std::string code = shCemOccNbrsNeeded.Names(c);
    const int needed = std::stoi(shCemOccNbrsNeeded.ValueFromIndex(c));
    if (needed <= 0) continue;
    shCemOccMaps.Clear();
    std::int32_t next = store.CemoccNewId(code, needed);
    for (int i = 0; i < graves.Count(); ++i) {
      TCustomCemplot* grave = graves.GetItem(i);
      const std::int32_t old = grave->GetOccidnbr();
      if (grave->GetCode() != code || old >= 0) continue;
      shCemOccMaps.SetValues(std::to_string(old), std::to_string(next));
      shCemCodeOccIDNbrMaps.SetValues(code + "_" + std::to_string(old), std::to_string(next));
      Remember([grave, old] { grave->SetOccidnbr(old); });
      grave->SetOccidnbr(next);
      ++next;
    }
    // Every row of the cemetery that refers to a new grave's occupancy
    // follows it: occupants, contact-occupants, occupant links and caretakers.
    auto rewrite = [&](auto* cache) {
      if (cache == nullptr) return;
      for (int i = 0; i < cache->Count(); ++i) {
        auto* row = cache->GetItem(i);
        const std::int32_t old = row->GetOccidnbr();
        if (row->GetOcccemcode() != code || old >= 0) continue;
        const std::int32_t mapped =
            Mapped(shCemOccMaps, std::to_string(old), "occupancy number");
        Remember([row, old] { row->SetOccidnbr(old); });
        row->SetOccidnbr(mapped);
      }
    };
    rewrite(store.CemoccCache());
    rewrite(store.QvContactsOccupantsCache());
    rewrite(store.QvOccupantLinksCache());
    rewrite(store.QvCaretakersCache());
  }
}

std::int32_t TCEMDataModule::MaxLevel(const std::string& code, std::int32_t occ_id_nbr) {
  TStorage& store = RulesStore();
  store.TCemocc_FilterBy_CodeOccIDNbr(code, occ_id_nbr);
  std::int32_t level = 0;
  TCemocc& occupants = NeedCache(store.CemoccCache());
  for (int i = 0; i < occupants.Count(); ++i) {
    const TCustomCemocc* row = occupants.GetItem(i);
    if (row->GetOcccemcode() == code && row->GetOccidnbr() == occ_id_nbr &&
        row->GetOcclevel() > level) {
      level = row->GetOcclevel();
    }
  }
  return level;
}

// Step 3: occupant levels.
void TCEMDataModule::AssignNewOccLevels() {
  TStorage& store = RulesStore();
  TCemocc& occupants = NeedCache(store.CemoccCache());
  shCemCodes.Clear();
  shOccLevelMaps.Clear();
  for (int i = 0; i < occupants.Count(); ++i) shCemCodes.Add(occupants.GetItem(i)->GetOcccemcode());
  const bool auto_level_descr = RulesOption().GetAutoAssignOccupantLevel();
  for (int c = 0; c < shCemCodes.Count(); ++c) {
    const std::string code = shCemCodes[c];
    shOccIDNbrs.Clear();
    for (int i = 0; i < occupants.Count(); ++i) {
      if (occupants.GetItem(i)->GetOcccemcode() == code) {
        shOccIDNbrs.Add(std::to_string(occupants.GetItem(i)->GetOccidnbr()));
      }
    }
    for (int n = 0; n < shOccIDNbrs.Count(); ++n) {
      const std::int32_t number = std::stoi(shOccIDNbrs[n]);
      const std::string prefix = code + "_" + std::to_string(number) + "_";
      // MaxLevel reads the grave's stored occupants into the cache, which may
      // add rows: the list is walked by index after that read.
      for (int i = 0; i < occupants.Count(); ++i) {
        TCustomCemocc* occupant = occupants.GetItem(i);
        const std::int32_t old = occupant->GetOcclevel();
        if (occupant->GetOcccemcode() != code || occupant->GetOccidnbr() != number || old >= 0) {
          continue;
        }
        const std::int32_t level = MaxLevel(code, number) + 1;
        const std::string old_descr = occupant->GetOccleveldescription();
        Remember([occupant, old, old_descr] {
          occupant->SetOcclevel(old);
          occupant->SetOccleveldescription(old_descr);
        });
        occupant->SetOcclevel(level);
        if (auto_level_descr) {
          if (auto* typed = dynamic_cast<TCEMoc*>(occupant)) {
            typed->SetOccLevelDescr(std::to_string(level));
          } else {
            occupant->SetOccleveldescription(std::to_string(level));
          }
        }
        shOccLevelMaps.SetValues(prefix + std::to_string(old), std::to_string(level));
      }
      // Rows that refer to a new occupant take its level.
      auto rewrite = [&](auto* cache) {
        if (cache == nullptr) return;
        for (int i = 0; i < cache->Count(); ++i) {
          auto* row = cache->GetItem(i);
          const std::int32_t old = row->GetOcclevel();
          if (row->GetOcccemcode() != code || row->GetOccidnbr() != number || old >= 0) continue;
          const std::int32_t mapped =
              Mapped(shOccLevelMaps, prefix + std::to_string(old), "occupant level");
          Remember([row, old] { row->SetOcclevel(old); });
          row->SetOcclevel(mapped);
        }
      };
      rewrite(store.QvContactsOccupantsCache());
      rewrite(store.QvOccupantLinksCache());
      rewrite(store.QvCaretakersCache());
    }
  }
}

void TCEMDataModule::MapCemCodeOccIDNbrOccLevel(const std::string& cem_code,
                                                std::int32_t& occ_id_nbr,
                                                std::int32_t& occ_level) const {
  int value = 0;
  if (rtl::TryStrToInt(shCemCodeOccIDNbrMaps.Values(cem_code + "_" + std::to_string(occ_id_nbr)),
                       value)) {
    occ_id_nbr = value;
  }
  if (rtl::TryStrToInt(shOccLevelMaps.Values(cem_code + "_" + std::to_string(occ_id_nbr) + "_" +
                                             std::to_string(occ_level)),
                       value)) {
    occ_level = value;
  }
}

}  // namespace cem
