// The cemetery data store: caches, result scopes, item classes, the cache
// trace, temporary keys and key cascades, and the store hooks of the models.
// Stores are opened on a fresh database per test. The cascade runs on a
// parent and child table described by hand here, since no parent table of
// the schema has a cascade yet.
#include "cem/ddl/CEMDao.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/CEMValidators.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "cem/ddl/QvListCemoccModels.h"
#include "cem/ddl/QvListCemoccStore.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvOccupantLinksStore.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Exceptions.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

// --- A parent table with a key cascade and its child table ---------------

extern const TableDescriptor kParentTable;
// The descriptors and the classes need each other: states and models name their table, and the
// descriptors point back at the models and state factories. Hence the declarations here and the
// definitions after the classes.
extern const TableDescriptor kChildTable;

// Ties a row's state to its table in a default constructor, so that NewParentState can make one
// without arguments.
class TParentState : public TableEntryState {
 public:
  TParentState() : TableEntryState(kParentTable) {}
};
class TChildState : public TableEntryState {
 public:
  TChildState() : TableEntryState(kChildTable) {}
};

class TCustomParent : public TableModel {
  RTL_DECLARE_CLASS(TCustomParent)

  const TableDescriptor& Table() const final { return kParentTable; }
  // The number is the column's position in kParentColumns, and the type given must be the one its
  // column kind stands for.
  virtual std::int32_t GetParentId() const { return StoredValue<std::int32_t>(0); }
  virtual void SetParentId(std::int32_t value) { StoreValue<std::int32_t>(0, value); }
};
RTL_IMPLEMENT_CLASS(TCustomParent, zin::TCustomModel)

class TCustomChild : public TableModel {
  RTL_DECLARE_CLASS(TCustomChild)

  const TableDescriptor& Table() const final { return kChildTable; }
  // Positions 0, 1 and 2 follow kChildColumns. ParentRef has 32 bits and OtherRef 64, so a cascade
  // is tried on a reference of the key's own width and on a wider one.
  virtual std::int32_t GetChildId() const { return StoredValue<std::int32_t>(0); }
  virtual void SetChildId(std::int32_t value) { StoreValue<std::int32_t>(0, value); }
  virtual std::int32_t GetParentRef() const { return StoredValue<std::int32_t>(1); }
  virtual void SetParentRef(std::int32_t value) { StoreValue<std::int32_t>(1, value); }
  virtual std::int64_t GetOtherRef() const { return StoredValue<std::int64_t>(2); }
  virtual void SetOtherRef(std::int64_t value) { StoreValue<std::int64_t>(2, value); }
};
RTL_IMPLEMENT_CLASS(TCustomChild, zin::TCustomModel)

template <class Model, class T, auto Getter>
ColumnValue Get(const TableModel& model) {
  // Turns a typed getter into the plain function a column entry holds. The alternative T is named
  // outright, so a 32-bit value is not stored as another numeric type; the cast is unchecked and
  // relies on the model being a Model.
  return ColumnValue(std::in_place_type<T>, (static_cast<const Model&>(model).*Getter)());
}
// The counterpart of Get. std::get does not convert: a value that holds another type than T raises
// instead of being set, so a column's T, kind and setter have to agree.
template <class Model, class T, auto Setter>
void Set(TableModel& model, const ColumnValue& value) {
  (static_cast<Model&>(model).*Setter)(std::get<T>(value));
}
// Accepts any value, so that the tests can set references and keys, temporary ones included,
// without a validator's rules in between.
bool AcceptAny(const ColumnValue&, std::string_view, rtl::TStringList*, zin::TCustomModel*) {
  return true;
}

