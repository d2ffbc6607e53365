#include "commons/ddl/ViewEnumerator.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ddl/TableEntryState.h"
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
  if (!View().HasPlainAccessors(collection->ItemClass()) || collection->OnNewItem()) {
    // An item class with accessors of its own sees every column through them,
    // and a handler of new items sees each item before its columns are set.
    while (OnRow()) {
      TableModel* item = reverse_rows ? collection->Insert(0) : collection->Add();
      ReadColumns(*item, NullReading::kDatesOnly);
      item->DataInitialized();
      Next();
    }
    return;
  }
  // The view's own model class: each row's values go into the new item in
  // one block, the texts viewed in the fetched row and copied once, instead
  // of through a setter a column (a page of a list view holds many columns).
  const std::span<const TableColumn> columns = View().columns;
  std::vector<ColumnValue> values(columns.size());
  std::vector<std::string_view> texts(columns.size());
  std::vector<std::string> scratch(columns.size());
  while (OnRow()) {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].kind == ColumnKind::kText) {
        texts[i] = ReadText(i, NullReading::kDatesOnly, scratch[i]);
      } else {
        values[i] = ReadField(i, NullReading::kDatesOnly);
      }
    }
    std::shared_ptr<TableEntryState> state = View().new_state();
    state->AssignValues(values, texts, nullptr);
    TableModel* item = collection->InsertLoaded(std::move(state), reverse_rows ? 0 : -1);
    item->DataInitialized();
    Next();
  }
}

}  // namespace zin
