// Fixtures of the search tests.
//
// `ScopedDomainWidths` fills the global domain catalogue with the widths of
// the schema's level, name, certificate and interment domains for a test
// that builds SQL text without a database, and empties it again.
// `SearchDatabaseTest` is the global store, with the rule classes as entry
// classes, on a fresh database (rows go in with RunSql before
// OpenSearchStore); `Selected` gives the first column of every row of a
// query run on a transaction of its own, in query order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/rules/RulesTestSupport.h"
#include "commons/ddl/ZinDaoDomains.h"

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
  using Lines = std::vector<std::string>;

  TStorage& OpenSearchStore() { return OpenStore(); }
  Lines Selected(const std::string& sql) { return Committed(sql); }
};

}  // namespace cem
