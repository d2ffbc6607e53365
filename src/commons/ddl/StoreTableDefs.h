// The entries of a store's table registry, which tools/storegen.py writes for
// each database: one per cached table and one per read-only view.
#pragma once

#include <memory>
#include <string_view>

#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableModels.h"
#include "rtl/ClassInfo.h"

namespace zin {

// One cached table of the store.
struct StoreTableDef {
  const TableDescriptor* table;
  // The name of the store's item-class property of the table, e.g. "CemoccEntryClass".
  std::string_view entry_class_property;
  // The class the store installs as item class when it is made (TDefault<X>).
  const rtl::ClassInfo& (*default_entry_class)();
  // A new, ownerless list of the table's list class T<X> with that item class.
  std::unique_ptr<TableModels> (*new_list)(const rtl::ClassInfo& item_class);
};

// One read-only view: the store holds only its item class.
struct StoreViewDef {
  std::string_view name;                  // e.g. "QV_LIST_CEMOCC"
  std::string_view entry_class_property;  // e.g. "QvListCemoccEntryClass"
  // The view's default item class; nullptr while the view is not defined.
  const rtl::ClassInfo& (*default_entry_class)();
};

}  // namespace zin
