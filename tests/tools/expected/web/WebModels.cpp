// Generated from schema/tables by tools/schemagen.py; do not edit.
#include "cem/web/WebModels.h"

#include "cem/ddl/CEMDao.h"

namespace cem {

const rtl::ClassInfo& TZivIzuStat::StaticClassInfo() {
  static const rtl::ClassInfo info("TZivIzuStat", &TCustomCemstat::StaticClassInfo(),
                                   rtl::FactoryOf<TZivIzuStat>(), CemstatWebProperties());
  return info;
}

void SetWebEntryClasses(TStorage& store) {
  if (const TableDescriptor* table = store.FindTable("CEMSTAT")) {
    store.SetEntryClass(*table, TZivIzuStat::StaticClassInfo());
  }
}

}  // namespace cem
