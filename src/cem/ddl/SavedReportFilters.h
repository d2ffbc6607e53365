// The saved filters of the filter dialogs, over SY_RPT_FILTERS.
//
// A saved filter belongs to one dialog (its context, the dialog's class name)
// and has the name the user gave it; its text is the dialog's settings. These
// are the dialog's look-ups and writes: the key of a name, the names of a
// context, the text of a name, saving and deleting. Every name and context
// reaches the SQL text as a quoted literal (`SqlQuote`), so a name or context
// holding a quote is found as it is and cannot change the statement.
//
// Reads go through the store's finders (the rows land in its caches and the
// result lists in its current result scope); writes through
// `TStorage::ApplySavedFilters`, which writes this table alone and commits.
// Stateless; used on the thread that owns the store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cem {

class TStorage;

class SavedReportFilters {
 public:
  // The text FilterText gives for a name without a row; a filter of this name
  // (in any letter case) is never saved.
  static constexpr std::string_view kNoFilter = "no filter";

  SavedReportFilters() = delete;

  // The key of the filter `name` of `context`, or -1 when there is none.
  // Database errors propagate.
  static int FindFilterId(TStorage& store, std::string_view context, std::string_view name);
  // The names of the filters of `context` (of every context when it is blank)
  // in the order of their names.
  static std::vector<std::string> FilterNames(TStorage& store, std::string_view context);
  // The saved text of the filter `name` of `context`, or "no filter".
  static std::string FilterText(TStorage& store, std::string_view context, std::string_view name);
  // Saves `text` as the filter `name` of `context`: an existing filter is
  // updated (only what changed is written), a new one takes its key from the
  // generator SY_RPT_FILTERS_ID. Nothing happens for the name "no filter".
  // On a database error the partial apply rolls back and the error propagates.
  static void SaveFilter(TStorage& store, std::string_view context, std::string_view name,
                         std::string_view text);
  // Deletes the filter `name` of `context`; a name without a row sends no
  // statement. The rows read for it are freed with a result scope of its own.
  static void DeleteFilter(TStorage& store, std::string_view context, std::string_view name);
};

}  // namespace cem
