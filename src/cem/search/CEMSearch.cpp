/*
 * Pages through cemetery plots by key: a next or prior page is cut off at the five levels of a
 * grave and limited to the page size. A page method copies the levels out of the row, writes the
 * condition into SQLClause, lets the store release its cached models and only then loads the new
 * page into Item. Filter, FirstPage, LastPage and a joined filter first end the read transaction
 * that the search keeps, while next and prior pages leave it running. Prior and last pages read in
 * reversed order, so that the row limit takes the rows nearest the wanted end.
 */
#include "cem/search/CEMSearch.h"

#include <limits>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/search/SearchRules.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Row limit for a joined first page: the largest 32-bit integer, so that in practice the whole
// joined list arrives as one page.
constexpr int kAllRows = std::numeric_limits<std::int32_t>::max();

// Reads the level through the model's published properties, so it works for any model class that
// publishes that name; one that does not raises an assertion instead of yielding an empty level.
std::string LevelText(const zin::TCustomModel& model, const char* name) {
  const rtl::PropInfo* prop = model.ClassType().FindProp(name);
  if (prop == nullptr) {
    throw rtl::EAssertionFailed("unknown property name: " + std::string(name) +
                                ", ensure that it was declared as Published");
  }
  return rtl::VarToStr(prop->Get(model));
}

}  // namespace

// Takes the levels as the model holds them, without packing. Callers that start from plain level
// texts have to pack levels 2 to 5 themselves.
GraveLevels LevelsOf(const zin::TCustomModel& model) {
  return {LevelText(model, "Level1"), LevelText(model, "Level2"), LevelText(model, "Level3"),
          LevelText(model, "Level4"), LevelText(model, "Level5")};
}

// Prefix "p" with the columns "Level1,Level2" gives "p.Level1, p.Level2". The result is cleared
// before the columns are read, so the columns must not be a view into the same string.
void TCEMSearch::QualifyColumnList(std::string_view prefix, std::string_view columns,
                                   std::string& result) const {
  result.clear();
  for (const std::string& column : SplitOrderList(columns)) {
    zin::AppendDelimited(result, std::string(prefix) + "." + column, ", ");
  }
}

void TCEMSearch::ClearFilter(std::string_view default_filter) {
  SetFilterCondition(std::string(default_filter));
}

// A null store is allowed; Store() then falls back to the shared one at each use.
TCEMSearch::TCEMSearch(TStorage* store) : store_(store) {}

TCEMSearch::~TCEMSearch() { EndPageReads(); }

// Ends the transaction but keeps the object and its loan, so PageLoan can hand them out again for
// the same database. The destructor calls this too, and an exception leaving a destructor would
// terminate the program.
void TCEMSearch::EndPageReads() {
  if (page_transaction_ == nullptr || !page_transaction_->InTransaction()) return;
  try {
    page_transaction_->Commit();
  } catch (const rtl::Exception&) {
    // A read-only transaction holds nothing to keep; a failed end (a lost
    // connection) leaves it to the server, which drops it with the attachment.
  }
}

// The kept transaction ends before the base class starts a new run of pages; the same holds for
// FirstPage and LastPage below.
void TCEMSearch::Filter(std::string_view filter_condition, std::string_view order_by_field_name) {
  EndPageReads();
  TZINSearch::Filter(filter_condition, order_by_field_name);
}

void TCEMSearch::FirstPage(std::string_view order_by_field_name) {
  EndPageReads();
  TZINSearch::FirstPage(order_by_field_name);
}

void TCEMSearch::LastPage(std::string_view order_by_field_name) {
  EndPageReads();
  TZINSearch::LastPage(order_by_field_name);
}

// Answers the kept loan, and builds a new transaction only when there is none yet or the store now
// works on another database.
zin::PageReadLoan& TCEMSearch::PageLoan(TStorage& store) const {
  if (page_transaction_ == nullptr || page_transaction_->DefaultDatabase() != &store.Database()) {
    // The statement goes first, while the transaction it was used with still exists; the
    // assignment further down destroys that transaction.
    page_loan_.statement.reset();
    if (page_transaction_ != nullptr) const_cast<TCEMSearch*>(this)->EndPageReads();
    // Read-only and read-committed: each page sees what other desks have
    // committed, and the kept transaction holds back no garbage collection.
    auto transaction = std::make_unique<ibx::TIBTransaction>(&store.Database());
    // With rec_version a read takes the latest committed version of a row even while another
    // transaction is changing it; nowait reports a lock conflict at once instead of waiting.
    for (const char* word : {"read", "read_committed", "rec_version", "nowait"}) {
      transaction->Params().Add(word);
    }
    page_transaction_ = std::move(transaction);
    // The loan only borrows the transaction, so this pointer must be renewed whenever
    // page_transaction_ is replaced, or it would dangle.
    page_loan_.transaction = page_transaction_.get();
  }
  return page_loan_;
}

