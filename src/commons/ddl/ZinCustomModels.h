// The model framework: rows, lists of rows, shared row state, readers,
// writers and the abstract data store.
//
// `TCustomModel` is one table row: a collection item owned by its list
// (`TCustomModels`), with a process-unique negative sync key that pairs the
// copies of one row held in different lists, the collection ID of its twin in
// the store's other cache (`DoppelGangerID`), per-property read-only states
// with reasons and a question event. A row's column values live in a
// `TCustomModelState`, held through `std::shared_ptr` so that models that were
// assigned share one state. The bases of the readers, writers and data stores
// are in ZinCustomModelStorage.h, included here.
//
// Models, lists and stores are used from one thread at a time; nothing is
// locked, and the sync-key counter is a plain integer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "commons/ddl/ZinCustomModelStorage.h"
#include "commons/ddl/ZinEventBroker.h"
#include "rtl/Collections.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

namespace zin {

class TCustomModel;
class TCustomModels;

// Answers a question a model asks: `result` starts at 0.
using TAskQuestionEvent =
    std::function<void(rtl::TObject* sender, const std::string& question, int& result)>;
// A change of a list; `item` is nullptr when the event concerns the whole list.
using TCustomModelsEvent = std::function<void(TCustomModels* sender, TCustomModel* item)>;
// Tests of models (plain function, and any callable such as a bound method).
using TCustomModelTest = bool (*)(TCustomModel* model);
using TCustomModelTestObj = std::function<bool(TCustomModel* model)>;

// The values of one row. The base holds none: `Assign` copies nothing,
// `Equals` is true and `Validate` clears `results` and succeeds; the
// per-table states add one field per column and keep these three.
class ICustomModelState {
 public:
  virtual ~ICustomModelState() = default;
  virtual void Assign(const ICustomModelState* source) = 0;
  virtual bool Equals(const ICustomModelState* source) const = 0;
  // `results` may be nullptr.
  virtual bool Validate(rtl::TStringList* results) = 0;
};

class TCustomModelState : public ICustomModelState {
 public:
  TCustomModelState() = default;
  TCustomModelState(const TCustomModelState&) = delete;
  TCustomModelState& operator=(const TCustomModelState&) = delete;

  void Assign(const ICustomModelState* source) override;
  bool Equals(const ICustomModelState* source) const override;
  bool Validate(rtl::TStringList* results) override;
};

// The base of every table row.
class TCustomModel : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TCustomModel)

  // Takes the next sync key first, so that the collection this model joins
  // already sees it; `DoppelGangerID` starts at -1 (no twin).
  TCustomModel();
  ~TCustomModel() override;

  // An empty handler when none was set.
  const TAskQuestionEvent& OnAskQuestion() const;
  void SetOnAskQuestion(TAskQuestionEvent handler);

  int DoppelGangerID() const { return FDoppelGangerID; }
  void SetDoppelGangerID(int id) { FDoppelGangerID = id; }
  int SyncKeyId() const { return FSyncKeyId; }
  void SetSyncKeyId(int sync_key_id) { FSyncKeyId = sync_key_id; }

  // True when the model's own flag or its list's ModelsReadOnly is set.
  bool ModelReadonly() const;
  virtual void SetModelReadonly(bool value);

  // Any model is accepted and nothing is copied in the base (the per-table
  // models share the source's state); any other source raises EConvertError.
  void Assign(const rtl::TPersistent* source) override;

  // Tells the owning list (when it is a TCustomModels) that this model changed.
  virtual void NotifyChanged();
  // Makes this model a copy of `source`; abstract here (EAbstractError).
  virtual void Clone(const TCustomModel* source);
  // Hook run after the model's data has been loaded; empty here.
  virtual void DataInitialized();
  // The answer of OnAskQuestion, or 0 without a handler.
  virtual int DoAskQuestion(const std::string& question);
  // True exactly when `source` is of the same class; false for nullptr.
  virtual bool Equals(const TCustomModel* source) const;
  // Clears `results` (when given) and succeeds.
  virtual bool Validate(rtl::TStringList* results);

  // The model as the interface `I`, or nullptr when its class does not
  // implement it. Models are owned by their lists, never by interface holders.
  template <class I>
  I* QueryInterface() {
    return dynamic_cast<I*>(this);
  }

  // Read-only properties: names compared without regard to case.
  bool IsPropReadOnly(std::string_view prop_name) const;
  // As above; when listed, `read_only_reason` receives the reason, else it is left as it was.
  bool IsPropReadOnly(std::string_view prop_name, std::string& read_only_reason) const;
  // Enabled removes the property's line; disabled adds it with the reason, or
  // replaces the reason of an existing line.
  void SetPropState(std::string_view prop_name, bool enabled, std::string_view disable_reason);
  // Enabled removes the line; disabled adds one with an empty reason only when
  // the property is not listed, so an existing reason stays.
  void SetPropState(std::string_view prop_name, bool enabled);

 private:
  int ReadOnlyPropIndex(std::string_view prop_name) const;
  rtl::TStringList& ReadOnlyProps();

  // Small members first, so that they fill the base's tail padding: a model
  // is made for every cached row. The handler and the read-only list are
  // rare and so held only once set.
  int FDoppelGangerID = -1;
  int FSyncKeyId = 0;
  bool FModelReadOnly = false;
  // What few models have: a question handler and read-only properties, made
  // when first set, so that a row read from the database carries one pointer.
  struct Extras;
  Extras& MadeExtras();
  std::unique_ptr<Extras> FExtras;
};

