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
//   store's cascade (IKeyCascade);
// - `ApplyDeletes` deletes each pristine row that has no working twin;
// - `ApplyUpdates` inserts each working row that has no pristine twin and
//   updates the changed columns of each row that differs from its twin.
// An update of a keyed table writes its row only while the columns it
// assigns still hold the twin's values (a NULL as the row was read: the NULL
// sentinel, or the zero value of a column without one; the twin's values
// bound as parameters so that dates and amounts compare as the database holds
// them); when it touches no row, another user changed one of those columns or
// deleted the row since it was read, and the pass raises EUpdateConflict.
// Concurrent edits of other columns of the row are kept, not refused: nothing
// of them is overwritten. A delete that finds its row already gone is no
// error: what the user asked for holds.
// Every statement is traced with category 8 before it runs.
// That is the checked statement style; a table of the plain style
// (StatementStyle::kPlain) traces nothing, and its updates compare the key
// alone and raise nothing when they touch no row. A text that the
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

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/ZinCustomModelStorage.h"

namespace ibx {
class TIBSQL;
}  // namespace ibx

namespace zin {
class TZinIbxModelsStorage;
}  // namespace zin

namespace zin {

class TableModel;
class TableModels;

// The store's key cascade of parent tables (KeyPass::kCascade): given a row of
// the table's working cache and its pristine twin (nullptr for a new row), it
// does nothing for a key of 0 or more; for a negative (temporary) key it sets
// the row's key, and the twin's, to the generator's next value and rewrites
// that temporary key in the child columns of both caches.
class IKeyCascade {
 public:
  virtual ~IKeyCascade() = default;
  virtual void CascadeKey(const TableDescriptor& table, TableModel* old_item,
                          TableModel* new_item) = 0;
};

class TableMutator : public zin::TCustomModelMutator {
 public:
  // Keeps the store, the table and both caches (all borrowed) and creates the
  // statement object on the store's connection and default transaction. The
  // cascade of a kCascade table is `cascade` or, when that is nullptr, the
  // store itself if it implements IKeyCascade.
  TableMutator(zin::TZinIbxModelsStorage* storage, const TableDescriptor& table,
               TableModels* old_models, TableModels* new_models, IKeyCascade* cascade = nullptr);
  ~TableMutator() override;
  TableMutator(const TableMutator&) = delete;
  TableMutator& operator=(const TableMutator&) = delete;

  const TableDescriptor& Table() const { return *table_; }

  // The key pass. Raises the access layer's error when the generator fails,
  // EAssertionFailed when a kCascade table has no cascade.
  void ResolveKeys() override;
  // Inserts and updates, working rows first to last. Raises EUpdateConflict
  // when a row to update was changed or deleted by someone else since it was
  // read (the rows written before it stay in the transaction for the caller
  // to roll back).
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
  // update of a working row against its twin (empty when no column differs;
  // its where part compares the key and the twin's values of the assigned
  // columns, which run as parameters) and the delete of a pristine row.
  std::string BuildInsertSQL(const TableModel& new_item) const;
  std::string BuildUpdateSQL(const TableModel& old_item, const TableModel& new_item) const;
  std::string BuildDeleteSQL(const TableModel& old_item) const;

 private:
  // A statement's literal text and where its values sit in it: text values,
  // so that one too long for the database can bind them as parameters
  // instead, and the twin's values an update compares, which always run as
  // parameters.
  struct Statement {
    struct Value {
      std::size_t offset;  // of the literal in `text`
      std::size_t length;  // of the literal
      ColumnValue value;
      int column;         // the column's index
      bool always_bound;  // a twin's value of the where part
    };
    std::string text;
    std::vector<Value> values;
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
  // The key condition of `old_item` as the where part writes it, without " where ".
  std::string KeyCondition(const TableModel& old_item) const;
  // Runs one statement (nothing for a blank one) and answers how many rows it
  // touched.
  std::int64_t ExecSQL(const Statement& statement);
  // Runs the update or delete of `old_item`'s row; a row another transaction
  // changed meanwhile raises EUpdateConflict instead of the server's error.
  std::int64_t ExecChange(const Statement& statement, const TableModel& old_item);
  // Whether the two caches track their changes for each other, so that a
  // pass looks only at the rows they noted (TableModels::TrackChanges).
  bool Tracked() const;
  // Whether the table's statements are of the checked style (traced, updates
  // with the conflict check); see StatementStyle.
  bool Checked() const { return table_->statement_style == StatementStyle::kChecked; }
  // Raises EUpdateConflict for the update of `old_item`'s row that touched no
  // row, telling a deleted row from a changed one.
  [[noreturn]] void RaiseUpdateConflict(const TableModel& old_item);

  zin::TZinIbxModelsStorage* FStorage;
  std::unique_ptr<ibx::TIBSQL> FQuery;
  TableModels* FOldModels;
  TableModels* FNewModels;
  const TableDescriptor* table_;
  IKeyCascade* cascade_;
};

}  // namespace zin