constexpr TableColumn kParentColumns[] = {
    {"PARENT_ID", "ParentId", ColumnKind::kInt32, "Integer", ColumnDefault::kUnset, "",
     "ValidateIdValue", &AcceptAny, false, false, 1,
     Get<TCustomParent, std::int32_t, &TCustomParent::GetParentId>,
     Set<TCustomParent, std::int32_t, &TCustomParent::SetParentId>},
};
// The order matters: the accessors of TCustomChild address columns by position, and kFirstColumn
// takes the first one as the key. Moving an entry means changing those numbers too.
constexpr TableColumn kChildColumns[] = {
    {"CHILD_ID", "ChildId", ColumnKind::kInt32, "Integer", ColumnDefault::kUnset, "",
     "ValidateIdValue", &AcceptAny, false, false, 1,
     Get<TCustomChild, std::int32_t, &TCustomChild::GetChildId>,
     Set<TCustomChild, std::int32_t, &TCustomChild::SetChildId>},
    {"PARENT_REF", "ParentRef", ColumnKind::kInt32, "Integer", ColumnDefault::kNumber, "0",
     "ValidateIntegerValue", &AcceptAny, false, false, 0,
     Get<TCustomChild, std::int32_t, &TCustomChild::GetParentRef>,
     Set<TCustomChild, std::int32_t, &TCustomChild::SetParentRef>},
    {"OTHER_REF", "OtherRef", ColumnKind::kInt64, "Int64", ColumnDefault::kNumber, "0",
     "ValidateIntegerValue", &AcceptAny, false, false, 0,
     Get<TCustomChild, std::int64_t, &TCustomChild::GetOtherRef>,
     Set<TCustomChild, std::int64_t, &TCustomChild::SetOtherRef>},
};
constexpr int kFirstColumn[] = {0};
// Both columns of the child refer to the parent, each rewritten on its own;
// the third child names a table the store does not have and is skipped.
constexpr std::string_view kParentChildren[] = {"STORE_CHILD.PARENT_REF", "STORE_CHILD.OTHER_REF",
                                                "NOT_CACHED.PARENT_REF"};

std::shared_ptr<TableEntryState> NewParentState() { return std::make_shared<TParentState>(); }
std::shared_ptr<TableEntryState> NewChildState() { return std::make_shared<TChildState>(); }

// The key column is also the generated one, with values from cemstat_ids, and kCascade lets
// CascadeKey rewrite the listed child columns. constinit has the descriptor ready before any
// dynamic initialisation, such as that of kTestSchema, can use it.
constinit const TableDescriptor kParentTable{
    .name = "STORE_PARENT",
    .stem = "StoreParent",
    .cached = true,
    .columns = kParentColumns,
    .key = kFirstColumn,
    .generated_key = 0,
    .generator = "cemstat_ids",
    .model_class = &TCustomParent::StaticClassInfo,
    .new_state = &NewParentState,
    .key_pass = KeyPass::kCascade,
    .cascade_children = kParentChildren,
};
// No column is generated here and no key pass is set, so this table can follow a cascade but not
// start one.
constinit const TableDescriptor kChildTable{
    .name = "STORE_CHILD",
    .stem = "StoreChild",
    .cached = true,
    .columns = kChildColumns,
    .key = kFirstColumn,
    .generated_key = -1,
    .generator = "",
    .model_class = &TCustomChild::StaticClassInfo,
    .new_state = &NewChildState,
};

// The item class comes from the caller, so the rows of a list are of whatever class is installed
// when the list is made.
std::unique_ptr<TableModels> NewParentList(const rtl::ClassInfo& item_class) {
  return std::make_unique<TableModels>(kParentTable, nullptr, item_class);
}
std::unique_ptr<TableModels> NewChildList(const rtl::ClassInfo& item_class) {
  return std::make_unique<TableModels>(kChildTable, nullptr, item_class);
}

// An entry joins the descriptor, the property name of its item class, the default class and the
// factory of its lists.
constinit const StoreTableDef kTestTables[] = {
    {&kParentTable, "StoreParentClass", &TCustomParent::StaticClassInfo, &NewParentList},
    {&kChildTable, "StoreChildClass", &TCustomChild::StaticClassInfo, &NewChildList},
};
constinit const StoreViewDef kTestViews[] = {{"STORE_VIEW", "StoreViewClass", nullptr}};
constinit const TableDescriptor* const kTestApplyOrder[] = {&kParentTable, &kChildTable};
// Lives as long as the program, so it outlasts the stores the tests make from it.
const StoreSchema kTestSchema{kTestTables, kTestViews, kTestApplyOrder};

// A business class of occupant links, to install as item class.
class TMarkedOccupantLink : public TDefaultQvOccupantLink {
  // Adds nothing to its base but the class name, by which the tests tell which class made a row.
  RTL_DECLARE_CLASS(TMarkedOccupantLink)
};
RTL_IMPLEMENT_CLASS(TMarkedOccupantLink, TDefaultQvOccupantLink)

// --- Fixture --------------------------------------------------------------

