// The writer of a metadata table.
//
// A `MetaMutator` compares the store's pristine and working caches of its
// table and executes, on the store's transaction, the DELETE statements of
// the pristine rows whose twin left the working cache, then the UPDATE of
// each changed twin pair (keyed on the pristine values) and the INSERT of
// each new working row. The statements are literal text (quoted texts,
// timestamp literals), written exactly as the builders below give them; a
// table without a key updates and deletes without a where clause. The
// writer borrows the store and both caches; the store makes it in Open and
// frees it in Close. One thread at a time.
#pragma once

#include <memory>
#include <string>

#include "commons/ddl/ZinCustomModelStorage.h"
#include "commons/metadata/KMDModels.h"

namespace ibx {
class TIBSQL;
}
namespace zin {
class TZinIbxModelsStorage;
}

namespace meta {

class MetaMutator : public zin::TCustomModelMutator {
 public:
  MetaMutator(zin::TZinIbxModelsStorage& storage, const MetaTable& table, MetaModels& pristine,
              MetaModels& working);
  ~MetaMutator() override;

  // Walks the working rows and their twins; the metadata tables have no
  // generated keys, so nothing changes.
  void ResolveKeys() override;
  // Deletes, then updates and inserts, in cache order. A failing statement
  // raises (the store rolls the apply back); the caches are not changed here.
  void ApplyUpdates() override;

  // True when `new_item` is not in the working cache, has no twin, or
  // differs from its twin.
  bool HasChanged(const MetaModel* new_item) const;

  // Empty for no row.
  std::string BuildInsertSQL(const MetaModel* row) const;
  // Empty unless both are given and some column differs.
  std::string BuildUpdateSQL(const MetaModel* old_row, const MetaModel* new_row) const;
  std::string BuildDeleteSQL(const MetaModel* old_row) const;
  // Runs a statement that is not blank; the statement object is left closed
  // and empty, also when it fails.
  void ExecSQL(const std::string& statement);

 private:
  std::string KeyCondition(const MetaModel* old_row) const;

  zin::TZinIbxModelsStorage* FStorage;
  const MetaTable* table_;
  std::unique_ptr<ibx::TIBSQL> FQuery;
  MetaModels* FOld;
  MetaModels* FNew;
};

}  // namespace meta
