#include "cem/rules/CemCascadeUDFValues.h"

#include <functional>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Runs `step` in a procedure group of `store` and commits it. On an error
// the group is cancelled and its transaction rolled back at once, so that
// nothing of the step is committed later by someone else, and the error
// raised again. The store's caches are kept either way: they may hold the
// user's pending edits.
void InProcedureGroup(TStorage& store, const std::function<void()>& step) {
  store.StartProcedures();
  try {
    step();
  } catch (...) {
    store.CancelProcedures(false);
    if (store.Transaction().InTransaction()) store.Transaction().Rollback();
    throw;
  }
  store.ApplyProcedures(false);
}

}  // namespace

TCemCascadeUDFValues::TCemCascadeUDFValues(TStorage& store) : FStorage(&store) {
  FTempIndexNamesList.SetSorted(true);
  FTempIndexNamesList.SetDuplicates(rtl::TDuplicates::dupError);
}

TCemCascadeUDFValues::~TCemCascadeUDFValues() {
  try {
    DropTempIndexes();
  } catch (...) {
    // Ignored on purpose: a destructor must not raise. A temporary index
    // left behind only costs space; CEM_DROP_TEMP_INDEX removes it later.
  }
}

std::string TCemCascadeUDFValues::TempIndexName(const std::string& table_name,
                                                const std::string& field_name) {
  return rtl::Copy("TEMP_" + table_name + "_" + field_name, 1, 30);
}

void TCemCascadeUDFValues::Execute(const std::string& table_name, const std::string& field_name,
                                   const std::string& old_value, const std::string& new_value) {
  const std::string index_name = TempIndexName(table_name, field_name);
  int found = 0;
  if (!FTempIndexNamesList.Find(index_name, found)) {
    FTempIndexNamesList.Add(index_name);
    InProcedureGroup(*FStorage,
                     [&] { FStorage->CemCreateTempIndex(index_name, table_name, field_name); });
  }
  InProcedureGroup(*FStorage, [&] {
    FStorage->CemCascadeUdfValues(table_name, field_name, rtl::QuotedStr(old_value),
                                  rtl::QuotedStr(new_value));
  });
}

void TCemCascadeUDFValues::DropTempIndexes() {
  if (FTempIndexNamesList.Count() == 0) return;
  InProcedureGroup(*FStorage, [&] {
    for (int i = 0; i < FTempIndexNamesList.Count(); ++i) {
      FStorage->CemDropTempIndex(FTempIndexNamesList[i]);
    }
  });
  FTempIndexNamesList.Clear();
}

}  // namespace cem
