/*
 * Implements the model, the list that owns models, and the shared source of sync keys. A model
 * takes a new key when it is constructed, and the list can find or delete items by that key.
 * Notifications run through the list: a changed model reports to the collection that holds it, and
 * the list calls its optional handlers, where a null item stands for the whole list. Read-only
 * state exists at three levels, namely the list, the model and the single property, the last kept
 * as "name=reason" lines.
 */
#include "commons/ddl/ZinCustomModels.h"

#include <typeinfo>

namespace zin {

// ---- TCustomModelState ------------------------------------------------------

void TCustomModelState::Assign(const ICustomModelState*) {}

// The base holds no state to compare, so every argument counts as equal, null included.
bool TCustomModelState::Equals(const ICustomModelState*) const { return true; }

bool TCustomModelState::Validate(rtl::TStringList* results) {
  if (results != nullptr) results->Clear();
  return true;
}

// ---- TCustomModel -----------------------------------------------------------

RTL_IMPLEMENT_CLASS(TCustomModel, rtl::TCollectionItem)

struct TCustomModel::Extras {
  // Kept outside the model, so one that has neither a handler nor read-only properties carries
  // just an empty pointer.
  TAskQuestionEvent on_ask_question;
  std::unique_ptr<rtl::TStringList> read_only_props;  // made on first use
};

TCustomModel::TCustomModel() : FSyncKeyId(SyncKeyIDGenerator().NextId()) {}

TCustomModel::~TCustomModel() = default;

TCustomModel::Extras& TCustomModel::MadeExtras() {
  if (!FExtras) FExtras = std::make_unique<Extras>();
  return *FExtras;
}

const TAskQuestionEvent& TCustomModel::OnAskQuestion() const {
  // A shared empty handler lets the method return a reference without creating the extras for a
  // mere read.
  static const TAskQuestionEvent none;
  return FExtras ? FExtras->on_ask_question : none;
}

void TCustomModel::SetOnAskQuestion(TAskQuestionEvent handler) {
  // Clearing a handler that was never set must not allocate the extras.
  if (!handler && !FExtras) return;
  MadeExtras().on_ask_question = std::move(handler);
}

bool TCustomModel::ModelReadonly() const {
  if (FModelReadOnly) return true;
  // A model outside any list, or in a collection of another kind, gives null here and depends on
  // its own flag alone.
  const auto* list = dynamic_cast<const TCustomModels*>(Collection());
  return list != nullptr && list->ModelsReadOnly();
}

void TCustomModel::SetModelReadonly(bool value) { FModelReadOnly = value; }

void TCustomModel::Assign(const rtl::TPersistent* source) {
  // Another model is accepted with nothing copied, so a descendant can call this method and then
  // copy its own fields. Null and sources of other kinds take the inherited path.
  if (dynamic_cast<const TCustomModel*>(source) != nullptr) return;
  TCollectionItem::Assign(source);
}

void TCustomModel::NotifyChanged() {
  if (auto* list = dynamic_cast<TCustomModels*>(Collection())) list->DoChangeItem(this);
}

void TCustomModel::Clone(const TCustomModel*) {
  rtl::EAbstractError error("Abstract Error");
  error.SetContext(ClassName() + ".Clone");
  throw error;
}

void TCustomModel::DataInitialized() {}

int TCustomModel::DoAskQuestion(const std::string& question) {
  int result = 0;
  if (FExtras && FExtras->on_ask_question) FExtras->on_ask_question(this, question, result);
  return result;
}

bool TCustomModel::Equals(const TCustomModel* source) const {
  // The exact runtime types must match, so a model and one of its descendants are unequal. No
  // field is compared here. The null test comes first because typeid on a dereferenced null
  // pointer throws.
  return source != nullptr && typeid(*source) == typeid(*this);
}

bool TCustomModel::Validate(rtl::TStringList* results) {
  if (results != nullptr) results->Clear();
  return true;
}

int TCustomModel::ReadOnlyPropIndex(std::string_view prop_name) const {
  // Asking about a property never creates the list; a model without one answers -1, meaning
  // writable.
  return FExtras && FExtras->read_only_props ? FExtras->read_only_props->IndexOfName(prop_name)
                                             : -1;
}

rtl::TStringList& TCustomModel::ReadOnlyProps() {
  // A reference to the stored pointer, so the assignment below keeps the new list in the extras.
  std::unique_ptr<rtl::TStringList>& props = MadeExtras().read_only_props;
  if (!props) {
    // Unsorted (insertion order kept) and case-insensitive.
    props = std::make_unique<rtl::TStringList>();
    props->SetCaseSensitive(false);
  }
  return *props;
}

bool TCustomModel::IsPropReadOnly(std::string_view prop_name) const {
  return ReadOnlyPropIndex(prop_name) >= 0;
}

bool TCustomModel::IsPropReadOnly(std::string_view prop_name, std::string& read_only_reason) const {
  const int index = ReadOnlyPropIndex(prop_name);
  if (index < 0) return false;
  // An index of 0 or more proves that the extras and the list exist, so they are used unchecked.
  // For a writable property the caller's reason text is left as it was.
  read_only_reason = FExtras->read_only_props->ValueFromIndex(index);
  return true;
}

void TCustomModel::SetPropState(std::string_view prop_name, bool enabled,
                                std::string_view disable_reason) {
  const int index = ReadOnlyPropIndex(prop_name);
  if (enabled) {
    if (index >= 0) ReadOnlyProps().Delete(index);
  } else if (index >= 0) {
    // The stored spelling of the name and its position survive: with "Name=a" in the list,
    // disabling "NAME" for reason "b" gives "Name=b".
    ReadOnlyProps().SetStrings(
        index, std::string(ReadOnlyProps().Names(index)) + "=" + std::string(disable_reason));
  } else {
    ReadOnlyProps().Add(std::string(prop_name) + "=" + std::string(disable_reason));
  }
}

void TCustomModel::SetPropState(std::string_view prop_name, bool enabled) {
  const int index = ReadOnlyPropIndex(prop_name);
  if (enabled) {
    // Unlike the overload with a reason, this one leaves an already read-only property alone, so
    // its earlier reason is kept.
    if (index >= 0) ReadOnlyProps().Delete(index);
  } else if (index < 0) {
    // The "=" is needed even with an empty reason, since a line without it has no name to be found
    // by.
    ReadOnlyProps().Add(std::string(prop_name) + "=");
  }
}

// ---- TCustomModels ----------------------------------------------------------

const rtl::ClassInfo& TCustomModels::StaticClassInfo() {
  static const rtl::ClassInfo info(
      "TCustomModels", &rtl::TOwnedCollection::StaticClassInfo(), nullptr,
      {rtl::Prop("SyncCache", &TCustomModels::SyncCache, &TCustomModels::SetSyncCache)});
  return info;
}

TCustomModels::TCustomModels(rtl::TPersistent* owner)
    : TCustomModels(owner, TCustomModel::StaticClassInfo()) {}

TCustomModels::TCustomModels(rtl::TPersistent* owner, const rtl::ClassInfo& item_class)
    : TOwnedCollection(owner, item_class) {
  // The static casts to TCustomModel in this class rely on this condition.
  ZIN_ASSERT(item_class.InheritsFrom(TCustomModel::StaticClassInfo()),
             "The item class of a model list must be a model class");
}

TCustomModel* TCustomModels::Add() { return Insert(Count()); }

TCustomModel* TCustomModels::Insert(int index) {
  auto* item = static_cast<TCustomModel*>(TOwnedCollection::Insert(index));
  // Called once the item is in the list, so the handler can already read its index and its
  // neighbours.
  DoNewItem(item);
  return item;
}

void TCustomModels::Delete(int index) {
  // The handler runs before the removal, while the item still exists and can be read.
  DoDeleteItem(GetItem(index));
  TOwnedCollection::Delete(index);
}

void TCustomModels::Delete(const TCustomModelTestObj& test) {
  if (!test) {
    Clear();
    return;
  }
  // Going backwards keeps the untested indexes stable: after item 2 of four is deleted, the old
  // item 3 moves to place 2, which has already been tested.
  for (int i = Count() - 1; i >= 0; --i) {
    // A deletion handler may have removed more than one item.
    if (i >= Count()) continue;
    if (test(GetItem(i))) Delete(i);
  }
}

void TCustomModels::Clear() {
  // Announces the clearing of the whole list while its items are still there. With SyncCache on,
  // each item is then announced too as Delete removes it; for three items that is normally four
  // calls, against one with it off.
  DoDeleteItem(nullptr);
  if (FSyncCache) {
    for (int i = Count() - 1; i >= 0; --i) {
      if (i < Count()) Delete(i);
    }
  }
  TOwnedCollection::Clear();
}

void TCustomModels::Assign(const rtl::TPersistent* source) {
  // Assigning a list to itself changes nothing and sends no notification.
  if (source == this) return;
  TOwnedCollection::Assign(source);
  DoChangeItem(nullptr);
}

TCustomModel* TCustomModels::FindItemID(int id) const {
  return static_cast<TCustomModel*>(TOwnedCollection::FindItemID(id));
}

TCustomModel* TCustomModels::GetItem(int index) const {
  return static_cast<TCustomModel*>(TOwnedCollection::Items(index));
}

TCustomModel* TCustomModels::FindSyncKeyId(int sync_key_id) const {
  for (int i = 0; i < Count(); ++i) {
    TCustomModel* item = GetItem(i);
    if (item->SyncKeyId() == sync_key_id) return item;
  }
  return nullptr;
}

TCustomModel* TCustomModels::FindSyncKeyId(const TCustomModel* model) const {
  // Matches by key and not by pointer, so a model from another list can be used to find its
  // counterpart here.
  return model != nullptr ? FindSyncKeyId(model->SyncKeyId()) : nullptr;
}

void TCustomModels::DeleteWithSyncKeyId(int sync_key_id) {
  // Goes through Delete, so the deletion handler is told; an unknown key does nothing.
  if (TCustomModel* item = FindSyncKeyId(sync_key_id)) Delete(item->Index());
}

void TCustomModels::DeleteWithSyncKeyId(const TCustomModel* model) {
  if (model != nullptr) DeleteWithSyncKeyId(model->SyncKeyId());
}

void TCustomModels::DoChangeItem(TCustomModel* item) {
  if (FOnChangeItem) FOnChangeItem(this, item);
}

void TCustomModels::DoDeleteItem(TCustomModel* item) {
  if (FOnDeleteItem) FOnDeleteItem(this, item);
}

void TCustomModels::DoNewItem(TCustomModel* item) {
  if (FOnNewItem) FOnNewItem(this, item);
}

bool TCustomModels::Equals(const TCustomModels* source) const {
  if (source == nullptr || Count() != source->Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    // Items are compared position by position, so the same models in another order make the lists
    // unequal. Two empty lists are equal.
    if (!GetItem(i)->Equals(source->GetItem(i))) return false;
  }
  return true;
}

bool TCustomModels::Validate(rtl::TStringList* results) {
  if (results != nullptr) results->Clear();
  rtl::TStringList scratch;
  // Validation stops at the first failing item, whose messages are appended
  // once; the items after it are neither validated nor reported.
  for (int i = 0; i < Count(); ++i) {
    // The base Validate clears the list it is given, so handing results to each item directly
    // would lose the messages of the items before it. Messages of valid items are passed on as
    // well.
    const bool valid = GetItem(i)->Validate(&scratch);
    if (results != nullptr) results->AddStrings(scratch);
    if (!valid) return false;
  }
  return true;
}

// ---- Variant helpers -------------------------------------------------------------

void ModelToVariant(TCustomModel* model, rtl::PropValue& v) {
  // Emptied first, so a null model leaves an empty value and not the old content.
  v = rtl::PropValue();
  // The cast selects the object pointer type that VariantToModel looks for. Only the pointer is
  // stored, so the model has to outlive the value's use.
  if (model != nullptr) v = static_cast<rtl::TObject*>(model);
}

TCustomModel* VariantToModel(const rtl::PropValue& v) {
  const auto* object = std::get_if<rtl::TObject*>(&v);
  return object != nullptr ? dynamic_cast<TCustomModel*>(*object) : nullptr;
}

// ---- Sync keys -------------------------------------------------------------------

TSyncKeyIDGenerator& SyncKeyIDGenerator() {
  // Built on the first call, so models constructed during static initialization already find a
  // working generator.
  static TSyncKeyIDGenerator generator;
  return generator;
}

}  // namespace zin
