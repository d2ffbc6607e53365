// The row models and lists of the metadata tables.
//
// Every metadata table is described by one constant `MetaTable` written by
// tools/metagen.py from schema/metadata/tables.def (columns in column order,
// key, checks, defaults, classes). `MetaModel` is a row: a shared `MetaState`
// holding the values in column order, compared exactly (text by its bytes,
// the archive stamp by value). `MetaModels` is a list of rows with the key
// lookups and, when its `SyncCache` is set, the mirroring of its additions
// and deletions into the metadata store's working cache. The generated
// TCustom<X>, TDefault<X> and T<Xs> add only typed accessors.
//
// Models belong to their lists; states live while any model holds them.
// One thread at a time.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commons/ddl/ZinCustomModels.h"
#include "rtl/DateTime.h"

namespace meta {

class MetaModels;

// The value kinds: text, or a date and time (the archive stamp).
enum class MetaKind { kText, kTimestamp };
// What Validate checks of a column.
enum class MetaCheck { kNone, kNotBlank, kList };
// One column value: std::string for text, double (rtl::TDateTime) for stamps.
using MetaValue = std::variant<std::string, double>;

struct MetaColumn {
  std::string_view name;       // database column, e.g. "OPT_SUITE"
  std::string_view property;   // property name, e.g. "OptSuite"
  MetaKind kind;
  std::string_view type_name;  // the domain's type name, e.g. "TSyAppSuiteDomain"
  int key_order;               // 1-based place in the key; 0 outside it
  MetaCheck check;
  std::span<const std::string_view> allowed;  // the values of a kList check
  std::string_view default_text;  // set by Create when not empty
  bool default_now;               // Create sets the current local date and time
};

struct MetaTable {
  std::string_view name;        // "APP_OPTIONS"
  std::string_view list_stem;   // "AppOptions"
  std::string_view model_stem;  // "AppOption"
  int index;                    // place in the store's table order
  std::span<const MetaColumn> columns;
  std::span<const int> key;     // column indexes in key order; empty: no key
  const rtl::ClassInfo& (*model_class)();    // TCustom<X>
  const rtl::ClassInfo& (*default_class)();  // TDefault<X>
  std::unique_ptr<MetaModels> (*new_list)(rtl::TPersistent* owner, const rtl::ClassInfo& item_class);

  int ColumnCount() const { return static_cast<int>(columns.size()); }
};

// One row's values in column order.
class MetaState {
 public:
  explicit MetaState(const MetaTable& table);
  MetaState(const MetaState&) = delete;
  MetaState& operator=(const MetaState&) = delete;

  const MetaTable& Table() const { return *table_; }
  std::vector<MetaValue> values;

 private:
  const MetaTable* table_;
};

class MetaModel : public zin::TCustomModel {
  RTL_DECLARE_CLASS(MetaModel)

  const MetaTable& Table() const { return *table_; }

  const MetaValue& Value(int index) const;
  // Stores `value` and signals the change (NotifyChanged) only when it
  // differs exactly from the stored value.
  void SetValue(int index, MetaValue value);
  // The text of a text column, the stamp of a timestamp column.
  std::string Text(int index) const;
  rtl::TDateTime Stamp(int index) const;
  // The key values in key order.
  std::vector<MetaValue> KeyValues() const;

  // The state, made empty first when the model has none.
  std::shared_ptr<MetaState> GetObjectState() const;
  // Holds `state` (of the same table), then DataInitialized.
  void SetObjectState(std::shared_ptr<MetaState> state);

  // The table's defaults (the current time, fixed texts).
  void Created() override;
  // From a row of the same table: share its state and take its sync key.
  void Assign(const rtl::TPersistent* source) override;
  // From a row of the same table: copy each value through SetValue.
  void Clone(const zin::TCustomModel* source) override;
  // Exactly the same class and every value equal.
  bool Equals(const zin::TCustomModel* source) const override;
  // Clears `results` (required) and adds one line per failed column check,
  // in column order, with this model as the line's object.
  bool Validate(rtl::TStringList* results) override;

 protected:
  explicit MetaModel(const MetaTable& table);

 private:
  const MetaTable* table_;
  mutable std::shared_ptr<MetaState> FObjectState;
};

class MetaModels : public zin::TCustomModels {
  RTL_DECLARE_CLASS(MetaModels)

  const MetaTable& Table() const { return *table_; }

  MetaModel* Add() { return static_cast<MetaModel*>(zin::TCustomModels::Add()); }
  MetaModel* Insert(int index) { return static_cast<MetaModel*>(zin::TCustomModels::Insert(index)); }
  MetaModel* GetItem(int index) const { return static_cast<MetaModel*>(zin::TCustomModels::GetItem(index)); }
  MetaModel* FindItemID(int id) const {
    return static_cast<MetaModel*>(zin::TCustomModels::FindItemID(id));
  }
  // The first row whose key equals `key` exactly; a table without a key
  // gives its first row. nullptr when none.
  MetaModel* FindKey(std::initializer_list<MetaValue> key) const;
  MetaModel* FindKey(std::span<const MetaValue> key) const;
  MetaModel* FindKeyOf(const MetaModel* row) const;
  // Deletes the row FindKey gives; nothing when none.
  void DeleteKey(std::initializer_list<MetaValue> key);
  void DeleteKeyOf(const MetaModel* row);

 protected:
  MetaModels(const MetaTable& table, rtl::TPersistent* owner, const rtl::ClassInfo& item_class);
  // A list with SyncCache set that is not one of the store's two caches of
  // its table mirrors added rows into the working cache (sharing their
  // state) and deleted rows out of it.
  void Notify(rtl::TCollectionItem* item, rtl::TCollectionNotification action) override;
  void Update(rtl::TCollectionItem* item) override;

 private:
  MetaModels* MirrorTarget() const;

  const MetaTable* table_;
};

// Whether two values are exactly equal (text by bytes, stamps by value).
bool SameValue(const MetaValue& a, const MetaValue& b);

}  // namespace meta
