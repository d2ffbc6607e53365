// Generated from schema/tables/qv_list_test.table and schema/store-order.def by tools/schemagen.py; do not edit.
//
// The cemetery data store's operations on read-only view QV_LIST_TEST: functions of
// namespace cem whose first argument is the store (cem/ddl/CEMDao.h), each
// forwarding to the store's table API or, for a finder, to the table's
// finders class over the store (results in the store's current result scope,
// rows in its caches). Include this header where the table is used; the
// generated CemStoreAccessors<N>.cpp define the functions. One thread uses
// a store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvListTestModels.h"

namespace cem {

// The row class of the view's lists (TStorage::ViewEntryClass).
const rtl::ClassInfo* QvListTestEntryClass(const TStorage& store);
void SetQvListTestEntryClass(TStorage& store, const rtl::ClassInfo* value);

}  // namespace cem
