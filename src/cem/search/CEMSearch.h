// Keyset searches over the cemetery data store.
//
// `TCEMSearch` is the base of the cemetery's keyset searches: it borrows the
// store whose page finders it calls (the global store unless told otherwise)
// and, with `ClearModels` set, lets the store release its cached models right
// before each query. `TCEMplotSearch` pages through the grave table CEMPLOT,
// keyed by the grave location Level1 (cemetery) and Level2 to Level5; its
// keyset compares the first sort column with the grave's Level1 text, so it
// serves the order by location. Page lists belong to the store. One thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cem/search/ZINSearch.h"
#include "commons/ddl/ZinIbxModels.h"

namespace cem {

class TStorage;

class TCEMSearch : public TZINSearch {
 public:
  // Borrows `store`; null means the global store at each query.
  explicit TCEMSearch(TStorage* store = nullptr);
  // Ends the search's read transaction.
  ~TCEMSearch() override;

  // Every comma-separated column, trimmed, as prefix.column, joined by ", ".
  virtual void QualifyColumnList(std::string_view prefix, std::string_view columns,
                                 std::string& result) const;
  virtual void ClearFilter(std::string_view default_filter);

  bool ClearModels() const { return FClearModels; }
  void SetClearModels(bool value) { FClearModels = value; }

  // Ends the read transaction the pages of this search share, when one is
  // active; the next page starts a new one. A refresh of the list (a new
  // filter, the first or the last page) ends it too.
  void EndPageReads();
  void Filter(std::string_view filter_condition, std::string_view order_by_field_name) override;
  void FirstPage(std::string_view order_by_field_name) override;
  void LastPage(std::string_view order_by_field_name) override;

 protected:
  // The store lent the search's read transaction for one page finder call:
  // a temporary that converts to the store and takes the transaction back
  // when the full expression that made it ends, as in
  // `SetItem(T_ByCreateNextPage(ReadingPages(), ...))`. The pages share one
  // read-only, read-committed transaction kept between them, so that paging
  // neither starts nor ends a server transaction a page and still sees what
  // other desks committed; while the store's default transaction is active
  // (a procedure group), pages read on that one as before.
  class PageReads {
   public:
    explicit PageReads(const TCEMSearch& search);
    ~PageReads();
    PageReads(const PageReads&) = delete;
    PageReads& operator=(const PageReads&) = delete;
    operator TStorage&() const { return store_; }

   private:
    TStorage& store_;
    zin::PageReadLoan* previous_;
  };
  PageReads ReadingPages() const { return PageReads(*this); }

  // The store to query (raises EAssertionFailed when there is none).
  TStorage& Store() const;
  // Releases the store's cached models when ClearModels is set.
  void ClearTheModels() const;
  // The rows of `filter` (blank: every row, kept as "1=1") with `join`:
  // with a join, `read_joined` reads every row of "From <table> <join>"
  // followed by `where_word` and the filter (nothing for a blank filter:
  // "Where " alone is refused by the server); without a join,
  // `read_first_page` reads the first page of the filter.
  void FilterJoined(std::string_view table, std::string_view filter, std::string_view join,
                    std::string_view where_word,
                    const std::function<void(const std::string& sql)>& read_joined,
                    const std::function<void()>& read_first_page);

 private:
  // What the search lends the store for its pages: its read transaction on
  // the store's connection (made anew, with no statement kept, when the
  // connection is another one) and its last page statement.
  zin::PageReadLoan& PageLoan(TStorage& store) const;

  TStorage* store_;
  bool FClearModels = false;
  // The transaction outlives the statement kept on it.
  mutable std::unique_ptr<ibx::TIBTransaction> page_transaction_;
  mutable zin::PageReadLoan page_loan_;
};

// The levels of a grave row: Level1 text and levels 2 to 5 as stored.
struct GraveLevels {
  std::string l1, l2, l3, l4, l5;
};
// The five levels of a model with published Level1 .. Level5 properties.
GraveLevels LevelsOf(const zin::TCustomModel& model);

class TCEMplotSearch : public TCEMSearch {
 public:
  using TCEMSearch::TCEMSearch;

  void Filter(std::string_view filter_condition, std::string_view order_by_field_name) override;
  // Item := every CEMPLOT row of the caller's from/where/order text.
  void FilterSQL(std::string_view sql_text);
  // With a join, all rows of "From CEMPLOT <join>Where <filter>" (no where
  // word for a blank filter); without, the first page of the filter.
  void FilterWithJoin(std::string_view filter, std::string_view join,
                      std::string_view order_by_field_name);
  void FirstPage(std::string_view order_by_field_name) override;
  void LastPage(std::string_view order_by_field_name) override;
  void NextPage(const zin::TCustomModel& last_item_on_page, std::string_view order_by_property_name,
                std::string_view order_by_field_name) override;
  using TZINSearch::NextPage;
  // The next page after the given location (levels 2 to 5 packed first).
  void NextPage(std::string_view cemetery_code, std::string_view l1, std::string_view l2,
                std::string_view l3, std::string_view l4, std::string_view l5,
                std::string_view order_by_property_name, std::string_view order_by_field_name);
  void PriorPage(const zin::TCustomModel& first_item_on_page,
                 std::string_view order_by_property_name,
                 std::string_view order_by_field_name) override;
  // The page that starts at the row's grave (RepositionToSavedPage).
  void KeyedPage(const zin::TCustomModel& first_item_on_page,
                 std::string_view order_by_property_name,
                 std::string_view order_by_field_name) override;
  // Whether a grave of the filter lies before the row's: builds the
  // prior-page text into SQLClause and reads at most one row of it. The page
  // in Item stays, and the cached models are not released.
  bool PriorExists(const zin::TCustomModel& first_item_on_page,
                   std::string_view order_by_property_name,
                   std::string_view order_by_field_name) override;
  // The page that starts at the given grave.
  void RepositionToSavedPage(std::string_view cemetery_code, std::string_view l1,
                             std::string_view l2, std::string_view l3, std::string_view l4,
                             std::string_view l5, std::string_view order_by_property_name,
                             std::string_view order_by_field_name);
  void ClearFilter(std::string_view default_filter = {}) override;

  void BuildGravePageWhere(bool prior, const GraveLevels& levels,
                           std::string_view order_by_field_name, std::string& where) const;
  void BuildGraveKeysetWhere(bool prior, const GraveLevels& levels,
                             std::string_view order_by_field_name, bool inclusive,
                             std::string& where) const;

  // Every grave whose levels 2 to 5 are not all blank.
  std::string DefaultSearch() const;
  std::string ExcludeBlankPlotSQL() const;
  // DefaultSearch limited to the primary cemetery when there is one.
  std::string DefaultSearchWithPrimaryCem() const;

 private:
  // The prior-page text before the grave at `levels` into SQLClause; answers
  // the reversed order the prior finder reads in.
  std::string BuildPriorPageWhere(const GraveLevels& levels, std::string_view order_by_field_name);
  void LoadNextPage(const GraveLevels& levels, std::string_view order_by_field_name,
                    bool inclusive);
};

}  // namespace cem
