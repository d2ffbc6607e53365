// The reader of a metadata table.
//
// A `MetaEnumerator` runs one SELECT on the metadata store's connection, in
// its default transaction, and puts each row that is not cached yet into the
// store's working cache (with an untouched twin in the pristine cache); a row
// already cached is handed back as it is, so the cache wins over the
// database until the caches are cleared. The statement texts are exact: the
// finders' SQL is traced and tested as written here. The enumerator belongs
// to whoever made it; the rows belong to the store. One thread at a time.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "commons/ddl/ZinCustomModelStorage.h"
#include "commons/metadata/KMDModels.h"
#include "rtl/StringList.h"

namespace ibx {
class TIBQuery;
}

namespace meta {

class TStorage;

class MetaEnumerator : public zin::TCustomModelEnumerator {
 public:
  // Makes the query with these lines and opens it (Reset). A failing SELECT
  // raises here, and no enumerator is made.
  MetaEnumerator(TStorage& storage, const MetaTable& table, const rtl::TStringList& sql);
  ~MetaEnumerator() override;

  // False at the end; otherwise caches the row when it is new, makes the
  // cached working row Current and advances.
  bool MoveNext() override;
  // Closes the query and runs it again.
  void Reset() override;
  MetaModel* GetCurrent() const override { return FCurrent; }
  const MetaTable& Table() const { return *table_; }

  // The statement lines of the four readers.
  static rtl::TStringList SelectAllLines(const MetaTable& table);
  // The key's literals fill one condition line per key column; a table
  // without a key selects every row.
  static rtl::TStringList SelectKeyLines(const MetaTable& table, std::initializer_list<MetaValue> key);
  static rtl::TStringList SelectFilterLines(const MetaTable& table, const std::string& filter_text);
  static rtl::TStringList SelectSQLLines(const MetaTable& table, const std::string& sql_text);

 private:
  TStorage* FStorage;
  const MetaTable* table_;
  std::unique_ptr<ibx::TIBQuery> FQuery;
  MetaModel* FCurrent = nullptr;
};

// The SQL literal of a value: quoted text, or the timestamp literal.
std::string MetaLiteral(const MetaValue& value);

}  // namespace meta
