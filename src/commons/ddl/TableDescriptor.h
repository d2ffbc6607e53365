// The description of one table that drives the table engine.
//
// Every table of the cemetery store has one static `TableDescriptor`, written
// by the schema generator from its definition in schema/tables: the table
// name, its columns in column order (database name, property name, value kind,
// the type name the default model publishes, the default that a new row gets,
// the validator, nullability, whole-day storage, key position), its key
// columns in key order and the generated key column that a list's `Add`
// fills. The engine (TableEntryState, TableModel, TableModels) does
// everything a table's models do from this data alone; the generated classes
// add only typed accessors over it.
//
// A column's `get` and `set` reach the model's virtual accessors
// (`Get<Property>`, `Set<Property>`), so that accessors a descendant overrides
// take part in Create, Clone, Equals and Validate. They are called only on
// models of the descriptor's own table.
//
// Descriptors are constant data, initialised before any code runs, and may be
// read from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace rtl {
class ClassInfo;
class TPersistent;
class TStringList;
}  // namespace rtl

namespace zin {
class TCustomModel;
}  // namespace zin

namespace zin {

class IStoreHooks;
class TableEntryState;
class TableModel;
class TableModels;

// The value kinds of columns. Date and timestamp columns hold rtl::TDateTime.
enum class ColumnKind { kText, kInt16, kInt32, kInt64, kCurrency, kDouble, kDate, kTimestamp };

// One column value; the alternative follows the column's kind: text as
// std::string, the integers as their sized types, currency as rtl::Currency,
// double, date and timestamp as double. Values compare exactly: texts by
// their bytes (letter case counts), numbers and dates by value.
using ColumnValue =
    std::variant<std::string, std::int16_t, std::int32_t, std::int64_t, rtl::Currency, double>;

// The zero value of a kind: empty text, 0, or 0.0 (30 December 1899).
ColumnValue ZeroValue(ColumnKind kind);
// True when `value` holds the alternative of `kind`.
bool HoldsKind(const ColumnValue& value, ColumnKind kind);

// What a new row's Create sets in a column.
enum class ColumnDefault {
  kUnset,   // nothing: the column keeps the zero value of a new entry state
  kEmpty,   // empty text
  kNumber,  // the number written in `default_text`
  kText,    // the text `default_text`
  kBlank,   // the blank date 01/01/0100
  kNull,    // the column's NULL sentinel
  kUser,    // the user name of the data store's connection
  kNow,     // the current local date and time
};

// A column validator: checks `value`, writes its messages into `results`
// (which it clears first) with `model` as their object, and answers whether
// the value is acceptable.
using ColumnValidator = bool (*)(const ColumnValue& value, std::string_view prop_name,
                                 rtl::TStringList* results, zin::TCustomModel* model);
// Read and write a column through the model's virtual accessors.
using ColumnGetter = ColumnValue (*)(const TableModel& model);
using ColumnSetter = void (*)(TableModel& model, const ColumnValue& value);

struct TableColumn {
  std::string_view name;      // database column name, e.g. "LINK_ID"
  std::string_view property;  // property name, e.g. "LinkId"
  ColumnKind kind;
  std::string_view
      type_name;  // published type: a domain type name, "string", "Integer", "TDate" ...
  ColumnDefault default_kind;
  std::string_view default_text;  // the number or text of kNumber and kText
  std::string_view validator_name;
  ColumnValidator validator;
  bool nullable;   // a database NULL is held as the NULL sentinel
  bool whole_day;  // a date column whose entry state keeps whole days only
  int key_order;   // 1-based position in the key; 0 when not a key column
  ColumnGetter get;
  ColumnSetter set;
};

// The finder kinds a table offers beside its key-set and foreign-key finders.
enum class FinderKind {
  kAll,
  kPK,
  kFilter,
  kSQL,
  kFirstPage,
  kPriorPage,
  kNextPage,
  kLastPage,
  kFirstPageSQL,
  kPriorPageSQL,
  kNextPageSQL,
  kLastPageSQL,
};

// One foreign-key finder: By<name>FK over these columns (indexes into the
// table's columns, in argument order).
struct ForeignKeyFinder {
  std::string_view name;  // the properties joined, e.g. "CodeMapcode"
  std::span<const int> columns;
};

// One argument of a named filter: its name and the kind whose SQL literal
// fills the template.
struct FilterArgument {
  std::string_view name;
  ColumnKind kind;
};

// A named filter: one SQL line, a template with the inserts %1, %2 ...
struct NamedFilter {
  std::string_view name;  // e.g. "FilterBy_CodeOccIDNbr"
  std::string_view sql_template;
  std::span<const FilterArgument> arguments;
};

// How a save gives new rows of a table their final keys (the key pass).
enum class KeyPass {
  kNone,     // natural key or a key the caller sets: the key pass changes nothing
  kOwn,      // a negative key becomes the next value of the table's generator
  kCascade,  // the store's cascade gives the key and rewrites the child rows
};

// How the engine reads and writes a table: the statement style of its
// database (each database's tests hold its statement texts).
enum class StatementStyle {
  // Reads and writes are traced (categories 7 and 8); an update of a keyed
  // table writes its row only while the columns it assigns still hold what
  // was read, and raises EUpdateConflict when it touches no row.
  kChecked,
  // Nothing is traced; an update is keyed on the key alone and touching no
  // row is no error (the last writer wins).
  kPlain,
};

struct TableDescriptor {
  std::string_view name;  // database table name, e.g. "QV_OCCUPANT_LINKS"
  std::string_view stem;  // stem of the list, enumerator and mutator classes
  bool cached;            // a cached table (lists mirror into the store); false for a view
  std::span<const TableColumn> columns;
  std::span<const int> key;    // column indexes in key order
  int generated_key;           // index of the column the list's Add fills, or -1
  std::string_view generator;  // the database generator of the key, or empty
  // The descriptor of the table's row model class TCustom<X>.
  const rtl::ClassInfo& (*model_class)();
  // A new, empty entry state of the table's state class.
  std::shared_ptr<TableEntryState> (*new_state)();