// The base of every table list; owns its models.
class TCustomModels : public rtl::TOwnedCollection {
  RTL_DECLARE_CLASS(TCustomModels)

  // Item class TCustomModel.
  explicit TCustomModels(rtl::TPersistent* owner);
  // `item_class` must describe TCustomModel or a descendant.
  TCustomModels(rtl::TPersistent* owner, const rtl::ClassInfo& item_class);

  // A new item of the item class (at the end / before `index`), announced
  // with DoNewItem after it has been made.
  TCustomModel* Add();
  TCustomModel* Insert(int index);
  // DoDeleteItem with the item, then frees it.
  void Delete(int index);
  // Without a test: Clear. Otherwise, from the last item to the first, deletes
  // (as Delete(index)) every item for which the test is true.
  void Delete(const TCustomModelTestObj& test);
  // DoDeleteItem(nullptr); with SyncCache, deletes the items one by one from
  // the last, each through Delete(index); then frees whatever is left.
  void Clear();
  // The collection's assignment (which fires neither DoDeleteItem nor
  // DoNewItem), then DoChangeItem(nullptr). Assigning the list to itself does nothing.
  void Assign(const rtl::TPersistent* source) override;

  TCustomModel* FindItemID(int id) const;
  // The item at `index`; raises EListError when out of bounds.
  TCustomModel* GetItem(int index) const;
  TCustomModel* Items(int index) const { return GetItem(index); }

  // The first item, in index order, with that sync key; nullptr when none.
  TCustomModel* FindSyncKeyId(int sync_key_id) const;
  TCustomModel* FindSyncKeyId(const TCustomModel* model) const;
  // Deletes (as Delete(index)) the first such item only.
  void DeleteWithSyncKeyId(int sync_key_id);
  void DeleteWithSyncKeyId(const TCustomModel* model);

  virtual void DoChangeItem(TCustomModel* item);
  virtual void DoDeleteItem(TCustomModel* item);
  virtual void DoNewItem(TCustomModel* item);
  // False when the counts differ; else item i's Equals for each i in order.
  virtual bool Equals(const TCustomModels* source) const;
  // Validates the items in order until one fails; see the source for how the
  // messages are gathered. True only when every item validated.
  virtual bool Validate(rtl::TStringList* results);

  const TCustomModelsEvent& OnChangeItem() const { return FOnChangeItem; }
  void SetOnChangeItem(TCustomModelsEvent handler) { FOnChangeItem = std::move(handler); }
  const TCustomModelsEvent& OnDeleteItem() const { return FOnDeleteItem; }
  void SetOnDeleteItem(TCustomModelsEvent handler) { FOnDeleteItem = std::move(handler); }
  const TCustomModelsEvent& OnNewItem() const { return FOnNewItem; }
  void SetOnNewItem(TCustomModelsEvent handler) { FOnNewItem = std::move(handler); }
  // A list whose every deletion is announced item by item (Clear included).
  bool SyncCache() const { return FSyncCache; }
  void SetSyncCache(bool value) { FSyncCache = value; }
  bool ModelsReadOnly() const { return FModelsReadOnly; }
  void SetModelsReadOnly(bool value) { FModelsReadOnly = value; }

 private:
  TCustomModelsEvent FOnChangeItem;
  TCustomModelsEvent FOnDeleteItem;
  TCustomModelsEvent FOnNewItem;
  bool FSyncCache = false;
  bool FModelsReadOnly = false;
};

// The process-wide source of sync keys: -1, -2, -3, ... each value once.
class TSyncKeyIDGenerator {
 public:
  TSyncKeyIDGenerator() = default;
  TSyncKeyIDGenerator(const TSyncKeyIDGenerator&) = delete;
  TSyncKeyIDGenerator& operator=(const TSyncKeyIDGenerator&) = delete;

  int NextId() { return --FNextId; }

 private:
  int FNextId = 0;
};

// The one generator of the process, made on first use and kept to the end.
TSyncKeyIDGenerator& SyncKeyIDGenerator();

// Carries a model's identity in a variant (lists and grids keep models in
// their rows this way): `v` becomes empty (Null), then the model when one is
// given. The model is held as an object reference, never as a number.
void ModelToVariant(TCustomModel* model, rtl::PropValue& v);
// The model a variant holds; nullptr when it is empty or Null, or holds
// anything but a model (numbers are never read as addresses).
TCustomModel* VariantToModel(const rtl::PropValue& v);

namespace models {

// Raised by the desktop workspace to stop an action whose input failed a
// check: a message only. (The business rules have their own, unrelated
// EValidationException with a control to focus.)
class EValidationException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EValidationException"; }
};

}  // namespace models

}  // namespace zin
