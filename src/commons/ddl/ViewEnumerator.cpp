#include "commons/ddl/ViewEnumerator.h"

#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "rtl/Exceptions.h"

namespace zin {

ViewEnumerator::ViewEnumerator(zin::TZinIbxModelsStorage& storage, const TableDescriptor& view,
                               const std::vector<std::string>& sql_lines, bool page)
    : SelectEnumerator(storage, view, sql_lines, page) {}

bool ViewEnumerator::MoveNext() { return false; }

void ViewEnumerator::LoadInto(TableModels* collection, bool reverse_rows) {
  ZIN_ASSERT(collection != nullptr, "Assertion failure");
  while (OnRow()) {
    TableModel* item = reverse_rows ? collection->Insert(0) : collection->Add();
    ReadColumns(*item, NullReading::kDatesOnly);
    item->DataInitialized();
    Next();
  }
}

}  // namespace zin
