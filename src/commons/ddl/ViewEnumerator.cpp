#include "commons/ddl/ViewEnumerator.h"

#include <cstdint>
#include <exception>

#include "commons/ddl/ColumnReader.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBField.h"
#include "commons/ibx/IBQuery.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

namespace zin {

namespace {

constexpr int kEnumeratorTraceCategory = 7;

}  // namespace

ViewEnumerator::ViewEnumerator(zin::TZinIbxModelsStorage& storage, const TableDescriptor& view,
                               const std::vector<std::string>& sql_lines)
    : FStorage(&storage), view_(&view), FQuery(storage.GetNewQuery()) {
  FQuery->SetParamCheck(false);
  FQuery->SetUnidirectional(true);
  for (const std::string& line : sql_lines) FQuery->SQL().Add(line);
  Reset();
}

ViewEnumerator::~ViewEnumerator() {
  try {
    FQuery->Close();
  } catch (const std::exception&) {
    // A failed close leaves nothing to undo; the query is freed anyway.
  }
  FQuery.reset();
}

const rtl::TStringList& ViewEnumerator::SQL() const { return FQuery->SQL(); }

bool ViewEnumerator::MoveNext() { return false; }

void ViewEnumerator::Reset() {
  zin::DebugTrace(FQuery->SQL().Text(), kEnumeratorTraceCategory);
  FQuery->Close();
  FQuery->SetDatabase(&FStorage->Database());
  FQuery->SetUnidirectional(true);
  FQuery->Open();
  fields_ = ColumnFields(*FQuery, *view_);
}

void ViewEnumerator::LoadInto(TableModels* collection, bool reverse_rows) {
  ZIN_ASSERT(collection != nullptr, "Assertion failure");
  while (FQuery->Active() && !FQuery->Eof()) {
    TableModel* item = reverse_rows ? collection->Insert(0) : collection->Add();
    LoadRow(*item);
    FQuery->Next();
  }
}

void ViewEnumerator::LoadRow(TableModel& model) {
  for (int i = 0; i < view_->ColumnCount(); ++i)
    model.SetColumn(i, ReadColumn(*fields_[static_cast<size_t>(i)],
                                  view_->columns[static_cast<size_t>(i)], NullReading::kDatesOnly));
  model.DataInitialized();
}

}  // namespace zin