// Lends this search's loan to the store for the lifetime of the object and remembers the one in
// use before, so nested reads unwind in reverse order. previous_ is initialised through store_, so
// store_ must be declared before it in the class.
TCEMSearch::PageReads::PageReads(const TCEMSearch& search)
    : store_(search.Store()), previous_(store_.PageReadLoanInUse()) {
  store_.SetPageReadLoan(&search.PageLoan(store_));
}

TCEMSearch::PageReads::~PageReads() { store_.SetPageReadLoan(previous_); }

// Looked up on every call, so a search created before the shared store exists still works once
// that store is there.
TStorage& TCEMSearch::Store() const {
  TStorage* store = store_ != nullptr ? store_ : CemStorage();
  if (store == nullptr) throw rtl::EAssertionFailed("TCEMSearch: there is no data store");
  return *store;
}

void TCEMSearch::ClearTheModels() const {
  if (FClearModels) Store().ClearModels();
}

// Stores the filter, then runs exactly one of the two callbacks before returning, which is why
// callers may capture locals by reference. A blank filter is stored as "1=1", so conditions joined
// to it with "and" stay valid.
void TCEMSearch::FilterJoined(std::string_view table, std::string_view filter,
                              std::string_view join, std::string_view where_word,
                              const std::function<void(const std::string& sql)>& read_joined,
                              const std::function<void()>& read_first_page) {
  EndPageReads();
  const bool blank = rtl::Trim(filter).empty();
  SetFilterCondition(blank ? std::string("1=1") : std::string(filter));
  ClearTheModels();
  if (join.empty()) {
    read_first_page();
    return;
  }
  std::string sql = "From " + std::string(table) + " " + std::string(join);
  // A blank filter adds no where part at all. The where word is appended directly to the join
  // text, so that text has to end in a blank.
  if (!blank) sql += std::string(where_word) + std::string(filter);
  read_joined(sql);
}

void TCEMplotSearch::Filter(std::string_view filter_condition,
                            std::string_view order_by_field_name) {
  TCEMSearch::Filter(filter_condition, order_by_field_name);
  ClearTheModels();
  SetItem(TCemplot_ByCreateFirstPage(ReadingPages(), NumRecordsOnPage(), FilterCondition(),
                                     std::string(order_by_field_name)));
}

// Loads the given statement as it stands. Neither the filter condition nor SQLClause changes, so a
// later FirstPage or NextPage goes by the earlier filter, not by this text.
void TCEMplotSearch::FilterSQL(std::string_view sql_text) {
  ClearTheModels();
  SetItem(TCemplot_ByCreateSQL(ReadingPages(), std::string(sql_text)));
}

void TCEMplotSearch::FilterWithJoin(std::string_view filter, std::string_view join,
                                    std::string_view order_by_field_name) {
  const std::string order(order_by_field_name);
  FilterJoined(
      table_names::kCemplot, filter, join, "Where ",
      [&](const std::string& sql) {
        SetItem(TCemplot_ByCreateFirstPageSQL(ReadingPages(), sql, kAllRows, order));
      },
      [&] {
        // FilterCondition() is read when the callback runs, after FilterJoined has stored the new
        // filter.
        SetItem(TCemplot_ByCreateFirstPage(ReadingPages(), NumRecordsOnPage(), FilterCondition(),
                                           order));
      });
}

void TCEMplotSearch::FirstPage(std::string_view order_by_field_name) {
  TCEMSearch::FirstPage(order_by_field_name);
  ClearTheModels();
  SetItem(TCemplot_ByCreateFirstPage(ReadingPages(), NumRecordsOnPage(), FilterCondition(),
                                     std::string(order_by_field_name)));
}

