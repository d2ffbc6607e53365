// Generated from schema/tables by tools/lookupgen.py; do not edit.
#include "cem/rules/CEMLookupLists.h"

#include <string>

#include "cem/ddl/CemtestLookupModels.h"
#include "cem/ddl/CemtestLookupStore.h"
#include "cem/rules/CEMLookupService.h"
#include "cem/rules/CEMRuleSupport.h"

namespace cem {

namespace {

const TLookupListFacts kFacts[] = {
    {"TestCodes", "CEMTEST_LOOKUP", "NAME", "CODE", "CODE > 0 and NAME <> 'x'", "NAME_UPPER", "cemtest_lookup"},
    {"TestNames", "CEMTEST_LOOKUP", "NAME", "NAME", "", "NAME_UPPER, CODE", "test_names_changed"},
};

}  // namespace

const TLookupListFacts& LookupListFacts(TLookupList list) {
  return kFacts[static_cast<int>(list)];
}

const std::vector<TLookupList>& AllLookupLists() {
  static const std::vector<TLookupList> kAll = {
      TLookupList::kTestCodes,
      TLookupList::kTestNames,
  };
  return kAll;
}

std::vector<TLookupRow> ReadLookupRows(TStorage& store, TLookupList list) {
  const TLookupListFacts& facts = LookupListFacts(list);
  switch (list) {
    case TLookupList::kTestCodes:
      return LookupRowsOf(
          TCemtestLookup_ByCreateFirstPage(store, kAllRows, facts.Where, facts.Order),
          [](const TCustomCemtestLookup& row) { return row.GetName(); },
          [](const TCustomCemtestLookup& row) { return std::to_string(row.GetCode()); });
    case TLookupList::kTestNames:
      return LookupRowsOf(
          TCemtestLookup_ByCreateFirstPage(store, kAllRows, facts.Where, facts.Order),
          [](const TCustomCemtestLookup& row) { return row.GetName(); },
          [](const TCustomCemtestLookup& row) { return row.GetName(); });
  }
  return {};
}

}  // namespace cem
