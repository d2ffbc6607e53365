#include "cem/rules/QVUtils.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/CemcfWithGisMapModels.h"
#include "cem/ddl/CemcfWithGisMapStore.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemstatModels.h"
#include "cem/ddl/CemstatStore.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

int IntermentWidth() { return RequiredDomainSize("TQvIntermentNumberDomain"); }

// One status of the cache.
struct StatusEntry {
  std::string name;
  std::string description;
  std::int32_t code;
};

// The process-wide status cache; absent until built.
std::unique_ptr<std::vector<StatusEntry>>& StatusCache() {
  static std::unique_ptr<std::vector<StatusEntry>> cache;
  return cache;
}

std::vector<StatusEntry>& NeedStatusCache() {
  // The process-wide cache is built from the program's store on first use.
  if (!StatusCache()) LoadStatusCache(DefaultStore());
  return *StatusCache();
}

}  // namespace

bool HasCemeterySetup(TStorage& store) {
  TCemcf* all = TCemcf_All(store);
  return all != nullptr && all->Count() > 0;
}

void AppendSeparator(std::string& text, const std::string& separator) {
  if (!text.empty()) text += separator;
}

void AppendAndSeparator(std::string& text) { AppendSeparator(text, " and "); }

std::string PackDeedNbr(const std::string& value) {
  return TCEMGraveUtils::PackDeedOrCertNbr(value);
}
std::string UnpackDeedNbr(const std::string& value) {
  return TCEMGraveUtils::UnpackDeedOrCertNbr(value);
}
std::string PackCertificateNbr(const std::string& value) {
  return TCEMGraveUtils::PackDeedOrCertNbr(rtl::Trim(value));
}
std::string UnpackCertificateNbr(const std::string& value) {
  return TCEMGraveUtils::UnpackDeedOrCertNbr(value);
}

std::string PackIntermentNumber(const std::string& value) {
  if (!zin::IsAllDigits(value)) return value;
  return zin::ZeroPad(value, IntermentWidth());
}

std::string FormatIntermentNumber(std::int32_t number) {
  if (number == 0 || number == NullInteger) return {};
  return zin::StrReplaceAll(RulesOption().GetIntermentFormatStr(), "#", rtl::IntToStr(number));
}

namespace {

// Status codes of a row that another transaction holds or changed meanwhile.
constexpr std::int64_t kIscDeadlock = 335544336;
constexpr std::int64_t kIscLockConflict = 335544345;
constexpr std::int64_t kIscUpdateConflict = 335544451;
// How often a draw that found the counter held is tried again, and the pause
// before each try: together a few seconds, far longer than any draw holds it.
constexpr int kDrawAttempts = 200;
constexpr std::chrono::milliseconds kDrawPause{20};

bool CounterBusy(const ibx::EIBInterBaseError& error) {
  return error.HasGDSCode(kIscLockConflict) || error.HasGDSCode(kIscUpdateConflict) ||
         error.HasGDSCode(kIscDeadlock);
}

// Draws the next free number from the counter column NEXT_INTERMENT_NUMBER of
// the row of `table` that `where` picks (empty for the one options row), in a
// short transaction of its own: the row is locked by the first update, the
// numbers in use are stepped over, and the counter is left after the number
// handed out and committed. Two users therefore never draw one number, also
// when they draw at once; a number whose save later fails is lost (a gap),
// never handed out twice. Nullopt when the row does not exist.
std::optional<std::int32_t> DrawIntermentNumber(TStorage& store, const std::string& cem_code,
                                                const std::string& table, const std::string& where,
                                                int search_limit) {
  for (int attempt = 1;; ++attempt) {
    std::unique_ptr<ibx::TIBTransaction> transaction = store.GetNewTransaction();
    // No wait: a draw of this thread's own store must never wait for itself.
    for (const char* param : {"read_committed", "rec_version", "nowait", "write"}) {
      transaction->Params().Add(param);
    }
    std::unique_ptr<ibx::TIBQuery> query = store.GetNewQuery(transaction.get());
    query->SetParamCheck(false);
    try {
      transaction->StartTransaction();
      query->SetSQLText("update " + table + " set NEXT_INTERMENT_NUMBER = NEXT_INTERMENT_NUMBER" +
                        where + " returning NEXT_INTERMENT_NUMBER");
      query->ExecSQL();
      if (query->RowsAffected() == 0) {
        transaction->Rollback();
        return std::nullopt;
      }
      const std::int32_t first = query->Fields(0).AsInteger();
      // Every candidate is tested; a bounded search fails rather than hand
      // out a number that is in use.
      std::int32_t number = first;
      int steps = 0;
      while (!IsIntermentNumberFree(store, cem_code, 0, 0, number, true)) {
        if (++steps >= search_limit) {
          throw rtl::Exception("No free interment number was found among the " +
                               rtl::IntToStr(search_limit) + " numbers from " +
                               rtl::IntToStr(first) + " on");
        }
        ++number;
      }
      // A counter of 0 or less hands out nothing and stays as it is.
      if (number > 0) {
        query->SetSQLText("update " + table +
                          " set NEXT_INTERMENT_NUMBER = " + zin::SqlInt(number + 1) + where);
        query->ExecSQL();
      }
      transaction->Commit();
      return number;
    } catch (const ibx::EIBInterBaseError& error) {
      if (transaction->InTransaction()) transaction->Rollback();
      if (!CounterBusy(error) || attempt >= kDrawAttempts) throw;
    } catch (...) {
      if (transaction->InTransaction()) transaction->Rollback();
      throw;
    }
    std::this_thread::sleep_for(kDrawPause);
  }
}

}  // namespace