void TCEMplotSearch::LastPage(std::string_view order_by_field_name) {
  TCEMSearch::LastPage(order_by_field_name);
  const std::string reversed = ReverseSortOrder(order_by_field_name);
  ClearTheModels();
  SetItem(TCemplot_ByCreateLastPage(ReadingPages(), NumRecordsOnPage(), SQLClause(), reversed));
}

// Serves NextPage, KeyedPage and RepositionToSavedPage; inclusive decides whether the grave itself
// may be on the page. The levels must be copies, since the row they came from may be among the
// models released here.
void TCEMplotSearch::LoadNextPage(const GraveLevels& levels, std::string_view order_by_field_name,
                                  bool inclusive) {
  std::string where;
  BuildGraveKeysetWhere(false, levels, order_by_field_name, inclusive, where);
  SetSQLClause(where);
  ClearTheModels();
  SetItem(TCemplot_ByCreateNextPage(ReadingPages(), levels.l1, levels.l2, levels.l3, levels.l4,
                                    levels.l5, NumRecordsOnPage(), SQLClause(),
                                    std::string(order_by_field_name)));
}

void TCEMplotSearch::NextPage(const zin::TCustomModel& last_item_on_page, std::string_view,
                              std::string_view order_by_field_name) {
  LoadNextPage(LevelsOf(last_item_on_page), order_by_field_name, false);
}

// The levels arrive as plain text here, so 2 to 5 are packed before the comparison, while Level1
// is used unchanged.
void TCEMplotSearch::NextPage(std::string_view, std::string_view l1, std::string_view l2,
                              std::string_view l3, std::string_view l4, std::string_view l5,
                              std::string_view, std::string_view order_by_field_name) {
  LoadNextPage({std::string(l1), search_rules::PackCemLevel(l2), search_rules::PackCemLevel(l3),
                search_rules::PackCemLevel(l4), search_rules::PackCemLevel(l5)},
               order_by_field_name, false);
}

// Leaves the condition in SQLClause and answers the reversed order, and the two must be used
// together. With rows 1 to 10, a page size of 3 and row 8 on top, the reversed order yields 7, 6,
// 5; the forward order would yield 1, 2, 3.
std::string TCEMplotSearch::BuildPriorPageWhere(const GraveLevels& levels,
                                                std::string_view order_by_field_name) {
  const std::string reversed = ReverseSortOrder(order_by_field_name);
  std::string where;
  BuildGravePageWhere(true, levels, reversed, where);
  SetSQLClause(where);
  return reversed;
}

void TCEMplotSearch::PriorPage(const zin::TCustomModel& first_item_on_page, std::string_view,
                               std::string_view order_by_field_name) {
  const GraveLevels levels = LevelsOf(first_item_on_page);
  const std::string reversed = BuildPriorPageWhere(levels, order_by_field_name);
  ClearTheModels();
  SetItem(TCemplot_ByCreatePriorPage(ReadingPages(), levels.l1, levels.l2, levels.l3, levels.l4,
                                     levels.l5, NumRecordsOnPage(), SQLClause(), reversed));
}

void TCEMplotSearch::KeyedPage(const zin::TCustomModel& first_item_on_page, std::string_view,
                               std::string_view order_by_field_name) {
  LoadNextPage(LevelsOf(first_item_on_page), order_by_field_name, true);
}

// Asks the same question as PriorPage and overwrites SQLClause in the same way, but leaves Item
// alone. A null result counts as no earlier row.
bool TCEMplotSearch::PriorExists(const zin::TCustomModel& first_item_on_page, std::string_view,
                                 std::string_view order_by_field_name) {
  const GraveLevels levels = LevelsOf(first_item_on_page);
  const std::string reversed = BuildPriorPageWhere(levels, order_by_field_name);
  // One row tells; the caller still holds the page in Item, so nothing is released.
  const TCemplot* before =
      TCemplot_ByCreatePriorPage(ReadingPages(), levels.l1, levels.l2, levels.l3, levels.l4,
                                 levels.l5, 1, SQLClause(), reversed);
  return before != nullptr && before->Count() > 0;
}

