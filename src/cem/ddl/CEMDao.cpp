/*
 * Holds a database store that keeps two caches of rows per table, a pristine and a working list,
 * with a mutator over the pair. The constructor turns the schema into slots, Open fills each slot
 * with lists and a mutator, and Close or the destructor frees them again, so cache lookups give
 * null outside that span. Saving and cancelling are passed on to the unit of work made with the
 * store. Rows can carry negative temporary keys, which CascadeKey replaces by generator values in
 * the row and in its cached children. One global store lives as long as the program.
 */
#include "cem/ddl/CEMDao.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "cem/ddl/CEMUnitOfWork.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Collections.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

// Starts out empty, which Open takes to mean the standard TableMutator.
MutatorFactory& InstalledMutatorFactory() {
  static MutatorFactory factory;
  return factory;
}

// The live stores that installed themselves as the models' hooks, oldest first.
std::vector<TStorage*>& HookedStores() {
  // Created at the first call, so a store built during static initialisation, as the global one
  // below is, does not depend on initialisation order. A first use inside a store's constructor
  // also completes before that constructor does, so the list outlives a static store registered in
  // it.
  static std::vector<TStorage*> stores;
  return stores;
}

bool IsIntegerKind(ColumnKind kind) {
  return kind == ColumnKind::kInt16 || kind == ColumnKind::kInt32 || kind == ColumnKind::kInt64;
}

// Widens whichever integer alternative the value holds, so that keys from columns of different
// widths can be compared. A value holding any other alternative ends in the assertion.
std::int64_t IntegerOf(const ColumnValue& value) {
  if (const auto* v = std::get_if<std::int32_t>(&value)) return *v;
  if (const auto* v = std::get_if<std::int64_t>(&value)) return *v;
  if (const auto* v = std::get_if<std::int16_t>(&value)) return *v;
  rtl::AssertionFailed("Key column is not an integer column", __FILE__, __LINE__);
}

// The alternative is named explicitly so that the variant holds the column's own width: key 120
// becomes an int16_t for a kInt16 column and an int64_t for a kInt64 one. Every other kind gets an
// int32_t.
ColumnValue IntegerValue(ColumnKind kind, std::int64_t value) {
  switch (kind) {
    case ColumnKind::kInt16:
      return ColumnValue(std::in_place_type<std::int16_t>, static_cast<std::int16_t>(value));
    case ColumnKind::kInt64:
      return ColumnValue(std::in_place_type<std::int64_t>, value);
    default:
      return ColumnValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(value));
  }
}

}  // namespace

// Hands back the factory it replaces, so a caller can put that one back later. Stores that are
// already open keep their mutators, because only Open reads the factory.
MutatorFactory SetMutatorFactory(MutatorFactory factory) {
  return std::exchange(InstalledMutatorFactory(), std::move(factory));
}

RTL_IMPLEMENT_CLASS(TStorage, zin::TZinIbxModelsStorage)

TStorage::TStorage() : TStorage(CemStoreSchema()) {}

// The schema is kept by address and the slots point at its table definitions, so it must outlive
// the store.
TStorage::TStorage(const StoreSchema& schema, bool install_hooks)
    : schema_(&schema), installed_(install_hooks), unit_of_work_(NewStoreUnitOfWork(*this)) {
  slots_.reserve(schema.tables.size());
  for (const StoreTableDef& def : schema.tables) {
    ZIN_ASSERT(def.table != nullptr && def.new_list != nullptr,
               "Incomplete store table definition");
    // The entry class starts as the table's default and the cache is not kept by ClearModels. The
    // lists and the mutator stay null until Open.
    slots_.push_back(Slot{&def, &def.default_entry_class(), false, nullptr, nullptr, nullptr});
  }
  for (const StoreViewDef& def : schema.views) {
    // A view may come without a default class, and its entry class is then null.
    views_.push_back(
        ViewSlot{&def, def.default_entry_class != nullptr ? &def.default_entry_class() : nullptr});
  }
  for (const TableDescriptor* table : schema.apply_order) {
    // FindSlot searches the slots, so this check can only run after the loop that fills them.
    ZIN_ASSERT(FindSlot(*table) != nullptr, "Unit-of-work order names a table the store lacks");
    apply_order_.push_back(table);
  }
  // Registration comes last: a constructor that throws does not run its destructor, so a store
  // that failed a check above must not yet be in the list. The newest store takes over the hooks.
  if (installed_) {
    HookedStores().push_back(this);
    SetStoreHooks(this);
  }
}

