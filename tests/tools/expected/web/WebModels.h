// Generated from schema/tables by tools/schemagen.py; do not edit.
//
// The web model classes: the row classes the web exporter installs in the
// data store as the entry classes of the exported tables and views. Each
// derives from its table's row model and publishes exactly the columns of
// the web copy's table, with the web copy's names, in its order (the table
// file's webcolumn lines). The classes hold no state of their own; their
// rows belong to the store like any other row. One thread, as the store.
#pragma once

#include "cem/ddl/CemstatModels.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TZivIzuStat : public TCustomCemstat {
  RTL_DECLARE_CLASS(TZivIzuStat)
};

class TStorage;

// Installs the web model classes as the store's entry classes of the
// exported tables and views (a table file may name another class to install
// in place of its web class). The store uses them for the caches it makes at
// its next Open and for every result list from now on.
void SetWebEntryClasses(TStorage& store);

}  // namespace cem
