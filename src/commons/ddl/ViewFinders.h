// The finders of a read-only view: each reads the database anew into a new
// result list.
//
// `ViewFinders` serves one view of one store. Every finder makes a new list
// of the view's list class (owner the store, item class the one given: the
// store's entry class of the view), puts it into the store's current result
// scope before any row is read (the store owns and frees it; callers never
// do), runs a ViewEnumerator with the finder's statement (ViewSql.h) and
// loads every row into the list: in query order, or reversed for the prior
// and last pages (so that those arrive in the caller's order, since their
// callers pass the order reversed). The enumerator is freed when the finder
// returns, also when it raises; the list stays in the scope with the rows
// loaded so far. Views have no caches, twins or temporary keys. The result
// lists and the page finders' arguments are the tables' (ResultFinders,
// TableFinders.h).
//
// The generated T<View>Finders classes add the typed finders
// (T<View>_ByCreateFirstPage ...) over these. The store is borrowed; the
// object is cheap to make per call. One thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableFinders.h"
#include "commons/ddl/TableSql.h"
#include "commons/ddl/ViewEnumerator.h"
#include "commons/ddl/ViewSql.h"

namespace zin {

class ViewFinders : public ResultFinders {
 public:
  // `item_class` must be the view's TCustom<M> or a descendant
  // (EAssertionFailed from the list otherwise).
  ViewFinders(zin::TZinIbxModelsStorage& storage, const TableDescriptor& view,
              const rtl::ClassInfo& item_class);

  // New result lists (owned by the store's current result scope).
  TableModels* All() const;
  TableModels* SQL(std::string_view sql_text) const;
  TableModels* Page(const PageRequest& request) const override;
  // The first row of the key, or nullptr; the list that holds it (empty when
  // there is none) stays in the result scope.
  TableModel* PK(std::span<const ColumnValue> key) const;

  const TableDescriptor& View() const { return Descriptor(); }

 private:
  TableModels* Load(const std::vector<std::string>& lines, bool reverse_rows,
                    bool page = false) const;
};

// The request of a page finder with its arguments spread out, for the
// generated enumerators' statements.
PageRequest ViewPageRequest(PageKind kind, bool sql_form, int page_size,
                            std::string_view where_or_sql, std::string_view order_clause,
                            std::span<const ColumnValue> edge_key = {});

}  // namespace zin
