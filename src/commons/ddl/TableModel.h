// The row model of a table: the behaviour every generated TCustom<X> shares.
//
// A model holds a counted reference to an entry state (TableEntryState) and
// reads and writes the row's columns there. Each table's generated
// TCustom<X> derives from TableModel, answers `Table` with its table's
// descriptor, and declares one virtual getter and setter per column whose
// bodies are `StoredValue` and `StoreValue`; everything else is done here,
// driven by the descriptor, in column order and through those virtual
// accessors:
//
// - a new model makes its own empty state at its first use; once it has its
//   place in its list, `Created` sets the column defaults through the
//   setters (rows read from the database for the table's own classes are
//   given their state instead: TableModels::InsertLoaded);
// - a setter stores and signals a change (NotifyChanged) only when the value
//   differs exactly from the stored one, before whole-day truncation;
// - `Assign` from a model of the same table shares its state and sync key;
//   `Clone` copies its values into this model's own state; `Equals` wants the
//   exact same class and equal columns; `Validate` runs every column's
//   validator and collects all messages.
//
// Models are owned by their list (or by whoever made them outside a list);
// states live while any model holds them. One thread at a time.
//
// The pristine twin of a row a bulk read loads reads the row's own state
// until either is written, so that an unwritten row costs one state, not
// two: the first write to the row's state (through any model holding it), a
// write through the twin, or asking the twin for its state (EntryState)
// first gives the twin a state of its own with the values as loaded. Seen
// from outside, the twin has always had its own state.
#pragma once

#include <memory>
#include <string>

#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableEntryState.h"
#include "commons/ddl/ZinCustomModels.h"

namespace zin {

class IStoreHooks;

class TableModel : public zin::TCustomModel {
 public:
  ~TableModel() override;

  // The table's descriptor: each table's generated class answers with its own.
  virtual const TableDescriptor& Table() const = 0;
  // The store hooks of the row's list (see TableModels::Hooks); for a row
  // outside a table list the table's list hooks, else the installed ones.
  IStoreHooks& Hooks() const;

  // The held state; when there is none (after SetEntryState(nullptr)) a new
  // empty one is made and held first.
  std::shared_ptr<TableEntryState> EntryState() const;
  // Holds `state` (releasing the previous one), then runs DataInitialized.
  // Raises EAssertionFailed when `state` belongs to another table.
  void SetEntryState(std::shared_ptr<TableEntryState> state);

  // Column `index` read and written through the model's virtual accessors.
  ColumnValue GetColumn(int index) const;
  void SetColumn(int index, const ColumnValue& value);

  // True when `model` is a TCustom<X> of this model's table (or a descendant).
  bool IsModelOfTable(const rtl::TObject* model) const;

  // Sets the column defaults, in column order, through the setters.
  void Created() override;
  // From a model of the same table: share its state and take its sync key.
  // Otherwise the inherited assignment.
  void Assign(const rtl::TPersistent* source) override;
  // From a model of the same table: each column, in order, read with the
  // source's getter and written with this model's setter. Sync key and twin
  // link are not copied. Any other source: nothing.
  void Clone(const zin::TCustomModel* source) override;
  // False unless `source` is of exactly this class; then every column, in
  // order, compared exactly. Sync keys, twins and read-only flags do not count.
  bool Equals(const zin::TCustomModel* source) const override;
  // True when `other` is of exactly this class and holds bit for bit this
  // model's values (one state, or states sharing their values, as an
  // unwritten row and its pristine twin do), so that every column reads the
  // same through either. False says nothing: compare the columns.
  bool SameValuesAs(const TableModel& other) const;
  // Tells the row's list, when it tracks changes (TableModels), that this
  // row's values were written or replaced, so that a save looks at it.
  void NoteWritten() const;

  // Clears `results`, then appends each column's validator messages (with
  // their objects) in column order; true when no message was given.
  // `results` may be nullptr; the answer is the same.
  bool Validate(rtl::TStringList* results) override;

  // Step 1 fetches the held state, step 2 its values.
  void PrefetchParts(int step) const override;

 protected:
  TableModel() = default;

  // The bodies of the generated accessors: T is the column kind's alternative.
  template <class T>
  T StoredValue(int index) const {
    return State().Get<T>(index);
  }
  template <class T>
  void StoreValue(int index, T value) {
    StoreColumnValue(index, ColumnValue(std::in_place_type<T>, std::move(value)));
  }

 private:
  // The held state, made first when there is none (a new model makes it at
  // its first use: rows read from the database are given theirs); borrowed,
  // so that the accessors pay no reference counting.
  TableEntryState& State() const {
    if (!FObjectState) FObjectState = Table().new_state();
    return *FObjectState;
  }
  // The setter's rule: compare exactly with the stored value; when it
  // differs, store (the state truncates whole-day dates) and NotifyChanged.
  void StoreColumnValue(int index, ColumnValue value);
  ColumnValue DefaultValue(const TableColumn& column) const;

  // For lists adding rows read from the database: holds `state` without the
  // key note and DataInitialized of SetEntryState.
  friend class TableModels;
  void HoldState(std::shared_ptr<TableEntryState> state) {
    ForgetBorrowedState();
    ForgetWatch();
    FObjectState = std::move(state);
  }
  // Makes this row the watcher of its held state (see TableEntryState).
  void WatchState() const {
    if (FObjectState) FObjectState->watcher_ = this;
  }
  // Unlinks the held state from this row as its watcher before it is let go.
  void ForgetWatch() const {
    if (FObjectState && FObjectState->watcher_ == this) FObjectState->watcher_ = nullptr;
  }
  // For the enumerator: this twin reads the state it holds, its row's, until
  // either is written (see the header comment).
  friend class TableEnumerator;
  void BorrowHeldState();
  // True while this twin reads its row's state.
  bool Borrowing() const { return FObjectState && FObjectState->lazy_twin_ == this; }
  // Unlinks a borrowed state before it is let go.
  void ForgetBorrowedState() const {
    if (Borrowing()) FObjectState->lazy_twin_ = nullptr;
  }
  // Gives this borrowing twin a state of its own with the row's values as
  // they are; returns the row's state, which it no longer holds.
  friend class TableEntryState;
  std::shared_ptr<TableEntryState> TakeOwnState() const;

  mutable std::shared_ptr<TableEntryState> FObjectState;
};

}  // namespace zin