std::string NextIntermentNumber(TStorage& store, const std::string& cem_code, int search_limit) {
  TCEMOption& option = RulesOption(store);
  std::optional<std::int32_t> number;
  if (option.GetUniqueGlobally()) {
    number = DrawIntermentNumber(store, cem_code, table_names::kQvOptions, "", search_limit);
  } else if (option.GetUniqueToCemetery()) {
    number = DrawIntermentNumber(store, cem_code, table_names::kCemcf,
                                 " where CODE = " + zin::SqlQuote(cem_code), search_limit);
  }
  return number.value_or(0) > 0 ? FormatIntermentNumber(*number) : std::string();
}

bool IsIntermentNumberFree(TStorage& store, const std::string& cem_code, std::int32_t occ_id_nbr,
                           std::int32_t occ_level, std::int32_t number, bool is_new) {
  const std::string interment = rtl::UpperCase(PackIntermentNumber(FormatIntermentNumber(number)));
  return IsIntermentNumberUnique(store, cem_code, occ_id_nbr, occ_level, interment, is_new);
}

bool IsIntermentNumberUnique(TStorage& store, const std::string& cem_code, std::int32_t occ_id_nbr,
                             std::int32_t occ_level, const std::string& interment, bool is_new) {
  const TCEMOption& option = RulesOption(store);
  const bool globally = option.GetUniqueGlobally();
  const bool to_cemetery = option.GetUniqueToCemetery();
  std::string where;
  if (globally) {
    where = " Interment_upper = " + zin::SqlQuote(interment);
    if (!is_new) {
      where += " and not (OccCemCode = " + zin::SqlQuote(cem_code) +
               " and OccIDNbr = " + zin::SqlInt(occ_id_nbr) +
               " and OccLevel = " + zin::SqlInt(occ_level) + ") ";
    }
  }
  if (to_cemetery) {
    where = "OccCemCode = " + zin::SqlQuote(cem_code) +
            " and Interment_upper = " + zin::SqlQuote(rtl::UpperCase(interment));
    if (!is_new) {
      where += " and not (OccIDNbr = " + zin::SqlInt(occ_id_nbr) +
               " and OccLevel = " + zin::SqlInt(occ_level) + ") ";
    }
  }
  bool unique = true;
  if (!rtl::Trim(where).empty()) {
    TCemocc* rows = TCemocc_ByCreateFirstPage(store, kAllRows, where, "");
    unique = rows == nullptr || rows->Count() == 0;
  }
  if (is_new && (globally || to_cemetery)) {
    if (TCemocc* cache = CemoccCache(store)) {
      for (int i = 0; unique && i < cache->Count(); ++i) {
        const TCustomCemocc* row = cache->GetItem(i);
        if (row->GetOcccemcode() == cem_code && row->GetOccidnbr() == occ_id_nbr &&
            row->GetOcclevel() == occ_level) {
          continue;
        }
        // Unsaved rows have no upper-case copy yet (the schema's trigger
        // writes it), so the interment itself is compared upper-cased.
        const bool same = rtl::UpperCase(row->GetInterment()) == interment;
        if (globally ? same : (row->GetOcccemcode() == cem_code && same)) unique = false;
      }
    }
  }
  return unique;
}

std::string DeedNbrForCertificateNbr(TStorage& store, const std::string& cem_code,
                                     const std::string& certificate_nbr) {
  TCemdeed* deeds =
      TCemdeed_FilterByCodeCertificateNbr(store, cem_code, PackCertificateNbr(certificate_nbr));
  if (deeds == nullptr || deeds->Count() == 0) return {};
  // The stored number: unpacked for display, then zero-filled again.
  return PackDeedNbr(UnpackDeedNbr(deeds->GetItem(0)->GetDeednbr()));
}

