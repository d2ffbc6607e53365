/*
 * Turns typed text into select statements, reads the rows one at a time and returns texts or
 * name-and-key pairs for combo lists. The paged reader joins its statement from fragments chosen
 * by SqlOf, while the whole-list readers reshape rows that the lookup functions have already
 * fetched. Search text enters the SQL through PrefixPattern, and no state is kept between calls.
 */
#include "cem/rules/QVComboTypeAheadSql.h"

#include <algorithm>

#include "cem/ddl/QvServiceItemsModels.h"
#include "cem/ddl/QvServiceItemsStore.h"
#include "cem/rules/CEMLookupService.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboLookupSql.h"
#include "commons/ibx/IBQuery.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The like fragments end right after the keyword so that a quoted pattern can follow, and the
// spaces at the fragment ends keep the joined words apart.
struct ListSql {
  const char* count_all;
  const char* count_like;
  const char* from;
  const char* from_like;
  const char* order;
  const char* column;
};

// Any value other than kCauseOfDeath gets the service-item fragments, so a new list kind needs its
// own case here and in CountTypeAheadList. The tables are static, so the returned reference stays
// valid.
const ListSql& SqlOf(TTypeAheadList list) {
  static const ListSql kCauses{
      "select count(*) from qv_cause_of_death_codes ",
      "select count(*) from qv_cause_of_death_codes where cause_of_death_upper like ",
      " from qv_cause_of_death_codes ",
      " from qv_cause_of_death_codes where cause_of_death_upper like ",
      " order by cause_of_death_upper ",
      "CAUSE_OF_DEATH"};
  static const ListSql kServiceItems{
      "select count(*) from qv_service_items ",
      "select count(*) from qv_service_items where service_name_upper like ",
      " from qv_service_items ",
      " from qv_service_items where service_name_upper like ",
      " order by service_name_upper ",
      "SERVICE_NAME"};
  return list == TTypeAheadList::kCauseOfDeath ? kCauses : kServiceItems;
}

std::vector<TNamedId> NamedIds(const std::vector<TLookupRow>& rows) {
  std::vector<TNamedId> ids;
  for (const TLookupRow& row : rows) ids.push_back({row.Item, row.Key});
  return ids;
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

int CountTypeAheadList(TStorage& store, TTypeAheadList list) {
  return CountRows(store, list == TTypeAheadList::kCauseOfDeath
                              ? "Select count(*) from qv_cause_of_death_codes"
                              : "Select count(*) from qv_service_items");
}

std::vector<std::string> ReadPagedList(TStorage& store, TTypeAheadList list,
                                       const std::string& search_text, int limit) {
  const ListSql& sql = SqlOf(list);
  const bool blank = rtl::Trim(search_text).empty();
  const int count = CountRows(
      store, blank ? std::string(sql.count_all) : sql.count_like + PrefixPattern(search_text, 3));
  std::string fields = " * ";
  // The row limit is added only when it would cut something: with limit 100, a count of 250 gives
  // "select first 100 * from", while a count of 80 leaves the plain select. A limit of 0 reads
  // everything.
  if (limit != 0 && limit < count) fields = " first " + std::to_string(limit) + " * ";
  const std::string statement = search_text.empty() ? "select" + fields + sql.from + sql.order
                                                    : "select" + fields + sql.from_like +
                                                          PrefixPattern(search_text, 3) + sql.order;
  std::vector<std::string> texts;
  ForEachRow(store, statement, [&texts, &sql](ibx::TIBQuery& row) {
    std::string text = row.FieldByName(sql.column).AsString();
    // The database limits rows before repeats are dropped here, so fewer than limit texts can come
    // back; the first occurrence keeps its place in the order.
    if (!Contains(texts, text)) texts.push_back(std::move(text));
  });
  return texts;
}

std::vector<std::string> ReadCausesOfDeath(TStorage& store) {
  std::vector<std::string> causes;
  for (const TLookupRow& row : ReadLookupRows(store, TLookupList::kCauseOfDeath))
    causes.push_back(row.Item);
  return causes;
}

std::vector<TNamedId> ReadActiveServiceItems(TStorage& store) {
  return NamedIds(ReadActiveServiceItemLookup(store));
}

std::vector<TNamedId> ReadServiceItemsWhileTyping(TStorage& store, const std::string& search_text) {
  std::vector<TNamedId> items;
  ForEachRow(
      store,
      "Select first 100 * from qv_service_items  WHERE SERVICE_NAME_UPPER like " +
          PrefixPattern(search_text, 3) + " ORDER BY Service_Name_Upper",
      [&items](ibx::TIBQuery& row) {
        std::string name = row.FieldByName("SERVICE_NAME").AsString();
        // Rows sharing a name collapse into the first one delivered, whose id becomes the key.
        // Repeats still use up the 100 rows, so 100 rows with 3 repeats give 97 items.
        const bool listed = std::any_of(items.begin(), items.end(),
                                        [&](const TNamedId& i) { return i.Name == name; });
        if (!listed) {
          items.push_back({std::move(name), row.FieldByName("QV_SERVICE_ITEM_ID").AsString()});
        }
      });
  return items;
}

std::vector<TNamedId> ReadNoteCategories(TStorage& store) {
  return NamedIds(ReadLookupRows(store, TLookupList::kNoteCategories));
}

}  // namespace cem