TStorage::~TStorage() {
  try {
    Close();
  } catch (const std::exception&) {
    // A destructor must not throw; the base frees the connection below.
  }
  // Repeats what Close does, because Close may have thrown before it got there. On slots that are
  // already empty it does nothing.
  FreeCaches();
  if (installed_) {
    std::vector<TStorage*>& stores = HookedStores();
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
    // The hooks go to the newest store still alive. With A and then B registered, freeing B gives
    // them back to A, while freeing A first leaves them with B; after the last one they are null.
    SetStoreHooks(stores.empty() ? nullptr : stores.back());
  }
}

// --- Open and close -------------------------------------------------------

void TStorage::Open() {
  if (!GetActive()) {
    // A connection lost without Close leaves results and caches behind; they
    // go as Close would free them. When connected, the storage Open closes.
    ClearResults();
    FreeCaches();
  }
  // The connection comes before the caches: when this throws, the loop below is not reached and no
  // lists or mutators are made.
  zin::TZinIbxModelsStorage::Open();
  // One copy serves the whole loop, so all tables of this opening get their mutators from the same
  // factory.
  const MutatorFactory factory = InstalledMutatorFactory();
  for (Slot& slot : slots_) {
    // The entry class is read here, so a class set later reaches the lists with the next Open.
    slot.pristine = slot.def->new_list(*slot.entry_class);
    slot.working = slot.def->new_list(*slot.entry_class);
    slot.pristine->SetHooks(this);
    slot.working->SetHooks(this);
    // A save then writes what changed without looking at every cached row.
    slot.pristine->TrackChanges(slot.working.get());
    slot.working->TrackChanges(slot.pristine.get());
    if (factory) {
      slot.mutator = factory(*this, *slot.def->table, *slot.pristine, *slot.working);
    } else {
      // The mutator receives plain pointers to both lists while the slot keeps ownership, which is
      // why FreeCaches lets the mutator go first.
      slot.mutator = std::make_unique<TableMutator>(this, *slot.def->table, slot.pristine.get(),
                                                    slot.working.get(), this);
    }
  }
}

// Runs against the order of Open: results and caches go first, the connection last.
void TStorage::Close() {
  ClearResults();
  FreeCaches();
  zin::TZinIbxModelsStorage::Close();
}

// Frees the mutator before the lists it points to, and the working list before the pristine one.
// Empty slots pass through unharmed, so it may be called repeatedly or before any Open.
void TStorage::FreeCaches() {
  for (Slot& slot : slots_) {
    // Each reference is cleared before its object goes, so that nothing the
    // freeing triggers reaches a half-freed cache through the store.
    std::unique_ptr<zin::TCustomModelMutator> mutator = std::move(slot.mutator);
    mutator.reset();
    std::unique_ptr<TableModels> working = std::move(slot.working);
    working.reset();
    std::unique_ptr<TableModels> pristine = std::move(slot.pristine);
    pristine.reset();
  }
}

// Empties the lists but keeps them and their mutators, so the store stays usable without a new
// Open. Results are cleared in every case, while tables marked with keep_cache retain their rows.
void TStorage::ClearModels() {
  ClearResults();
  for (Slot& slot : slots_) {
    if (slot.keep_cache) continue;
    // Both lists are null while the store is not open.
    if (slot.pristine) slot.pristine->Clear();
    if (slot.working) slot.working->Clear();
  }
}

void TStorage::PopModels() {
  try {
    zin::TZinIbxModelsStorage::PopModels();
  } catch (const rtl::EAssertionFailed&) {
    // The base refuses an empty stack before it changes anything; report it
    // from the store, whose callers push and pop.
    rtl::AssertionFailed("Attempt to pop empty model heaps stack", __FILE__, __LINE__);
  }
}

