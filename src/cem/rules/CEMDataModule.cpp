#include "cem/rules/CEMDataModule.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvCaretakersModels.h"
#include "cem/ddl/QvCaretakersStore.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvContactsOccupantsStore.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvOccupantLinksStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMTableEvents.h"
#include "cem/rules/CEMoccBusinessRules.h"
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
[[noreturn]] void NoNewNumber(const char* what, const std::string& name) {
  throw rtl::Exception("TCEMDataModule: no new " + std::string(what) + " for " + name);
}

std::int32_t Mapped(const rtl::TStringList& map, const std::string& name, const char* what) {
  int value = 0;
  if (!rtl::TryStrToInt(map.Values(name), value)) NoNewNumber(what, name);
  return value;
}

// The occupant at `index` of the cache, whose items are all of its item
// class, a TCustomCemocc or a descendant (the list refuses any other): read
// without the checked cast of GetItem, which a pass over a large cache would
// pay for every row.
const TCustomCemocc* CachedOccupant(const TCemocc& cache, int index) {
  return static_cast<const TCustomCemocc*>(cache.zin::TCustomModels::GetItem(index));
}

}  // namespace

TCEMDataModule* CEMDataModule() { return Installed(); }

std::string NextTemporaryDeedNbr() {
  TCEMDataModule* module = CEMDataModule();
  ZIN_ASSERT(module != nullptr, "There is no cemetery data module");
  return module->NextDeedNbr();
}

TCEMDataModule::TCEMDataModule() { Installed() = this; }

TCEMDataModule::TCEMDataModule(TStorage& store) : FStore(&store), FGivenStore(true) {
  Installed() = this;
}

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

  if (!FGivenStore) FStore = &DefaultStore();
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
  if (FStore == nullptr) FStore = &DefaultStore();
  FStore->Open();
  if (FPollerFactory) FUpdateQueueProcessor = FPollerFactory();
  // The old alerter goes first: a new one installed over it would hand the
  // freed one back as the process's alerter when it goes in turn.
  FEvents.reset();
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

int TCEMDataModule::ProcessEvents() { return FEvents ? FEvents->ProcessEvents() : 0; }

zin::TCEMTableAlerter* TCEMDataModule::TableAlerter() const {
  return FEvents ? &FEvents->Alerter() : nullptr;
}

std::int32_t TCEMDataModule::NextOccIDNbr() { return --FGeneratedOccIDNbr; }

std::string TCEMDataModule::NextDeedNbr() { return std::to_string(--FGeneratedDeedNbr); }

void TCEMDataModule::CEMEventsEventAlert(const std::string& event_name) {
  if (FEvents) FEvents->Alerter().Change(event_name);
  if (event_name == table_events::kCemstat) ClearStatusCache();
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
    ibx::TIBTransaction& transaction = ModuleStore().Transaction();
    if (transaction.InTransaction()) transaction.Rollback();
    throw;
  }
}

void TCEMDataModule::OnAfterApplyUpdates() {
  ModuleStore().CemcfThereCanBeOnlyOne();
  FGeneratedOccIDNbr = 0;
  FGeneratedDeedNbr = 0;
}

void TCEMDataModule::OnApplyUpdatesFailed() { Undo(); }

TStorage& TCEMDataModule::ModuleStore() const {
  return FStore != nullptr ? *FStore : DefaultStore();
}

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
  TStorage& store = ModuleStore();
  TCemdeed& deeds = NeedCache(CemdeedCache(store));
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
    rewrite(CemplotCache(store), &TCustomCemplot::GetCode, &TCustomCemplot::GetDeednbr,
            &TCustomCemplot::SetDeednbr);
    rewrite(QvContactsDeedsCache(store), &TCustomQvContactsDeed::GetDeedcemcode,
            &TCustomQvContactsDeed::GetDeednbr, &TCustomQvContactsDeed::SetDeednbr);
  }
}