class CEMDaoTest : public testsupport::DatabaseTest {
 protected:
  // Serves for a first opening and for opening again after Close. The user name given here is what
  // CurrentUser and the last-edited user show later.
  void Open(TStorage& store) {
    store.Database().SetDatabaseName(DatabasePath());
    store.Database().Params().Add("user_name=SYSDBA");
    store.Open();
  }
  // Collects the traces sent while the test runs.
  void CaptureTraces() {
    // The sink refers to this fixture, so the earlier sink is kept and put back in TearDown,
    // before the fixture is destroyed.
    previous_sink_ = zin::SetTraceSink([this](int category, std::string_view text) {
      traces_.emplace_back(category, std::string(text));
    });
    capturing_ = true;
  }
  void TearDown() override {
    // The flag tells whether a sink was replaced. previous_sink_ alone cannot, as it is empty both
    // when nothing was captured and when there was no sink before.
    if (capturing_) zin::SetTraceSink(std::move(previous_sink_));
    DatabaseTest::TearDown();
  }

  std::vector<std::pair<int, std::string>> traces_;

 private:
  zin::TraceSink previous_sink_;
  bool capturing_ = false;
};

// Gives the class name and message as one text, so a single comparison checks both. An action that
// succeeds gives a marker text instead, and exceptions outside rtl::Exception pass through to the
// test framework.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const rtl::Exception& e) {
    return e.Describe();
  }
  return "(no exception)";
}

// --- Caches ---------------------------------------------------------------

TEST_F(CEMDaoTest, OpenMakesEmptyCachesOfEveryTableAndCloseFreesThem) {
  // The table list can be read while the store is closed; the caches exist only from Open to
  // Close.
  TStorage store;
  ASSERT_GT(store.TableCount(), 0);
  for (int i = 0; i < store.TableCount(); ++i) {
    EXPECT_EQ(store.Working(store.TableAt(i)), nullptr) << "a closed store has no caches";
  }

  Open(store);
  for (int i = 0; i < store.TableCount(); ++i) {
    const TableDescriptor& table = store.TableAt(i);
    SCOPED_TRACE(std::string(table.name));
    ASSERT_NE(store.Working(table), nullptr);
    ASSERT_NE(store.Pristine(table), nullptr);
    // The working and the pristine list must be two objects, or a change to one would show in the
    // other.
    EXPECT_NE(store.Working(table), store.Pristine(table));
    EXPECT_EQ(store.Working(table)->Count(), 0);
    EXPECT_EQ(store.Pristine(table)->Count(), 0);
    EXPECT_EQ(&store.Working(table)->Table(), &table);
  }
  EXPECT_EQ(store.ResultCount(), 0);
  EXPECT_EQ(QvOccupantLinksCache(store), store.Working(kQvOccupantLinksTable));
  EXPECT_EQ(QvOccupantLinksOldCache(store), store.Pristine(kQvOccupantLinksTable));

  // Something to lose: a row and a result list that Close has to free.
  QvOccupantLinksCache(store)->Add();
  store.AddResult(std::make_unique<TQvOccupantLinks>(nullptr));
  store.Close();
  EXPECT_FALSE(store.Active());
  EXPECT_EQ(store.ResultCount(), 0);
  EXPECT_EQ(QvOccupantLinksCache(store), nullptr);
  store.Close();  // a closed store: nothing to do

  Open(store);
  EXPECT_EQ(QvOccupantLinksCache(store)->Count(), 0) << "Open again makes new, empty caches";
}

