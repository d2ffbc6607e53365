// Fixtures of the search tests.
//
// `ScopedDomainWidths` fills the global domain catalogue with the widths of
// the schema's level, name, certificate and interment domains for a test
// that builds SQL text without a database, and empties it again.
// `SearchDatabaseTest` is a store on a fresh database with the catalogue read
// from it; `Selected` runs a query on a transaction of its own and gives the
// first column of every row, in query order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/StoreDatabaseTest.h"
#include "commons/ddl/ZinDaoDomains.h"

namespace cem {

class ScopedDomainWidths {
 public:
  ScopedDomainWidths() {
    auto& catalogue = zin::GlobalZinDaoDomains();
    catalogue.Clear();
    constexpr int kVarchar = 37;
    catalogue.Add(std::make_unique<zin::TZinDaoDomain>("TQvPlotLevelDomain", kVarchar, 13));
    catalogue.Add(std::make_unique<zin::TZinDaoDomain>("TQvAllNamesDomain", kVarchar, 60));
    catalogue.Add(std::make_unique<zin::TZinDaoDomain>("TVx4Alpha16Domain", kVarchar, 16));
    catalogue.Add(std::make_unique<zin::TZinDaoDomain>("TQvIntermentNumberDomain", kVarchar, 10));
  }
  ~ScopedDomainWidths() { zin::GlobalZinDaoDomains().Clear(); }
  ScopedDomainWidths(const ScopedDomainWidths&) = delete;
  ScopedDomainWidths& operator=(const ScopedDomainWidths&) = delete;
};

class SearchDatabaseTest : public StoreDatabaseTest {
 protected:
  void TearDown() override {
    zin::GlobalZinDaoDomains().Clear();
    StoreDatabaseTest::TearDown();
  }

  // Opens the store and reads the domain catalogue of its database.
  TStorage& OpenSearchStore() {
    TStorage& store = OpenStore();
    zin::LoadDomainCatalogue(store.Database());
    return store;
  }

  Lines Selected(const std::string& sql) { return Committed(sql); }
};

}  // namespace cem
