// The table registry of the cemetery data store.
//
// The store keeps, for each cached table, two caches, a keep-cache flag, a
// mutator and an item class, and for each read-only view an item class. What
// tables and views there are, and in which orders the store visits them,
// is data: a `StoreSchema` of table definitions (in the store's table order,
// the order in which caches are made, emptied, freed and traced), view
// definitions and the unit-of-work order. The build writes the store's own
// schema from schema/store-order.def and the table definitions under
// schema/tables (tools/storegen.py); a table of a later schema plugs in by its
// definition alone. Tests may give a store a schema of their own.
//
// Definitions are constant data, set up before any code runs; they may be
// read from any thread.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "cem/ddl/CemTableEngine.h"
#include "commons/ddl/StoreTableDefs.h"
#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableModels.h"
#include "rtl/ClassInfo.h"

namespace cem {

using zin::StoreTableDef;
using zin::StoreViewDef;

struct StoreSchema {
  std::span<const StoreTableDef> tables;  // in the store's table order
  std::span<const StoreViewDef> views;
  // Parents before children; every entry is one of `tables`.
  std::span<const TableDescriptor* const> apply_order;
};

// The list factory of a table's list class `List`.
template <class List>
std::unique_ptr<TableModels> NewStoreList(const rtl::ClassInfo& item_class) {
  return std::make_unique<List>(nullptr, item_class);
}

// The cemetery store's schema, as the build generated it.
const StoreSchema& CemStoreSchema();

}  // namespace cem
