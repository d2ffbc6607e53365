/*
 * Each operation is put into SQL and handed as a lambda to OnOwnTransaction, which opens the
 * transaction, runs the query and commits. The context and name pair picks the row throughout, by
 * NameAndContext in the look-ups and the delete and by the matching clause in the save.
 * SaveFilterText chains three separate transactions, the length check, the key look-up and the
 * write, so the table may change between them and the write has to cope with that by itself.
 */
#include "cem/search/QVSavedFilters.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

constexpr std::string_view kFilterIdGenerator = "SY_RPT_FILTERS_ID";

// Starts with a blank, so callers append it straight after the table name. Both values are quoted
// here, so callers pass them raw.
std::string NameAndContext(std::string_view context, std::string_view name) {
  return " where FILTER_NAME = " + zin::SqlQuote(name) +
         " and FILTER_CONTEXT = " + zin::SqlQuote(context);
}

// Runs `work(query)` on a new transaction of the store and commits it.
template <class Work>
auto OnOwnTransaction(TStorage& store, Work work) {
  // Locals die in reverse order: when the work throws, the guard goes first, then the query, then
  // the transaction both depend on.
  auto transaction = store.GetNewTransaction();
  auto query = store.GetNewQuery(transaction.get());
  ibx::TransactionGuard guard(*transaction);
  // The result is a value of its own, since the query it was read from is closed before the
  // commit.
  auto result = work(*query);
  query->Close();
  guard.Commit();
  return result;
}

}  // namespace

std::string FilterNameLengthProblem(TStorage& store, std::string_view name) {
  const std::size_t length = zin::CharCount(name);
  const int limit = OnOwnTransaction(store, [](ibx::TIBQuery& query) {
    // RDB$RELATION_FIELDS names the column's underlying field and RDB$FIELDS holds its length, so
    // a schema change moves the limit without a change here.
    query.SetSQLText(
        "select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r join RDB$FIELDS f on "
        "f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE where r.RDB$RELATION_NAME = " +
        zin::SqlQuote(table_names::kSyRptFilters) + " and r.RDB$FIELD_NAME = 'FILTER_NAME'");
    query.Open();
    return query.Eof() ? 0 : query.Fields(0).AsInteger();
  });
  // No such column gives 0 and skips the check. With a limit of 30, a name of 30 characters passes
  // and one of 31 gets the message.
  if (limit <= 0 || length <= static_cast<std::size_t>(limit)) return {};
  return zin::FormatMessageText(
      "A filter name can have at most %1 characters; this one has %2.  Please enter a shorter "
      "name.",
      {std::to_string(limit), std::to_string(length)});
}

int SavedFilterId(TStorage& store, std::string_view context, std::string_view name) {
  return OnOwnTransaction(store, [&](ibx::TIBQuery& query) {
    query.SetSQLText(std::string("select FILTER_ID from ") + table_names::kSyRptFilters +
                     NameAndContext(context, name) + " order by FILTER_ID");
    query.Open();
    return query.Eof() ? -1 : query.Fields(0).AsInteger();
  });
}

std::vector<std::string> SavedFilterNames(TStorage& store, std::string_view context) {
  std::string sql = std::string("select FILTER_NAME from ") + table_names::kSyRptFilters;
  if (!rtl::Trim(context).empty()) sql += " where FILTER_CONTEXT = " + zin::SqlQuote(context);
  sql += " order by FILTER_NAME";
  return OnOwnTransaction(store, [&](ibx::TIBQuery& query) {
    query.SetSQLText(sql);
    query.Open();
    std::vector<std::string> names;
    for (; !query.Eof(); query.Next()) names.push_back(query.Fields(0).AsString());
    return names;
  });
}

std::string SavedFilterText(TStorage& store, std::string_view context, std::string_view name) {
  return OnOwnTransaction(store, [&](ibx::TIBQuery& query) {
    query.SetSQLText(std::string("select FILTER_TEXT from ") + table_names::kSyRptFilters +
                     NameAndContext(context, name) + " order by FILTER_ID");
    query.Open();
    return query.Eof() ? std::string(kNoFilterText) : query.Fields(0).AsString();
  });
}

bool SaveFilterText(TStorage& store, std::string_view context, std::string_view name,
                    std::string_view text) {
  if (rtl::SameText(name, kNoFilterText)) return false;
  // The length check comes before GenID, so a refused name uses up no generator value.
  if (std::string problem = FilterNameLengthProblem(store, name); !problem.empty())
    throw rtl::Exception(problem);
  int key = SavedFilterId(store, context, name);
  if (key == -1) key = store.GenID(kFilterIdGenerator, 1);
  return OnOwnTransaction(store, [&](ibx::TIBQuery& query) {
    // When another workstation inserted the name since the look-up, the
    // match turns this into an update of that row.
    query.SetParamCheck(true);
    // Parameter parsing is switched on before the text is set, so :FILTER_TEXT is recognised and
    // can be bound.
    query.SetSQLText(std::string("update or insert into ") + table_names::kSyRptFilters +
                     " (FILTER_ID, FILTER_CONTEXT, FILTER_NAME, FILTER_TEXT) values (" +
                     zin::SqlInt(key) + ", " + zin::SqlQuote(context) + ", " + zin::SqlQuote(name) +
                     ", :FILTER_TEXT) matching (FILTER_CONTEXT, FILTER_NAME)");
    query.ParamByName("FILTER_TEXT").SetAsString(std::string(text));
    query.ExecSQL();
    return true;
  });
}

bool DeleteSavedFilter(TStorage& store, std::string_view context, std::string_view name) {
  return OnOwnTransaction(store, [&](ibx::TIBQuery& query) {
    query.SetSQLText(std::string("delete from ") + table_names::kSyRptFilters +
                     NameAndContext(context, name));
    query.ExecSQL();
    return query.RowsAffected() > 0;
  });
}

}  // namespace cem