// Like NextPage from level texts, but inclusive, so the saved grave itself can open the page.
void TCEMplotSearch::RepositionToSavedPage(std::string_view, std::string_view l1,
                                           std::string_view l2, std::string_view l3,
                                           std::string_view l4, std::string_view l5,
                                           std::string_view, std::string_view order_by_field_name) {
  LoadNextPage({std::string(l1), search_rules::PackCemLevel(l2), search_rules::PackCemLevel(l3),
                search_rules::PackCemLevel(l4), search_rules::PackCemLevel(l5)},
               order_by_field_name, true);
}

// The given default is ignored; "1=1" accepts every row.
void TCEMplotSearch::ClearFilter(std::string_view) { SetFilterCondition("1=1"); }

void TCEMplotSearch::BuildGravePageWhere(bool prior, const GraveLevels& levels,
                                         std::string_view order_by_field_name,
                                         std::string& where) const {
  BuildGraveKeysetWhere(prior, levels, order_by_field_name, false, where);
}

void TCEMplotSearch::BuildGraveKeysetWhere(bool prior, const GraveLevels& levels,
                                           std::string_view order_by_field_name, bool inclusive,
                                           std::string& where) const {
  // Keeps just the first column name: "Level1 desc, Level2 desc" gives "Level1". This column is
  // compared with levels.l1 below, so the order has to lead with the column that holds Level1.
  std::string field = FirstWord(rtl::Trim(SplitOrderList(order_by_field_name).front()));
  if (field.empty()) field = "Level1";
  // Only prior chooses the operators; the direction word of the order was dropped above and plays
  // no part.
  const std::string op = prior ? "<" : ">";
  const std::string op_eq = prior ? "<=" : ">=";
  // Inclusive turns the level5 test into an equality, which admits the grave itself; later graves
  // then have to match through "%s" or the column comparison.
  const std::string op5 = inclusive ? "=" : op;
  // The finished text is a template whose "%s" is filled in later, so a percent sign in the filter
  // is doubled: like 'A%' becomes like 'A%%'.
  const std::string filter =
      FilterCondition().empty() ? std::string("1=1") : DoublePercent(FilterCondition());
  // For levels A, 1, 2, 3, 4, order Level1 and a next page without a filter: "( ((Level1 = 'A' and
  // level2='1' and level3='2' and level4 = '3' and level5>'4') or (%s)) or (Level1 > 'A' )) and
  // (1=1 and (Level1 >= 'A'))". The last bound also holds for rows that "%s" lets in.
  const std::string l1 = EscapeSqlText(levels.l1);
  where = "( ((Level1 = '" + l1 + "' and level2='" + EscapeSqlText(levels.l2) + "' and level3='" +
          EscapeSqlText(levels.l3) + "' and level4 = '" + EscapeSqlText(levels.l4) +
          "' and level5" + op5 + "'" + EscapeSqlText(levels.l5) + "') or (%s)) or (" + field + " " +
          op + " '" + l1 + "' )) and (" + filter + " and (" + field + " " + op_eq + " '" + l1 +
          "'))" + DoublePercent(AddedToWhereClause());
}

// A row passes when at least one of levels 2 to 5 differs from the blank level; one with all four
// NULL does not, as comparing NULL is never true. The outer parentheses let callers append further
// "and" conditions.
std::string TCEMplotSearch::DefaultSearch() const {
  const std::string b = "'" + search_rules::BlankCemLevel() + "'";
  return "((Level2 <> " + b + ") or (Level3 <> " + b + ") or (Level4 <> " + b + ") or (Level5 <> " +
         b + "))";
}

// The same test as DefaultSearch, written as a negation. It starts with a blank but brings no
// "and", which the caller has to supply.
std::string TCEMplotSearch::ExcludeBlankPlotSQL() const {
  const std::string b = "'" + search_rules::BlankCemLevel() + "'";
  return " not (Level2 = " + b + " and Level3 = " + b + " and Level4 = " + b +
         " and Level5 = " + b + ")";
}

// Narrows the default search to the first cemetery marked as primary. When none is marked, the
// plain default search is returned and covers all cemeteries.
std::string TCEMplotSearch::DefaultSearchWithPrimaryCem() const {
  std::string result = DefaultSearch();
  TCemcf* primary = TCemcf_ByCreateFilter(ReadingPages(), "IsPrimaryCemetery = 'Y'");
  if (primary != nullptr && primary->Count() > 0) {
    result += " and Level1 = " + zin::SqlQuote(primary->Items(0)->GetLevel1name());
  }
  return result;
}

}  // namespace cem
