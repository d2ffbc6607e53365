// Generated from schema/tables by tools/lookupgen.py; do not edit.
//
// The lookup lists that the table files' lookup sections describe: which
// table each reads, the text and the key of its rows, its where and order
// texts and the event that tells of a change. One thread, the store's.
#pragma once

#include <string>
#include <vector>

namespace cem {

class TStorage;

enum class TLookupList {
  kTestCodes,
  kTestNames,
};

struct TLookupListFacts {
  const char* Name;
  // The table, its key and item columns, as the table file names them.
  const char* Table;
  const char* ItemColumn;
  const char* KeyColumn;
  // The first-page finder's where text (empty: every row) and order text.
  const char* Where;
  const char* Order;
  // The table event in lower case.
  const char* Event;
};

// One row of a lookup list: the text it shows and its key.
struct TLookupRow {
  std::string Item;
  std::string Key;

  bool operator==(const TLookupRow&) const = default;
};

const TLookupListFacts& LookupListFacts(TLookupList list);
// Every list, in the order of TLookupList.
const std::vector<TLookupList>& AllLookupLists();

// The list's rows in its order, read through the table's first-page finder
// with all rows and the list's where and order texts. Database errors
// propagate.
std::vector<TLookupRow> ReadLookupRows(TStorage& store, TLookupList list);

}  // namespace cem