// Writes up to two traces, first the cached rows and then the results, and skips one that would be
// empty. The third pristine row of a table with stem Abc and ID 7 begins "FOldAbc[  2]: ID=
// 7", followed by its class name.
void TStorage::TraceCache() {
  std::string text;
  for (const Slot& slot : slots_) {
    const std::string_view stem = slot.def->table->stem;
    const auto append_rows = [&](const TableModels* cache, std::string_view which) {
      if (cache == nullptr) return;
      for (int i = 0; i < cache->Count(); ++i) {
        const zin::TCustomModel* row = cache->GetItem(i);
        text += "\r\n";
        text += fmt::format("F{}{}[{:3d}]: ID={:9d} {}", which, stem, i, row->DoppelGangerID(),
                            row->ClassName());
      }
    };
    append_rows(slot.pristine.get(), "Old");
    append_rows(slot.working.get(), "New");
  }
  if (!text.empty()) zin::DebugTrace(text, 0);
  text.clear();
  for (int i = 0; i < ResultCount(); ++i) {
    const rtl::TObject* result = Results(i);
    const auto* collection = dynamic_cast<const rtl::TCollection*>(result);
    text += "\r\n";
    // A result that is not a collection is still listed, with a count of 0.
    text += fmt::format("FTrxCollection[{:3d}]: {} ({})", i, result->ClassName(),
                        collection != nullptr ? collection->Count() : 0);
  }
  if (!text.empty()) zin::DebugTrace(text, 0);
}

// --- Unit of work ----------------------------------------------------------

void TStorage::ApplyUpdates() { unit_of_work_->ApplyUpdates(); }
void TStorage::CancelUpdates() { unit_of_work_->CancelUpdates(); }
bool TStorage::ApplyUpdatesUseTransaction() const {
  return unit_of_work_->ApplyUpdatesUseTransaction();
}
void TStorage::StartUpdates() { unit_of_work_->StartUpdates(); }
void TStorage::StartProcedures() { unit_of_work_->StartProcedures(); }
void TStorage::ApplyProcedures(bool garbage_collect_models) {
  unit_of_work_->ApplyProcedures(garbage_collect_models);
}
void TStorage::CancelProcedures(bool garbage_collect_models) {
  unit_of_work_->CancelProcedures(garbage_collect_models);
}
void TStorage::ApplyContactTools() { unit_of_work_->ApplyContactTools(); }
void TStorage::ApplyOccupantTools() { unit_of_work_->ApplyOccupantTools(); }
void TStorage::ApplyGraveTools() { unit_of_work_->ApplyGraveTools(); }
void TStorage::ApplyCemSetupTools() { unit_of_work_->ApplyCemSetupTools(); }
void TStorage::ApplyCemUDFTools() { unit_of_work_->ApplyCemUDFTools(); }
void TStorage::ApplyImageTools() { unit_of_work_->ApplyImageTools(); }
void TStorage::ApplyNoteCategories() { unit_of_work_->ApplyNoteCategories(); }
void TStorage::ApplySavedFilters() { unit_of_work_->ApplySavedFilters(); }
void TStorage::CancelContactTools() { unit_of_work_->CancelContactTools(); }
void TStorage::CancelOccupantTools() { unit_of_work_->CancelOccupantTools(); }
void TStorage::CancelGraveTools() { unit_of_work_->CancelGraveTools(); }
void TStorage::CancelCemSetupTools() { unit_of_work_->CancelCemSetupTools(); }
void TStorage::CancelCemUDFTools() { unit_of_work_->CancelCemUDFTools(); }
void TStorage::CancelNoteCategories() { unit_of_work_->CancelNoteCategories(); }
void TStorage::CancelCemOcTable(const std::string& occ_cem_code, int occ_id_nbr, int occ_level) {
  unit_of_work_->CancelCemOcTable(occ_cem_code, occ_id_nbr, occ_level);
}
void TStorage::CancelCemContactTable(int contact_id) {
  unit_of_work_->CancelCemContactTable(contact_id);
}

// --- Registry -------------------------------------------------------------

TStorage::Slot* TStorage::FindSlot(const TableDescriptor& table) const {
  for (Slot& slot : slots_) {
    // Compares addresses, not names: a copy of a descriptor is not found even when its contents
    // are equal.
    if (slot.def->table == &table) return &slot;
  }
  return nullptr;
}

