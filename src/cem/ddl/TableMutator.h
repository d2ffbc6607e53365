// The write side of one cached table: the behaviour every T<X>Mutator shares.
//
// A TableMutator compares the store's two caches of its table, the pristine
// cache (rows as read) and the working cache (rows as the caller left them),
// rows being linked by their `DoppelGangerID` (the collection ID of the twin in
// the other cache), and writes the differences as literal SQL statements, one
// per row, run one at a time on the store's default transaction:
// - `ResolveKeys`, the key pass, gives new rows their final keys as the
//   table's descriptor says (KeyPass): nothing for a natural key; for an own
//   generated key a negative key becomes the generator's next value in the row
//   and its twin; for a parent table every working row is handed to the
//   store's cascade (ICemKeyCascade);
// - `ApplyDeletes` deletes each pristine row that has no working twin;
// - `ApplyUpdates` inserts each working row that has no pristine twin and
//   updates the changed columns of each row that differs from its twin.
// Every statement is traced with category 8 before it runs. A text that the
// database's character set cannot hold is refused before its statement runs
// (rtl::EDatabaseError naming the table and column), never stored changed. A
// database error raises the access layer's error out of the pass; the caches
// keep their rows.
//
// The store makes one mutator per table when it opens (the descriptor is all
// the mutator needs to know of its table) and frees it when it closes. The
// mutator borrows the store and both caches and owns its statement object.
// One thread, inside the store's unit of work.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/TableDescriptor.h"
#include "commons/ddl/ZinCustomModelStorage.h"

namespace ibx {
class TIBSQL;
}  // namespace ibx

namespace zin {
class TZinIbxModelsStorage;
}  // namespace zin

namespace cem {

class TableModel;
class TableModels;

// The store's key cascade of parent tables (KeyPass::kCascade): given a row of
// the table's working cache and its pristine twin (nullptr for a new row), it
// does nothing for a key of 0 or more; for a negative (temporary) key it sets
// the row's key, and the twin's, to the generator's next value and rewrites
// that temporary key in the child columns of both caches.
class ICemKeyCascade {
 public:
  virtual ~ICemKeyCascade() = default;
  virtual void CascadeKey(const TableDescriptor& table, TableModel* old_item,
                          TableModel* new_item) = 0;
};

class TableMutator : public zin::TCustomModelMutator {
 public:
  // Keeps the store, the table and both caches (all borrowed) and creates the
  // statement object on the store's connection and default transaction. The
  // cascade of a kCascade table is `cascade` or, when that is nullptr, the
  // store itself if it implements ICemKeyCascade.
  TableMutator(zin::TZinIbxModelsStorage* storage, const TableDescriptor& table,
               TableModels* old_models, TableModels* new_models, ICemKeyCascade* cascade = nullptr);
  ~TableMutator() override;
  TableMutator(const TableMutator&) = delete;
  TableMutator& operator=(const TableMutator&) = delete;

  const TableDescriptor& Table() const { return *table_; }

  // The key pass. Raises the access layer's error when the generator fails,
  // EAssertionFailed when a kCascade table has no cascade.
  void ResolveKeys() override;
  // Inserts and updates, working rows first to last.
  void ApplyUpdates() override;
  // Deletes, pristine rows first to last.
  virtual void ApplyDeletes();

  // True when `new_item` is not a row of the working cache, or has no
  // pristine twin (a new row, which a save inserts); otherwise whether it
  // differs from its twin by the model's Equals.
  bool HasChanged(const TableModel* new_item) const;
  // The same answer from a table's two caches, for callers that hold the
  // caches but not the mutator (the finders' HasChanged). A null cache holds
  // no row.
  static bool RowHasChanged(const TableModels* working, const TableModels* pristine,
                            const TableModel* new_item);

  // The statements as they are traced: the insert of a working row, the
  // update of a working row against its twin (empty when no column differs)
  // and the delete of a pristine row.
  std::string BuildInsertSQL(const TableModel& new_item) const;
  std::string BuildUpdateSQL(const TableModel& old_item, const TableModel& new_item) const;
  std::string BuildDeleteSQL(const TableModel& old_item) const;

 private:
  // A statement's literal text and where its text values sit in it, so that
  // one too long for the database can bind them as parameters instead.
  struct Statement {
    struct TextValue {
      std::size_t offset;  // of the literal in `text`
      std::size_t length;  // of the literal
      std::string value;
      int column;  // the column's index
    };
    std::string text;
    std::vector<TextValue> texts;
  };

  Statement InsertStatement(const TableModel& new_item) const;
  Statement UpdateStatement(const TableModel& old_item, const TableModel& new_item) const;
  Statement DeleteStatement(const TableModel& old_item) const;
  // Raises rtl::EDatabaseError naming the column when a text value holds a
  // character that the connection's character set cannot hold.
  void CheckTexts(const Statement& statement) const;
  // Appends the literal of column `index` of `value` (the word null for a
  // nullable column's sentinel).
  void AppendLiteral(Statement& statement, int index, const ColumnValue& value) const;
  // " where " and the key condition of `old_item`; empty for a table without key.
  void AppendWhere(Statement& statement, const TableModel& old_item) const;
  // Runs one statement (nothing for a blank one).
  void ExecSQL(const Statement& statement);

  zin::TZinIbxModelsStorage* FStorage;
  std::unique_ptr<ibx::TIBSQL> FQuery;
  TableModels* FOldModels;
  TableModels* FNewModels;
  const TableDescriptor* table_;
  ICemKeyCascade* cascade_;
};

}  // namespace cem
