// Fixtures of the search tests.
//
// `ScopedDomainWidths` fills the global domain catalogue with the widths of
// the schema's level, name, certificate and interment domains for a test
// that builds SQL text without a database, and empties it again.
// `SearchDatabaseTest` is the global store, with the rule classes as entry
// classes, on a fresh database (rows go in with RunSql before
// OpenSearchStore); `Selected` gives the first column of every row of a
// query run on a transaction of its own, in query order; `ExpectEachSelects`
// runs each `CriteriaCase`'s where and join texts on a view and compares the
// keys they select.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/rules/RulesTestSupport.h"
#include "cem/search/CEMSearchCriteria.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "support/TestRows.h"

namespace cem {

class ScopedDomainWidths : public ScopedDomainSizes {
 public:
  ScopedDomainWidths()
      : ScopedDomainSizes({{"TQvPlotLevelDomain", 13},
                           {"TQvAllNamesDomain", 60},
                           {"TVx4Alpha16Domain", 16},
                           {"TQvIntermentNumberDomain", 10}}) {}
};

class SearchDatabaseTest : public RulesStoreTest {
 protected:
  using Lines = testsupport::Lines;

  TStorage& OpenSearchStore() { return OpenStore(); }
  Lines Selected(const std::string& sql) { return Committed(sql); }

  template <class Criteria>
  struct CriteriaCase {
    const char* name;
    std::function<void(Criteria&)> set;
    Lines keys;
    // False where a join brings a column of the same name as an unqualified one.
    bool blank_alias = true;
  };

  // Each case with a blank alias (where it allows one) and with `alias`:
  // `select distinct <source>.<key> from <view> <alias><join> where <where>`
  // must give exactly the case's keys, in order. With `list_keys` (the
  // columns a list of the view ties its rows by), a case that needs a join
  // must select the same keys through the list filter made of the alias's
  // texts (`JoinedListFilter`).
  template <class Criteria>
  void ExpectEachSelects(Criteria& criteria, const std::vector<CriteriaCase<Criteria>>& cases,
                         const std::string& alias, const std::string& view, const std::string& key,
                         const std::vector<std::string>& list_keys = {}) {
    for (const std::string& use : {std::string(), alias}) {
      for (const CriteriaCase<Criteria>& c : cases) {
        if (use.empty() && !c.blank_alias) continue;
        SCOPED_TRACE(std::string(c.name) + " alias '" + use + "'");
        criteria.Clear();
        c.set(criteria);
        std::string where;
        std::string join;
        criteria.GetWhereAndJoin(use, where, join);
        const std::string source = use.empty() ? view : use;
        EXPECT_EQ(Selected("select distinct " + source + "." + key + " from " + view + " " + use +
                           join + " where " + where + " order by 1"),
                  c.keys);
        if (use.empty() || list_keys.empty() || join.empty()) continue;
        EXPECT_EQ(Selected("select distinct " + view + "." + key + " from " + view + " where " +
                           JoinedListFilter(view, use, where, join, list_keys) + " order by 1"),
                  c.keys)
            << "as a list filter";
      }
    }
  }
};

}  // namespace cem