  // The finders (read side), carried from the table definition. They have
  // defaults so that a descriptor written by hand without finders stays valid.
  std::span<const FinderKind> finders{};
  std::span<const ForeignKeyFinder> foreign_keys{};
  std::span<const NamedFilter> filters{};
  // A new, empty list of the table's list class T<X> with that owner
  // (borrowed, may be nullptr) and item class; nullptr when not given.
  std::unique_ptr<TableModels> (*new_list)(rtl::TPersistent* owner,
                                           const rtl::ClassInfo& item_class) = nullptr;

  // The key pass (write side). A table with kOwn or kCascade has a generated
  // key column and a generator; a kCascade table lists the child columns its
  // cascade rewrites, as "TABLE.COLUMN", in order.
  KeyPass key_pass = KeyPass::kNone;
  std::span<const std::string_view> cascade_children{};

  // The list finders whose result items share the working rows' states but
  // keep the sync keys they were made with, so that a list with SyncCache set
  // finds no working row for them (the tables that read such lists only
  // count and show their rows). Every other list finder pairs its items.
  std::span<const FinderKind> unpaired_finders{};

  // The table's default model class (the one the store installs), which adds
  // only published properties to TCustom<X>; nullptr when not given.
  const rtl::ClassInfo& (*default_class)() = nullptr;

  // The hooks of the table's lists and rows that no store made (see
  // TableModels::Hooks), for a database whose store is not the installed
  // one; nullptr: the installed hooks.
  IStoreHooks& (*list_hooks)() = nullptr;
  // The table's statement style.
  StatementStyle statement_style = StatementStyle::kChecked;

  int ColumnCount() const { return static_cast<int>(columns.size()); }
  // True when the table offers the finder kind.
  bool HasFinder(FinderKind kind) const {
    for (const FinderKind offered : finders)
      if (offered == kind) return true;
    return false;
  }
  // True when the list finder of that kind leaves its items unpaired.
  bool LeavesUnpaired(FinderKind kind) const {
    for (const FinderKind unpaired : unpaired_finders)
      if (unpaired == kind) return true;
    return false;
  }
  // The index of the column with that database or property name (exact), or -1.
  int IndexOf(std::string_view name_or_property) const;
  // True when `item_class` is TCustom<X> or the default class: their accessors
  // only read and store, so rows read from the database may be put straight
  // into entry states, without Create's defaults or the setters. A descendant
  // may override accessors and so always goes through them.
  bool HasPlainAccessors(const rtl::ClassInfo& item_class) const {
    return &item_class == &model_class() ||
           (default_class != nullptr && &item_class == &default_class());
  }
};

}  // namespace zin
