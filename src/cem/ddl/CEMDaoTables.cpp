#include "cem/ddl/CEMDaoTables.h"

#include <array>

#include "cem/ddl/CemStoreTables.h"

namespace cem {

// kCemStoreTables, kCemStoreViews and kCemStoreApplyOrder, generated.
#include "cem/ddl/CemStoreTables.inc"

const StoreSchema& CemStoreSchema() {
  static const StoreSchema schema{kCemStoreTables, kCemStoreViews, kCemStoreApplyOrder};
  return schema;
}

}  // namespace cem
