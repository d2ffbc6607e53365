// Generated from schema/tables by tools/schemagen.py; do not edit.
// The passes of the web export, from the tables' webinsert, webdelete and
// webtruncate lines, in their numbers' order.
#include "cem/web/WebExportPasses.h"

#include "cem/web/WebModels.h"
#include "rtl/ClassInfo.h"

namespace cem {

namespace {

template <class T>
const rtl::ClassInfo& ClassOf() {
  return T::StaticClassInfo();
}

}  // namespace

const std::vector<InsertPass>& InsertPasses() {
  using S = RowSource;
  static const std::vector<InsertPass> passes = {
      {"CEMSTAT", "CemStat", &ClassOf<TZivIzuStat>, {S::kFilter, "STATUSCODE > 0"}, {S::kNamedFilter, "CemstatFilterByLastEditDate"}},
  };
  return passes;
}

const std::vector<DeletePass>& DeletePasses() {
  static const std::vector<DeletePass> passes = {
      {"CemStat_Del", "CEMSTAT", "delete from cemstat where ", "cemstat_del", {{"STATUSCODE", "Statuscode", "StatusCode"}}},
  };
  return passes;
}

const std::vector<std::string_view>& TruncateLines() {
  static const std::vector<std::string_view> lines = {
      "truncate table cemstat_owners;",
      "truncate table cemstat;",
  };
  return lines;
}

}  // namespace cem
