// Helper routines the cemetery business objects, searches and the web
// exporter share: SQL condition joiners, zero fill of deed, certificate and
// interment numbers, the next free interment number, a deed found by its
// certificate number, the uniqueness of a grave's image code, the cemetery
// name lists and a process-wide cache of grave status names and descriptions.
//
// The routines that read data take the store to read (the caller's, such as
// the store of the row it works for). Database errors propagate.
// The status cache is a process-wide singleton without a lock: one thread,
// the store's.
#pragma once

#include <cstdint>
#include <string>

#include "rtl/StringList.h"

namespace cem {

class TStorage;

// True when the store holds at least one cemetery setup.
bool HasCemeterySetup(TStorage& store);
// Appends `separator` to a text that is not empty.
void AppendSeparator(std::string& text, const std::string& separator);
// Appends " and " to a text that is not empty.
void AppendAndSeparator(std::string& text);

// Zero fill to the deed-number width (PackDeedNbr does not trim,
// PackCertificateNbr trims first) and its reverse.
std::string PackDeedNbr(const std::string& value);
std::string UnpackDeedNbr(const std::string& value);
std::string PackCertificateNbr(const std::string& value);
std::string UnpackCertificateNbr(const std::string& value);
// A number zero-filled to the interment-number width; other text unchanged.
std::string PackIntermentNumber(const std::string& value);
// Every "#" of the options' interment format replaced by the number; empty
// for 0 and for the NULL integer.
std::string FormatIntermentNumber(std::int32_t number);

// The next free interment number of the cemetery (formatted), or empty when
// neither uniqueness option is set, the cemetery has no setup or the counter
// is 0 or less. The number is drawn from the counter in the database (the
// options row's, or the cemetery row's under UniqueToCemetery) on a short
// transaction of its own that leaves the counter after it, stepping over
// numbers in use, so that users drawing at once get different numbers; the
// cached rows are not touched. A number whose save fails stays unused.
// Raises Exception when no free number turns up within `search_limit`
// candidates (the counter then stays), EIBInterBaseError when the counter
// row stays held by another transaction for seconds.
inline constexpr int kIntermentSearchLimit = 10000;
std::string NextIntermentNumber(TStorage& store, const std::string& cem_code,
                                int search_limit = kIntermentSearchLimit);
// True when no other occupant holds the formatted, zero-filled number.
bool IsIntermentNumberFree(TStorage& store, const std::string& cem_code, std::int32_t occ_id_nbr,
                           std::int32_t occ_level, std::int32_t number, bool is_new);
// True when no other occupant (saved, or for a new occupant also unsaved)
// has that interment text under the options' uniqueness rule.
bool IsIntermentNumberUnique(TStorage& store, const std::string& cem_code, std::int32_t occ_id_nbr,
                             std::int32_t occ_level, const std::string& interment, bool is_new);

// The stored deed number of the cemetery's first deed with that
// certificate number; empty when none.
std::string DeedNbrForCertificateNbr(TStorage& store, const std::string& cem_code,
                                     const std::string& certificate_nbr);
// When another grave of the same cemetery uses `img_code` (not 0), replaces
// it by the highest image code of all graves plus one and returns true.
// Runs on a transaction of its own, committed also when a query fails.
bool CheckPlotImageCode(TStorage& store, const std::string& l1, const std::string& l2,
                        const std::string& l3, const std::string& l4, const std::string& l5,
                        std::int32_t& img_code);
// Fills the lists given (either may be nullptr) with the cemetery names and
// their Level1names, by name; empty while the store is closed.
void GetCemeteryNameLists(TStorage& store, rtl::TStringList* names, rtl::TStringList* level1_names);

// The status cache: names and descriptions of the statuses with a code above
// 0, built on first use (empty while the store is closed).
// As LoadStatusCache, from `store`.
void LoadStatusCache(TStorage& store);
void ClearStatusCache();
// Fills the lists given (each may be nullptr) in name order, ignoring case:
// codes as decimal text, names, and names with their codes as objects.
void GetStatusLists(rtl::TStringList* names, rtl::TStringList* codes,
                    rtl::TStringList* names_with_codes);
// The cached name ("NAME") or description ("DESC", exact case) of a code;
// empty otherwise.
std::string GetStatusText(std::int32_t code, const std::string& kind);

// TCEMGraveUtils::GetUnPackedLocation of the five levels, on the default store
// (for the search code, which has no store at hand).
std::string GetUnPackedLocationFromLevels(const std::string& l1, const std::string& l2,
                                          const std::string& l3, const std::string& l4,
                                          const std::string& l5);

}  // namespace cem
