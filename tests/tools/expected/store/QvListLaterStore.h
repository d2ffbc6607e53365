// Generated from schema/store-order.def by tools/schemagen.py; do not edit.
//
// The cemetery data store's operations on read-only view QV_LIST_LATER: functions of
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

namespace cem {

// The row class of the view's lists (TStorage::ViewEntryClass).
const rtl::ClassInfo* QvListLaterClass(const TStorage& store);
void SetQvListLaterClass(TStorage& store, const rtl::ClassInfo* value);

}  // namespace cem