TEST_F(CEMDaoTest, TablesFollowTheStoreOrderAndTheUnitOfWorkOrder) {
  TStorage store;
  std::vector<std::string_view> names;
  for (int i = 0; i < store.TableCount(); ++i) names.push_back(store.TableAt(i).name);
  // The store's table order puts CEMOCC before QV_OCCUPANT_LINKS; the unit of
  // work writes QV_OCCUPANT_LINKS last of all.
  const auto position = [&](std::string_view name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  // An absent name gets the position names.size(), which would let the comparison below pass by
  // accident, so presence is checked first.
  ASSERT_LT(position("QV_OCCUPANT_LINKS"), static_cast<long>(names.size()));
  if (store.FindTable("CEMOCC") != nullptr) {
    EXPECT_LT(position("CEMOCC"), position("QV_OCCUPANT_LINKS"));
  }
  ASSERT_FALSE(store.ApplyOrder().empty());
  EXPECT_EQ(store.ApplyOrder().back(), &kQvOccupantLinksTable);
  // Two cached tables take no part in the unit of work: they are read only.
  EXPECT_EQ(store.ApplyOrder().size() + 2, static_cast<std::size_t>(store.TableCount()));
  for (const char* read_only : {"QV_OSTREL_STATUS_CODES", "SY_EXC_MESSAGES"}) {
    SCOPED_TRACE(read_only);
    const TableDescriptor* table = store.FindTable(read_only);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(std::find(store.ApplyOrder().begin(), store.ApplyOrder().end(), table),
              store.ApplyOrder().end());
  }
  EXPECT_EQ(store.FindTable("NO_SUCH_TABLE"), nullptr);
  // Indexes run from 0 to TableCount() - 1, so the count itself is the first one above the range.
  EXPECT_EQ(FailureOf([&] { store.TableAt(store.TableCount()); }),
            "EListError: List index out of bounds (" + std::to_string(store.TableCount()) + ")");
}

TEST_F(CEMDaoTest, ClearModelsEmptiesEveryCacheButThoseKeptAndFreesTheResults) {
  TStorage store;
  store.ClearModels();  // harmless while closed
  Open(store);
  // Marks one table as kept. CEMOCC is left unmarked, so the same ClearModels call shows both
  // outcomes, in the working and the pristine cache.
  SetCacheQvOccupantLinks(store, true);
  EXPECT_TRUE(CacheQvOccupantLinks(store));
  QvOccupantLinksCache(store)->Add();
  QvOccupantLinksOldCache(store)->Add();
  CemoccCache(store)->Add();
  CemoccOldCache(store)->Add();
  store.AddResult(std::make_unique<TCemocc>(nullptr));

  store.ClearModels();
  store.ClearModels();  // twice in a row is harmless
  EXPECT_EQ(store.ResultCount(), 0);
  EXPECT_EQ(CemoccCache(store)->Count(), 0);
  EXPECT_EQ(CemoccOldCache(store)->Count(), 0);
  EXPECT_EQ(QvOccupantLinksCache(store)->Count(), 1) << "the kept table keeps its rows";
  EXPECT_EQ(QvOccupantLinksOldCache(store)->Count(), 1);

  // The flag outlives Close, the rows do not.
  store.Close();
  Open(store);
  EXPECT_TRUE(CacheQvOccupantLinks(store));
  EXPECT_EQ(QvOccupantLinksCache(store)->Count(), 0);
}

TEST_F(CEMDaoTest, OpenThatCannotConnectLeavesTheStoreClosedWithoutCaches) {
  TStorage store;
  Open(store);
  // Left here so that the failing Open has a cached row and a result list to free.
  QvOccupantLinksCache(store)->Add();
  store.AddResult(std::make_unique<TQvOccupantLinks>(nullptr));
  // The connection is lost without the store's Close; the next Open frees
  // what the store still holds before it fails to connect.
  store.Database().Close();
  store.Database().SetDatabaseName(Database().Folder() + "/missing.fdb");
  EXPECT_THROW(store.Open(), rtl::Exception);
  EXPECT_FALSE(store.Active());
  EXPECT_EQ(QvOccupantLinksCache(store), nullptr);
  EXPECT_EQ(store.ResultCount(), 0);
}

// --- Result scopes ----------------------------------------------------------

TEST_F(CEMDaoTest, ResultScopesOwnTheResultListsTheyHold) {
  TStorage store;
  Open(store);
  // The raw pointer is kept to recognise the list later; the store owns the list.
  TQvOccupantLinks* outer = store.AddResult(std::make_unique<TQvOccupantLinks>(nullptr));
  store.PushModels();
  EXPECT_EQ(store.ResultCount(), 0) << "a pushed scope starts empty";
  store.AddResult(std::make_unique<TQvOccupantLinks>(nullptr));
  store.PopModels();
  ASSERT_EQ(store.ResultCount(), 1) << "only the inner scope's list is freed";
  EXPECT_EQ(store.Results(0), outer);

  // Once the first call has removed the list, the pointer serves only as an address to look up and
  // must not be read through.
  EXPECT_TRUE(store.ClearSpecificModel(outer));
  EXPECT_FALSE(store.ClearSpecificModel(outer)) << "the second time it is no longer there";
}

TEST_F(CEMDaoTest, PopModelsWithoutPushFailsNamingTheStoreAndKeepsTheScope) {
  TStorage store;
  Open(store);
  TQvOccupantLinks* held = store.AddResult(std::make_unique<TQvOccupantLinks>(nullptr));
  // Caught by hand because the message is checked and not just the type; FAIL ends the test when
  // nothing is raised.
  try {
    store.PopModels();
    FAIL() << "PopModels on an empty stack succeeded";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_NE(e.Message().find("Attempt to pop empty model heaps stack"), std::string::npos);
    EXPECT_NE(e.Message().find("CEMDao"), std::string::npos) << e.Message();
  }
  ASSERT_EQ(store.ResultCount(), 1);
  EXPECT_EQ(store.Results(0), held);
}

// --- Item classes -------------------------------------------------------------

TEST_F(CEMDaoTest, ItemClassSetBeforeOpenMakesTheCachesAndLaterOnlyAtTheNextOpen) {
  TStorage store;
  EXPECT_EQ(&QvOccupantLinkClass(store), &TDefaultQvOccupantLink::StaticClassInfo());
  // Set before Open, since the caches take their item class when they are made. A later change
  // leaves the open caches alone and counts from the next Open.
  SetQvOccupantLinkClass(store, TMarkedOccupantLink::StaticClassInfo());
  Open(store);
  EXPECT_EQ(QvOccupantLinksCache(store)->Add()->ClassName(), "TMarkedOccupantLink");
  EXPECT_EQ(QvOccupantLinksOldCache(store)->Add()->ClassName(), "TMarkedOccupantLink");

  SetQvOccupantLinkClass(store, TDefaultQvOccupantLink::StaticClassInfo());
  EXPECT_EQ(QvOccupantLinksCache(store)->Add()->ClassName(), "TMarkedOccupantLink")
      << "the open caches keep the class they were made with";
  store.Close();
  Open(store);
  EXPECT_EQ(QvOccupantLinksCache(store)->Add()->ClassName(), "TDefaultQvOccupantLink");

  EXPECT_THROW(SetQvOccupantLinkClass(store, TDefaultCemocc::StaticClassInfo()),
               rtl::EAssertionFailed)
      << "a row class of another table";
}

TEST_F(CEMDaoTest, ViewItemClassesAreHeldByTheirPropertyNames) {
  TStorage store;
  EXPECT_EQ(QvListCemoccEntryClass(store), &TDefaultQvListCemocc::StaticClassInfo())
      << "a new store holds the view's default class";
  // A view takes a class that belongs to another table, where the table setter raises. The typed
  // accessor and the property name reach the same entry.
  SetQvListCemoccEntryClass(store, &TDefaultCemocc::StaticClassInfo());
  EXPECT_EQ(store.ViewEntryClass("QvListCemoccEntryClass"), &TDefaultCemocc::StaticClassInfo());
  EXPECT_EQ(FailureOf([&] { store.ViewEntryClass("NoSuchClass"); }),
            "Exception: The data store has no view with the entry-class property NoSuchClass");
}

// --- Cache trace ----------------------------------------------------------------

TEST_F(CEMDaoTest, TraceCacheSendsTheRowsOfTheCachesAndThenTheResults) {
  TStorage store;
  Open(store);
  CaptureTraces();
  store.TraceCache();
  EXPECT_TRUE(traces_.empty()) << "nothing cached, no result: no message";

  // Pristine rows are listed before working ones. The ID shown is the value set here,
  // right-aligned in nine places, so 7 gets eight blanks before it and 123456789 none.
  TQvOccupantLinks& old_cache = *QvOccupantLinksOldCache(store);
  TQvOccupantLinks& new_cache = *QvOccupantLinksCache(store);
  old_cache.Add()->SetDoppelGangerID(7);
  old_cache.Add()->SetDoppelGangerID(-1);
  new_cache.Add()->SetDoppelGangerID(123456789);
  new_cache.Add()->SetDoppelGangerID(-42);
  store.TraceCache();
  ASSERT_EQ(traces_.size(), 1u);
  EXPECT_EQ(traces_[0].first, 0);
  EXPECT_EQ(traces_[0].second,
            "\r\nFOldQvOccupantLinks[  0]: ID=        7 TDefaultQvOccupantLink"
            "\r\nFOldQvOccupantLinks[  1]: ID=       -1 TDefaultQvOccupantLink"
            "\r\nFNewQvOccupantLinks[  0]: ID=123456789 TDefaultQvOccupantLink"
            "\r\nFNewQvOccupantLinks[  1]: ID=      -42 TDefaultQvOccupantLink");

  traces_.clear();
  // Empties the caches, so that the next trace holds only results, one line each with class name
  // and row count.
  store.ClearModels();
  auto result = std::make_unique<TQvOccupantLinks>(nullptr);
  result->Add();
  result->Add();
  store.AddResult(std::move(result));
  store.AddResult(std::make_unique<TCemocc>(nullptr));
  store.TraceCache();
  ASSERT_EQ(traces_.size(), 1u);
  EXPECT_EQ(traces_[0].second,
            "\r\nFTrxCollection[  0]: TQvOccupantLinks (2)"
            "\r\nFTrxCollection[  1]: TCemocc (0)");
}

// --- Temporary keys ---------------------------------------------------------------

TEST_F(CEMDaoTest, TemporaryKeysCountDownPerTableForTheStoreAndSurviveCloseAndOpen) {
  TStorage store(kTestSchema);
  EXPECT_EQ(store.NextTemporaryKey(kParentTable), -1);
  EXPECT_EQ(store.NextTemporaryKey(kParentTable), -2);
  EXPECT_EQ(store.NextTemporaryKey(kChildTable), -1) << "each table counts on its own";

  Open(store);
  TableModels& parents = *store.Working(kParentTable);
  // A row added to a list draws from the same counter as the direct calls: after -1 and -2 it gets
  // -3.
  EXPECT_EQ(ItemAs<TCustomParent>(parents.Add())->GetParentId(), -3)
      << "a list's Add asks the installed store";
  store.Close();
  Open(store);
  EXPECT_EQ(store.NextTemporaryKey(kParentTable), -4) << "never reset";

  TStorage other(kTestSchema);
  EXPECT_EQ(other.NextTemporaryKey(kParentTable), -1) << "counters belong to their store";
}

// A borrower of a long-lived store puts its counters back once the store is
// closed; while caches exist, rows with the keys drawn since could be there.
TEST_F(CEMDaoTest, TemporaryKeysGoBackOnlyOnAStoreWithoutCaches) {
  TStorage store(kTestSchema);
  store.NextTemporaryKey(kParentTable);
  // A copy of the counters after one draw. Putting it back makes the next key -2 again.
  const TemporaryKeyCounter found = store.TemporaryKeys();
  Open(store);
  store.NextTemporaryKey(kParentTable);
  EXPECT_THROW(store.SetTemporaryKeys(found), rtl::EAssertionFailed);
  // With -1 and -2 drawn, the refusal must leave -3 as the next key.
  EXPECT_EQ(store.NextTemporaryKey(kParentTable), -3) << "the refused counters left as they were";

  store.Close();
  store.SetTemporaryKeys(found);
  EXPECT_EQ(store.NextTemporaryKey(kParentTable), -2);
}

TEST_F(CEMDaoTest, GeneratedCounterAndNextValueOperationsOfATable) {
  TStorage store;
  // The temporary counter works on a store that was not opened; the database is first needed for
  // NextValueFor, which takes real values from a generator.
  EXPECT_EQ(Gen_QvOccupantLinks_ID(store), -1);
  EXPECT_EQ(Gen_QvOccupantLinks_ID(store), -2);
  TQvOccupantLinks list(nullptr);
  EXPECT_EQ(list.Add()->GetLinkId(), -3) << "any list of the table counts on the store";

  Open(store);
  const int first = NextValueFor_qv_occupant_link_ids(store);
  EXPECT_EQ(NextValueFor_qv_occupant_link_ids(store), first + 1);
}

// --- Key cascades -----------------------------------------------------------------

class CEMDaoCascadeTest : public CEMDaoTest {
 protected:
  void SetUp() override {
    // The base goes first, because Open needs the database it provides.
    CEMDaoTest::SetUp();
    Open(store_);
  }
  TCustomParent* AddParent(TableModels& cache) { return ItemAs<TCustomParent>(cache.Add()); }
  TCustomChild* AddChild(TableModels& cache, std::int32_t parent_ref, std::int64_t other_ref) {
    TCustomChild* child = ItemAs<TCustomChild>(cache.Add());
    child->SetParentRef(parent_ref);
    child->SetOtherRef(other_ref);
    return child;
  }
  // A step of 0 reads the generator without moving it, so the tests can look before and after a
  // cascade.
  int GeneratorValue() { return store_.GenID("cemstat_ids", 0); }

  // Made with the fixture and so the newest live store, which is the one that Add asks for
  // temporary keys.
  TStorage store_{kTestSchema};
};

TEST_F(CEMDaoCascadeTest, NewRowTakesTheGeneratorValueAndItsChildrenFollowInTheWorkingCache) {
  TableModels& parents = *store_.Working(kParentTable);
  TableModels& children = *store_.Working(kChildTable);
  TableModels& old_children = *store_.Pristine(kChildTable);
  // Uses up -1, so that the parent under test gets -2 and a child that refers to -1 can show that
  // other parents' children stay.
  AddParent(parents);                          // -1
  TCustomParent* parent = AddParent(parents);  // -2
  ASSERT_EQ(parent->GetParentId(), -2);
  TCustomChild* both = AddChild(children, -2, -2);
  TCustomChild* other_only = AddChild(children, -3, -2);
  TCustomChild* neither = AddChild(children, -1, 5);
  TCustomChild* old_child = AddChild(old_children, -2, -2);
  int changes = 0;
  parents.SetOnChangeItem([&](zin::TCustomModels*, zin::TCustomModel*) { ++changes; });

  const int before = GeneratorValue();
  // With a null twin only the working cache follows: the generator steps from before to before +
  // 1, the parent takes that value, and working children that hold -2 in a listed column take it
  // too.
  store_.CascadeKey(kParentTable, nullptr, parent);
  const int key = before + 1;
  EXPECT_EQ(GeneratorValue(), key);
  EXPECT_EQ(parent->GetParentId(), key);
  EXPECT_GE(changes, 1) << "the key is set through the model, which marks the row changed";
  EXPECT_EQ(both->GetParentRef(), key);
  EXPECT_EQ(both->GetOtherRef(), key);
  EXPECT_EQ(other_only->GetParentRef(), -3) << "no new row has that temporary key";
  EXPECT_EQ(other_only->GetOtherRef(), key) << "each column is tested on its own";
  EXPECT_EQ(neither->GetParentRef(), -1);
  EXPECT_EQ(neither->GetOtherRef(), 5);
  EXPECT_EQ(old_child->GetParentRef(), -2) << "without a twin the pristine cache stays";
}

TEST_F(CEMDaoCascadeTest, WithATwinThePristineRowsFollowToo) {
  TCustomParent* parent = AddParent(*store_.Working(kParentTable));  // -1
  TCustomParent* twin = AddParent(*store_.Pristine(kParentTable));   // -2
  // Both caches draw from one counter per table, so the twin was given -2; it gets the parent's -1
  // here, as the two stand for the same row.
  twin->SetParentId(-1);
  TCustomChild* child = AddChild(*store_.Working(kChildTable), -1, 0);
  TCustomChild* old_child = AddChild(*store_.Pristine(kChildTable), -1, -1);

  store_.CascadeKey(kParentTable, twin, parent);
  // Read after the cascade, when the generator stands at the value the cascade has just taken.
  const int key = GeneratorValue();
  EXPECT_EQ(parent->GetParentId(), key);
  EXPECT_EQ(twin->GetParentId(), key);
  EXPECT_EQ(child->GetParentRef(), key);
  EXPECT_EQ(old_child->GetParentRef(), key);
  EXPECT_EQ(old_child->GetOtherRef(), key);
}

TEST_F(CEMDaoCascadeTest, AFinalKeyIsLeftAloneAndNoGeneratorValueIsTaken) {
  // Temporary keys are negative. 0 is the boundary: it counts as final just as 17 does, so the
  // generator must not move.
  for (const std::int32_t final_key : {0, 17}) {
    TCustomParent* parent = AddParent(*store_.Working(kParentTable));
    parent->SetParentId(final_key);
    TCustomChild* child = AddChild(*store_.Working(kChildTable), final_key, final_key);
    const int before = GeneratorValue();
    store_.CascadeKey(kParentTable, nullptr, parent);
    EXPECT_EQ(GeneratorValue(), before) << final_key;
    EXPECT_EQ(parent->GetParentId(), final_key);
    EXPECT_EQ(child->GetParentRef(), final_key);
  }
}

TEST_F(CEMDaoCascadeTest, CascadeOfATableThatIsNoParentIsRefused) {
  TCustomChild* child = AddChild(*store_.Working(kChildTable), -1, -1);
  EXPECT_THROW(store_.CascadeKey(kChildTable, nullptr, child), rtl::EAssertionFailed);
}

// --- Store hooks ------------------------------------------------------------------

TEST_F(CEMDaoTest, ModelsReachTheNewestLiveStoreThroughTheHooks) {
  ASSERT_NE(CemStorage(), nullptr) << "the global store is made at start-up";
  TStorage outer(kTestSchema);
  // Stores made with the default second argument behave like a stack: the newest live one answers
  // the models, and when it goes the one before it takes over.
  EXPECT_EQ(&StoreHooks(), &outer);
  {
    TStorage store;
    EXPECT_EQ(&StoreHooks(), &store);
    EXPECT_EQ(StoreHooks().CurrentUser(), "") << "not connected: no user";
    EXPECT_EQ(StoreHooks().WorkingCache(kQvOccupantLinksTable), nullptr);

    Open(store);
    EXPECT_EQ(StoreHooks().CurrentUser(), "SYSDBA");
    EXPECT_EQ(StoreHooks().WorkingCache(kQvOccupantLinksTable), QvOccupantLinksCache(store));
    EXPECT_EQ(StoreHooks().PristineCache(kQvOccupantLinksTable), QvOccupantLinksOldCache(store));
    EXPECT_EQ(QvOccupantLinksCache(store)->Add()->GetLastedituser(), "SYSDBA");
    EXPECT_EQ(StoreHooks().WorkingCache(kParentTable), nullptr) << "a table the store lacks";
    {
      TStorage second(kTestSchema, false);
      EXPECT_EQ(&StoreHooks(), &store) << "a store for a second connection stays out";
    }
    EXPECT_EQ(&StoreHooks(), &store);
  }
  EXPECT_EQ(&StoreHooks(), &outer) << "the store made before is installed again";
}

// --- Mutators ---------------------------------------------------------------------

class RecordingMutator : public zin::TCustomModelMutator {
 public:
  // Writes to a log it does not own, so the log must outlive the store that holds the mutator.
  RecordingMutator(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}
  ~RecordingMutator() override { log_.push_back("free " + name_); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST_F(CEMDaoTest, OpenMakesEachTableItsMutatorOverItsCachesAndCloseFreesIt) {
  std::vector<std::string> log;
  // The factory is shared between stores, so the earlier one is kept and put back below, before
  // the log that the lambda refers to goes out of scope.
  MutatorFactory previous =
      SetMutatorFactory([&log](TStorage& store, const TableDescriptor& table, TableModels& pristine,
                               TableModels& working) -> std::unique_ptr<zin::TCustomModelMutator> {
        // By the time the factory runs, the store already hands out both caches.
        EXPECT_EQ(&pristine, store.Pristine(table));
        EXPECT_EQ(&working, store.Working(table));
        log.push_back("make " + std::string(table.name));
        return std::make_unique<RecordingMutator>(log, std::string(table.name));
      });
  {
    TStorage store(kTestSchema);
    Open(store);
    EXPECT_NE(store.Mutator(kParentTable), nullptr);
    store.Close();
    EXPECT_EQ(store.Mutator(kParentTable), nullptr);
  }
  SetMutatorFactory(std::move(previous));
  // The mutators are freed in the order they were made.
  EXPECT_EQ(log, (std::vector<std::string>{"make STORE_PARENT", "make STORE_CHILD",
                                           "free STORE_PARENT", "free STORE_CHILD"}));
}

TEST_F(CEMDaoTest, WithoutAFactoryTheStoreWritesItsCachesThroughTheEngineMutators) {
  TStorage store;
  Open(store);
  for (int i = 0; i < store.TableCount(); ++i) {
    // The cast gives null for a mutator of another kind, and the assertion then stops the test
    // before it is used.
    auto* mutator = dynamic_cast<TableMutator*>(store.Mutator(store.TableAt(i)));
    ASSERT_NE(mutator, nullptr) << store.TableAt(i).name;
    EXPECT_EQ(&mutator->Table(), &store.TableAt(i));
  }

  TCustomQvOccupantLink* link = QvOccupantLinksCache(store)->Add();
  // A negative key is temporary; ApplyUpdates must exchange it for a generator value, which is
  // checked below in the stored row.
  ASSERT_LT(link->GetLinkId(), 0);
  link->SetLinkCaption("Memorial");
  link->SetOcccemcode("A");
  store.ApplyUpdates();
  EXPECT_EQ(QvOccupantLinksCache(store)->Count(), 0) << "a save empties the caches";

  // Reads the row back from the database, as the caches are empty after the save.
  std::unique_ptr<ibx::TIBQuery> query = store.GetNewQuery();
  query->SQL().Add("select LINK_ID, LINK_CAPTION from QV_OCCUPANT_LINKS");
  query->Open();
  EXPECT_GT(query->Fields(0).AsInteger(), 0) << "the key pass gave the generator's value";
  EXPECT_EQ(query->Fields(1).AsString(), "Memorial");
  query->Close();
}

}  // namespace
}  // namespace cem