// For callers that cannot go on without the table. The lookups for caches, mutators and the keep
// flag use FindSlot instead and answer null or false for an unknown table.
TStorage::Slot& TStorage::NeedSlot(const TableDescriptor& table) const {
  Slot* slot = FindSlot(table);
  if (slot == nullptr) {
    throw rtl::Exception("The data store has no table " + std::string(table.name));
  }
  return *slot;
}

TStorage::ViewSlot& TStorage::NeedView(std::string_view property) const {
  for (ViewSlot& view : views_) {
    if (view.def->entry_class_property == property) return view;
  }
  throw rtl::Exception("The data store has no view with the entry-class property " +
                       std::string(property));
}

// Indexes follow the order of the schema's table list, from 0 to TableCount() - 1; anything else
// raises EListError.
const TableDescriptor& TStorage::TableAt(int index) const {
  if (index < 0 || index >= TableCount()) {
    throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return *slots_[index].def->table;
}

// Matches the exact spelling, case included. Null for an unknown name is an ordinary answer, which
// RewriteChildren uses to pass over tables this store does not hold.
const TableDescriptor* TStorage::FindTable(std::string_view name) const {
  for (const Slot& slot : slots_) {
    if (slot.def->table->name == name) return slot.def->table;
  }
  return nullptr;
}

// Null has two meanings here: the store lacks the table, or it has no caches because it is not
// open.
TableModels* TStorage::Working(const TableDescriptor& table) const {
  const Slot* slot = FindSlot(table);
  return slot != nullptr ? slot->working.get() : nullptr;
}

TableModels* TStorage::Pristine(const TableDescriptor& table) const {
  const Slot* slot = FindSlot(table);
  return slot != nullptr ? slot->pristine.get() : nullptr;
}

bool TStorage::KeepCache(const TableDescriptor& table) const {
  const Slot* slot = FindSlot(table);
  return slot != nullptr && slot->keep_cache;
}

void TStorage::SetKeepCache(const TableDescriptor& table, bool value) {
  NeedSlot(table).keep_cache = value;
}

const rtl::ClassInfo& TStorage::EntryClass(const TableDescriptor& table) const {
  return *NeedSlot(table).entry_class;
}

void TStorage::SetEntryClass(const TableDescriptor& table, const rtl::ClassInfo& item_class) {
  // Checked before the slot is looked up, so that the lists are only ever asked to hold rows of
  // the table's own model class or a descendant.
  ZIN_ASSERT(item_class.InheritsFrom(table.model_class()),
             "Entry class is not a model class of its table");
  NeedSlot(table).entry_class = &item_class;
}

const rtl::ClassInfo* TStorage::ViewEntryClass(std::string_view property) const {
  return NeedView(property).entry_class;
}

// Null is accepted, the same state as a view that was defined without a default class.
void TStorage::SetViewEntryClass(std::string_view property, const rtl::ClassInfo* item_class) {
  NeedView(property).entry_class = item_class;
}

zin::TCustomModelMutator* TStorage::Mutator(const TableDescriptor& table) const {
  const Slot* slot = FindSlot(table);
  return slot != nullptr ? slot->mutator.get() : nullptr;
}

// --- Temporary keys and cascades -----------------------------------------

std::int32_t TStorage::NextTemporaryKey(const TableDescriptor& table) {
  // Numbers are counted separately for each table name.
  return temporary_keys_.Next(table.name);
}

void TStorage::SetTemporaryKeys(TemporaryKeyCounter keys) {
  const bool has_caches = std::any_of(slots_.begin(), slots_.end(),
                                      [](const Slot& slot) { return slot.working != nullptr; });
  // Cached rows may already carry numbers from the present counter, and another counter could hand
  // those out again. The change is therefore allowed only before Open or after Close.
  ZIN_ASSERT(!has_caches, "Temporary keys set on a store with caches");
  temporary_keys_ = std::move(keys);
}

// Gives a row its final key and carries it to the children. With key -3 and a generator that
// returns 120, the new row and each working child holding -3 get 120; when there is an old row, it
// and the pristine children follow. A second call finds 120 and returns without drawing another
// number.
void TStorage::CascadeKey(const TableDescriptor& table, TableModel* old_item,
                          TableModel* new_item) {
  ZIN_ASSERT(FindSlot(table) != nullptr && table.key_pass == KeyPass::kCascade &&
                 table.generated_key >= 0 && !table.generator.empty(),
             "Key cascade of a table that is no parent table of the store");
  ZIN_ASSERT(new_item != nullptr, "Key cascade without a row");
  const int key_column = table.generated_key;
  const std::int64_t temporary = IntegerOf(new_item->GetColumn(key_column));
  // Only negative keys are temporary, so zero counts as final too.
  if (temporary >= 0) return;  // already the final key

  const std::int64_t final_key = GenID(table.generator, 1);
  const ColumnKind kind = table.columns[key_column].kind;
  new_item->SetColumn(key_column, IntegerValue(kind, final_key));
  RewriteChildren(table, false, temporary, final_key);
  // Without an old row the pristine caches are left alone.
  if (old_item == nullptr) return;
  old_item->SetColumn(key_column, IntegerValue(kind, final_key));
  RewriteChildren(table, true, temporary, final_key);
}

void TStorage::RewriteChildren(const TableDescriptor& parent, bool pristine, std::int64_t from,
                               std::int64_t to) const {
  for (const std::string_view child : parent.cascade_children) {
    // Splits the entry at its first dot: "CHILD.PARENT_ID" has it at position 5, which gives table
    // "CHILD" and, from position 6, column "PARENT_ID".
    const std::size_t dot = child.find('.');
    ZIN_ASSERT(dot != std::string_view::npos, "Cascade child is not written TABLE.COLUMN");
    const TableDescriptor* child_table = FindTable(child.substr(0, dot));
    if (child_table == nullptr) continue;  // a table this store does not cache
    const int column = child_table->IndexOf(child.substr(dot + 1));
    // Tested before the cache is fetched, so a wrong schema entry shows up even when the store has
    // no rows of that table.
    ZIN_ASSERT(column >= 0 && IsIntegerKind(child_table->columns[column].kind),
               "Cascade child column is not an integer column of its table");
    TableModels* cache = pristine ? Pristine(*child_table) : Working(*child_table);
    if (cache != nullptr) RewriteColumn(*cache, column, from, to);
  }
}

// Scans the whole list and writes only the rows that hold the old key. Changing -3 to 120 turns
// the column values -3, 5, -3 into 120, 5, 120.
void TStorage::RewriteColumn(TableModels& cache, int column, std::int64_t from, std::int64_t to) {
  const ColumnKind kind = cache.Table().columns[column].kind;
  for (int i = 0; i < cache.Count(); ++i) {
    TableModel* row = cache.GetItem(i);
    if (IntegerOf(row->GetColumn(column)) == from) row->SetColumn(column, IntegerValue(kind, to));
  }
}

// --- Store hooks ----------------------------------------------------------

std::string TStorage::CurrentUser() {
  // The models ask for the user of a new row's last-edit column; a store that
  // is not connected has none, and that must not stop a row being made.
  return GetActive() ? zin::TZinIbxModelsStorage::CurrentUser() : std::string();
}

// --- The global store -----------------------------------------------------

namespace {

// Initialised with a constant, so it is already null before any static constructor runs, and code
// that asks for the store too early gets null.
TStorage* global_store = nullptr;

// Makes the global store when the program starts and frees it at the end,
// clearing the reference first.
struct GlobalStoreLifetime {
  std::unique_ptr<TStorage> store;
  GlobalStoreLifetime() : store(std::make_unique<TStorage>()) { global_store = store.get(); }
  ~GlobalStoreLifetime() {
    // Code that runs while the store is being freed then gets null from CemStorage instead of a
    // store that is half gone.
    global_store = nullptr;
    store.reset();
  }
  GlobalStoreLifetime(const GlobalStoreLifetime&) = delete;
  GlobalStoreLifetime& operator=(const GlobalStoreLifetime&) = delete;
};
GlobalStoreLifetime global_store_lifetime;

}  // namespace

// The store remains owned by global_store_lifetime, so callers must not free it. The result is
// null before the store is made and once its freeing has begun.
TStorage* CemStorage() { return global_store; }

}  // namespace cem