bool CheckPlotImageCode(TStorage& store, const std::string& l1, const std::string& l2,
                        const std::string& l3, const std::string& l4, const std::string& l5,
                        std::int32_t& img_code) {
  auto transaction = store.GetNewTransaction();
  bool replaced = false;
  try {
    auto query = store.GetNewQuery(transaction.get());
    const std::string count_sql =
        "Select count(*) from CemPlot p Where ImgCode = " + zin::SqlInt(img_code) +
        " and (Level1 = " + zin::SqlQuote(l1) + " and not(Level2 = " + zin::SqlQuote(l2) +
        " and Level3 = " + zin::SqlQuote(l3) + " and Level4 = " + zin::SqlQuote(l4) +
        " and Level5 = " + zin::SqlQuote(l5) + ")) ";
    zin::DebugTrace(count_sql, 0);
    query->SetSQLText(count_sql);
    query->Open();
    const std::int64_t others = query->Fields(0).AsInt64();
    query->Close();
    if (others != 0 && img_code != 0) {
      query->SetSQLText("select max(ImgCode) from cemplot");
      query->Open();
      img_code = query->Fields(0).AsInteger() + 1;
      query->Close();
      replaced = true;
    }
  } catch (...) {
    // The private transaction is ended also when a query fails; the query's
    // error is what the caller needs to see.
    if (transaction->InTransaction()) transaction->Commit();
    throw;
  }
  if (transaction->InTransaction()) transaction->Commit();
  return replaced;
}

void GetCemeteryNameLists(TStorage& store, rtl::TStringList* names,
                          rtl::TStringList* level1_names) {
  if (names != nullptr) names->Clear();
  if (level1_names != nullptr) level1_names->Clear();
  if (!store.GetActive()) return;
  TCemcfWithGisMap* rows = TCemcfWithGisMap_ByCreateFirstPage(store, kAllRows, "", "Name");
  if (rows == nullptr) return;
  for (int i = 0; i < rows->Count(); ++i) {
    if (names != nullptr) names->Add(rows->GetItem(i)->GetName());
    if (level1_names != nullptr) level1_names->Add(rows->GetItem(i)->GetLevel1name());
  }
}

void LoadStatusCache(TStorage& store) {
  auto cache = std::make_unique<std::vector<StatusEntry>>();
  if (store.GetActive()) {
    if (TCemstat* rows =
            TCemstat_ByCreateFirstPage(store, kAllRows, "StatusCode > 0", "StatusName")) {
      for (int i = 0; i < rows->Count(); ++i) {
        const TCustomCemstat* row = rows->GetItem(i);
        cache->push_back({row->GetStatusname(), row->GetStatusdesc(), row->GetStatuscode()});
      }
    }
  }
  StatusCache() = std::move(cache);
}

void ClearStatusCache() { StatusCache().reset(); }

void GetStatusLists(rtl::TStringList* names, rtl::TStringList* codes,
                    rtl::TStringList* names_with_codes) {
  std::vector<StatusEntry>& cache = NeedStatusCache();
  std::stable_sort(cache.begin(), cache.end(), [](const StatusEntry& a, const StatusEntry& b) {
    return rtl::AnsiCompareText(a.name, b.name) < 0;
  });
  if (codes != nullptr) codes->Clear();
  if (names != nullptr) names->Clear();
  if (names_with_codes != nullptr) names_with_codes->Clear();
  for (const StatusEntry& entry : cache) {
    if (codes != nullptr) codes->Add(rtl::IntToStr(entry.code));
    if (names != nullptr) names->Add(entry.name);
    if (names_with_codes != nullptr) {
      names_with_codes->AddObject(entry.name,
                                  reinterpret_cast<void*>(static_cast<std::intptr_t>(entry.code)));
    }
  }
}

std::string GetStatusText(std::int32_t code, const std::string& kind) {
  const std::vector<StatusEntry>& cache = NeedStatusCache();
  const bool name = kind == "NAME";
  if (!name && kind != "DESC") return {};
  for (const StatusEntry& entry : cache) {
    if (entry.code == code) return name ? entry.name : entry.description;
  }
  return {};
}

std::string GetUnPackedLocationFromLevels(const std::string& l1, const std::string& l2,
                                          const std::string& l3, const std::string& l4,
                                          const std::string& l5) {
  return TCEMGraveUtils::GetUnPackedLocation(DefaultStore(), l1, l2, l3, l4, l5);
}

}  // namespace cem
