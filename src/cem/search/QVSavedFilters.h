// The saved filters of the filter dialogs, one row of SY_RPT_FILTERS per
// dialog (its context, the dialog's class name) and name.
//
// Each operation runs on a transaction of its own of the store, committed
// before it returns, so a save or a delete is in the database at once and
// never commits or discards pending edits of the store's caches. A save is a
// single UPDATE OR INSERT matching the context and name (unique in the
// schema), so two workstations saving one name at once leave one row. Names
// and contexts reach the SQL text as quoted literals; the filter text, which
// can be long, is bound as a parameter. Stateless; used on the thread that
// owns the store. Database errors propagate, with the work rolled back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cem {

class TStorage;

// The text a name without a row reads as; a filter of this name (any letter
// case) is never stored.
inline constexpr std::string_view kNoFilterText = "no filter";

// Empty when `name` fits the names SY_RPT_FILTERS holds; else the message
// that says their limit: the declared length of FILTER_NAME in characters,
// as the database has it.
std::string FilterNameLengthProblem(TStorage& store, std::string_view name);
// The key of the filter `name` of `context`, -1 when there is none.
int SavedFilterId(TStorage& store, std::string_view context, std::string_view name);
// The names of the filters of `context` (of every context when it is blank),
// in the order of their names.
std::vector<std::string> SavedFilterNames(TStorage& store, std::string_view context);
// The text of the filter `name` of `context`, or "no filter".
std::string SavedFilterText(TStorage& store, std::string_view context, std::string_view name);
// Stores `text` as the filter `name` of `context`: an existing row keeps its
// key, a new one takes the next value of the generator SY_RPT_FILTERS_ID.
// False (nothing stored) for the name "no filter". A name that is too long
// raises rtl::Exception with the FilterNameLengthProblem message, before
// anything is written.
bool SaveFilterText(TStorage& store, std::string_view context, std::string_view name,
                    std::string_view text);
// Deletes the filter `name` of `context`; true only when a row was deleted
// and the deletion committed.
bool DeleteSavedFilter(TStorage& store, std::string_view context, std::string_view name);

}  // namespace cem