// Step 2: occupancy numbers.
void TCEMDataModule::AssignNewOccIDNbrs() {
  TStorage& store = ModuleStore();
  TCemplot& graves = NeedCache(CemplotCache(store));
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
        const std::int32_t mapped = Mapped(shCemOccMaps, std::to_string(old), "occupancy number");
        Remember([row, old] { row->SetOccidnbr(old); });
        row->SetOccidnbr(mapped);
      }
    };
    rewrite(CemoccCache(store));
    rewrite(QvContactsOccupantsCache(store));
    rewrite(QvOccupantLinksCache(store));
    rewrite(QvCaretakersCache(store));
  }
}

std::int32_t TCEMDataModule::MaxLevel(const std::string& code, std::int32_t occ_id_nbr) {
  TStorage& store = ModuleStore();
  TCemocc_FilterBy_CodeOccIDNbr(store, code, occ_id_nbr);
  std::int32_t level = 0;
  TCemocc& occupants = NeedCache(CemoccCache(store));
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
//
// The occupants are taken grave by grave (an occupancy: cemetery code and
// number), the cemeteries in the order the cache first holds them and within
// one the graves likewise. A grave with a new occupant has its stored
// occupants read into the cache once; each of its new occupants, in cache
// order, then goes one above the highest level the grave has so far. The rows
// that refer to a new occupant of the grave take its level; when two new
// occupants shared a temporary level, the later one's. Every cache is walked
// a fixed number of times, so that the step grows with the rows and not with
// their square: a save with a large cache must end well inside the
// transaction's idle time.
void TCEMDataModule::AssignNewOccLevels() {
  TStorage& store = ModuleStore();
  TCemocc& occupants = NeedCache(CemoccCache(store));
  shCemCodes.Clear();
  shOccIDNbrs.Clear();
  shOccLevelMaps.Clear();

  // Every grave of the cache is noted in a few bytes; only those that get
  // new levels, or whose rows refer to one, gather their rows.
  struct Grave {
    std::uint32_t code = 0;  // its place in `codes`
    std::int32_t number = 0;
    bool has_new = false;
  };
  struct GraveRows {
    std::vector<TCustomCemocc*> occupants;
    std::vector<TCustomQvContactsOccupant*> contacts;
    std::vector<TCustomQvOccupantLink*> links;
    std::vector<TCustomQvCaretaker*> caretakers;
  };
  std::vector<std::string> codes;  // in the order the cache first holds them
  std::map<std::string, std::uint32_t, std::less<>> code_index;
  std::vector<std::vector<std::uint32_t>> graves_by_code;
  std::vector<Grave> graves;
  std::unordered_map<std::uint64_t, std::uint32_t> grave_index;
  std::unordered_map<std::uint32_t, GraveRows> rows_of;
  auto grave_key = [](std::uint32_t code, std::int32_t number) {
    return std::uint64_t{code} << 32 | static_cast<std::uint32_t>(number);
  };
  auto find_grave = [&](const std::string& code, std::int32_t number) -> GraveRows* {
    const auto at_code = code_index.find(code);
    if (at_code == code_index.end()) return nullptr;
    const auto found = grave_index.find(grave_key(at_code->second, number));
    return found == grave_index.end() ? nullptr : &rows_of[found->second];
  };

  // One pass over the cache notes each row's grave; the rows of one grave
  // mostly stand together, so the grave of the row before is tried first.
  const int initial_count = occupants.Count();
  std::vector<std::uint32_t> grave_of(static_cast<std::size_t>(initial_count));
  std::uint32_t last = 0;
  std::uint32_t last_code = 0;
  for (int i = 0; i < initial_count; ++i) {
    occupants.Prefetch(i, 1);
    const TCustomCemocc* row = CachedOccupant(occupants, i);
    const std::string code = row->GetOcccemcode();
    const std::int32_t number = row->GetOccidnbr();
    if (graves.empty() || graves[last].number != number || codes[graves[last].code] != code) {
      if (codes.empty() || codes[last_code] != code) {
        const auto [at_code, new_code] =
            code_index.try_emplace(code, static_cast<std::uint32_t>(codes.size()));
        if (new_code) {
          codes.push_back(code);
          graves_by_code.emplace_back();
          shCemCodes.Add(code);
        }
        last_code = at_code->second;
      }
      const auto [at_grave, new_grave] = grave_index.try_emplace(
          grave_key(last_code, number), static_cast<std::uint32_t>(graves.size()));
      last = at_grave->second;
      if (new_grave) {
        graves_by_code[last_code].push_back(last);
        graves.push_back({last_code, number, false});
      }
    }
    grave_of[static_cast<std::size_t>(i)] = last;
    if (row->GetOcclevel() < 0) graves[last].has_new = true;
  }
  std::vector<std::uint32_t> order;
  order.reserve(graves.size());
  for (const std::vector<std::uint32_t>& of_code : graves_by_code) {
    order.insert(order.end(), of_code.begin(), of_code.end());
  }

  // The stored occupants of the graves that get new ones; the reads may add
  // rows to the cache, of those graves only, at its end. The rows already
  // there keep their places and keys.
  for (const std::uint32_t g : order) {
    if (graves[g].has_new)
      TCemocc_FilterBy_CodeOccIDNbr(store, codes[graves[g].code], graves[g].number);
  }
  for (int i = 0; i < occupants.Count(); ++i) {
    if (i < initial_count) {
      const std::uint32_t g = grave_of[static_cast<std::size_t>(i)];
      if (graves[g].has_new) rows_of[g].occupants.push_back(occupants.GetItem(i));
    } else {
      TCustomCemocc* row = occupants.GetItem(i);
      if (GraveRows* rows = find_grave(row->GetOcccemcode(), row->GetOccidnbr())) {
        rows->occupants.push_back(row);
      }
    }
  }
  auto collect = [&](auto* cache, auto member) {
    if (cache == nullptr) return;
    for (int i = 0; i < cache->Count(); ++i) {
      auto* row = cache->GetItem(i);
      if (row->GetOcclevel() >= 0) continue;
      if (GraveRows* rows = find_grave(row->GetOcccemcode(), row->GetOccidnbr())) {
        (rows->*member).push_back(row);
      }
    }
  };
  collect(QvContactsOccupantsCache(store), &GraveRows::contacts);
  collect(QvOccupantLinksCache(store), &GraveRows::links);
  collect(QvCaretakersCache(store), &GraveRows::caretakers);

  const bool auto_level_descr = RulesOption().GetAutoAssignOccupantLevel();
  std::map<std::string, int> map_entries;  // shOccLevelMaps' names and their lines
  std::uint32_t listed_code = 0;
  for (std::size_t n = 0; n < order.size(); ++n) {
    const std::uint32_t g = order[n];
    const Grave& grave = graves[g];
    if (n == 0 || listed_code != grave.code) shOccIDNbrs.Clear();
    listed_code = grave.code;
    shOccIDNbrs.Add(std::to_string(grave.number));
    const auto with_rows = rows_of.find(g);
    if (with_rows == rows_of.end()) continue;
    GraveRows& rows = with_rows->second;
    const std::string prefix = codes[grave.code] + "_" + std::to_string(grave.number) + "_";

    std::map<std::int32_t, std::int32_t> new_levels;  // temporary level -> level
    if (grave.has_new) {
      std::int32_t highest = 0;
      for (const TCustomCemocc* row : rows.occupants)
        highest = std::max(highest, row->GetOcclevel());
      for (TCustomCemocc* occupant : rows.occupants) {
        const std::int32_t old = occupant->GetOcclevel();
        if (old >= 0) continue;
        const std::int32_t level = ++highest;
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
        new_levels[old] = level;
        const std::string name = prefix + std::to_string(old);
        const auto [entry, added] = map_entries.try_emplace(name, shOccLevelMaps.Count());
        if (added) {
          shOccLevelMaps.AddPair(name, std::to_string(level));
        } else {
          shOccLevelMaps.SetValueFromIndex(entry->second, std::to_string(level));
        }
      }
    }
    // Rows that refer to a new occupant take its level.
    auto rewrite = [&](auto& rows) {
      for (auto* row : rows) {
        const std::int32_t old = row->GetOcclevel();
        const auto found = new_levels.find(old);
        if (found == new_levels.end()) NoNewNumber("occupant level", prefix + std::to_string(old));
        Remember([row, old] { row->SetOcclevel(old); });
        row->SetOcclevel(found->second);
      }
    };
    rewrite(rows.contacts);
    rewrite(rows.links);
    rewrite(rows.caretakers);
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
