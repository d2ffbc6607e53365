/*
 * Checks the row model and the list of QV_OCCUPANT_LINKS without a database. Each test runs with a
 * fake store installed as the store hooks, from which new rows take their user name and temporary
 * keys. The fake store has no caches until OpenCaches is called, so the earlier tests see rows and
 * lists alone: keys, change events, sharing against copying, comparison, validation, lookup and
 * published properties. The last tests open the caches and follow how a list with SyncCache keeps
 * a twin of its items in the working cache, tied by a sync key and a shared state object.
 */
#include "cem/ddl/QvOccupantLinksModels.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/ICemStoreHooks.h"
#include "cem/ddl/ScopedStoreHooks.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

// A stand-in for the data store: a user name, per-table temporary keys and,
// once made, the two caches of QV_OCCUPANT_LINKS.
class FakeStore : public ICemStoreHooks {
 public:
  // New rows take their Lastedituser from here when they are created, so a test that needs another
  // name must change it before calling Add.
  std::string CurrentUser() override { return user; }
  // Counting is left to the NoStoreHooks member, so the keys run on across lists for as long as
  // this store lives and start at -1 again in the next test.
  std::int32_t NextTemporaryKey(const TableDescriptor& table) override {
    return keys.NextTemporaryKey(table);
  }
  // Tables are told apart by the address of their descriptor. The result is null for another table
  // and also before OpenCaches has run.
  TableModels* WorkingCache(const TableDescriptor& table) override {
    return &table == &kQvOccupantLinksTable ? working.get() : nullptr;
  }
  TableModels* PristineCache(const TableDescriptor& table) override {
    return &table == &kQvOccupantLinksTable ? pristine.get() : nullptr;
  }
  // Both caches create items of the TDefault class, which is why a twin's class can differ from
  // that of the row it mirrors. Calling this again would destroy the caches and the twins in them.
  void OpenCaches() {
    pristine =
        std::make_unique<TQvOccupantLinks>(nullptr, TDefaultQvOccupantLink::StaticClassInfo());
    working =
        std::make_unique<TQvOccupantLinks>(nullptr, TDefaultQvOccupantLink::StaticClassInfo());
  }

  std::string user = "SYSDBA";
  NoStoreHooks keys;
  std::unique_ptr<TQvOccupantLinks> pristine;
  std::unique_ptr<TQvOccupantLinks> working;
};

class QvOccupantLinksModelsTest : public ::testing::Test {
 protected:
  // A list whose change events are counted.
  std::unique_ptr<TQvOccupantLinks> CountingList() {
    // The handler captures the fixture, so the list must not outlive the test. Lists made here
    // share one counter, and tests set it to 0 after their set-up so that adding rows doesn't
    // count.
    auto list = std::make_unique<TQvOccupantLinks>(nullptr);
    list->SetOnChangeItem([this](zin::TCustomModels*, zin::TCustomModel*) { ++changes_; });
    return list;
  }

  FakeStore store_;
  // Declared after store_, so it is built when the store exists and destroyed before the store is.
  ScopedStoreHooks installed_{&store_};
  int changes_ = 0;
};

// Add takes the next key of the table while Insert leaves the key at 0 and uses none up: after -1
// and -2 the second list goes on with -3.
TEST_F(QvOccupantLinksModelsTest, AddDrawsTemporaryKeysAndInsertSetsNone) {
  TQvOccupantLinks list(nullptr);
  TCustomQvOccupantLink* first = list.Add();
  EXPECT_EQ(first->GetLinkId(), -1);
  EXPECT_EQ(first->DoppelGangerID(), -1) << "a new row has no twin yet";
  EXPECT_EQ(list.Add()->GetLinkId(), -2);
  EXPECT_EQ(list.Insert(0)->GetLinkId(), 0);
  TQvOccupantLinks other(nullptr);
  EXPECT_EQ(other.Add()->GetLinkId(), -3) << "the counter belongs to the table, not the list";
}

TEST_F(QvOccupantLinksModelsTest, WithoutAStoreTheUserIsEmptyAndKeysCountPerHooksObject) {
  // Hides the fixture's store for the rest of the test. The keys start at -1 because they are
  // counted by another hooks object.
  ScopedNoStoreHooks no_store;
  TQvOccupantLinks list(nullptr);
  TCustomQvOccupantLink* link = list.Add();
  EXPECT_EQ(link->GetLastedituser(), "");
  EXPECT_EQ(link->GetLinkId(), -1);
  EXPECT_EQ(list.Add()->GetLinkId(), -2);
}

// A setter compares before it stores, and an equal value raises no event. The counter goes 1 for
// "abc", 2 for "ABC", 3 for the number 7 and 4 for the new date.
TEST_F(QvOccupantLinksModelsTest, SetterSignalsOnlyARealChange) {
  auto list = CountingList();
  TCustomQvOccupantLink* link = list->Insert(0);
  changes_ = 0;
  link->SetLinkCaption("abc");
  EXPECT_EQ(changes_, 1);
  link->SetLinkCaption("abc");
  EXPECT_EQ(changes_, 1) << "same text";
  link->SetLinkCaption("ABC");
  EXPECT_EQ(changes_, 2) << "letter case counts";
  // A new row already holds 0 here, so this is no change.
  link->SetOccidnbr(0);
  EXPECT_EQ(changes_, 2) << "same number";
  link->SetOccidnbr(7);
  const rtl::TDateTime stamp = link->GetLasteditdate();
  link->SetLasteditdate(stamp);
  EXPECT_EQ(changes_, 3);
  // The fraction .75 is 18:00, which a setter for whole days would have cut off.
  link->SetLasteditdate(45000.75);
  EXPECT_EQ(link->GetLasteditdate(), 45000.75) << "the timestamp keeps its time of day";
  EXPECT_EQ(changes_, 4);
}

// Assign makes both models point to one state object and copies the sync key; Clone, tested
// further down, copies values and keeps the two apart.
TEST_F(QvOccupantLinksModelsTest, AssignSharesTheStateAndTheSyncKey) {
  TQvOccupantLinks list(nullptr);
  TCustomQvOccupantLink* first = list.Add();
  TCustomQvOccupantLink* second = list.Add();
  first->SetLinkUrl("http://a.example");
  second->Assign(first);
  EXPECT_EQ(second->GetObjectState(), first->GetObjectState());
  EXPECT_EQ(second->SyncKeyId(), first->SyncKeyId());
  EXPECT_EQ(second->GetLinkUrl(), "http://a.example");
  second->SetLinkCaption("Memorial");
  EXPECT_EQ(first->GetLinkCaption(), "Memorial") << "one row seen through both models";
}

// A source that is a model of the plain base class is accepted and changes nothing, whereas a
// source that is no model at all, here the list, raises EConvertError.
TEST_F(QvOccupantLinksModelsTest, AssignFromAPlainModelKeepsTheRowAndFromAnythingElseFails) {
  TQvOccupantLinks list(nullptr);
  TCustomQvOccupantLink* link = list.Add();
  link->SetLinkCaption("kept");
  const int sync_key = link->SyncKeyId();
  zin::TCustomModel plain;
  link->Assign(&plain);
  EXPECT_EQ(link->GetLinkCaption(), "kept");
  EXPECT_EQ(link->SyncKeyId(), sync_key);
  EXPECT_THROW(link->Assign(&list), rtl::EConvertError);
}

TEST_F(QvOccupantLinksModelsTest, CloneCopiesTheValuesIntoItsOwnState) {
  auto list = CountingList();
  TCustomQvOccupantLink* original = list->Add();
  original->SetLinkCaption("Memorial");
  original->SetOccidnbr(7);
  original->SetLasteditdate(45000.5);
  // Insert leaves the key at 0, so LinkId differs from the original's -1 and counts as one of the
  // four changes.
  TCustomQvOccupantLink* copy = list->Insert(1);
  changes_ = 0;
  copy->Clone(original);
  EXPECT_EQ(copy->GetLinkId(), original->GetLinkId());
  EXPECT_EQ(copy->GetLinkCaption(), "Memorial");
  EXPECT_EQ(copy->GetOccidnbr(), 7);
  EXPECT_EQ(copy->GetLasteditdate(), original->GetLasteditdate());
  // LinkId, LinkCaption, Occidnbr and Lasteditdate differed; the user was the same.
  EXPECT_EQ(changes_, 4);
  // The separate state and sync key are what let the copy be edited below without touching the
  // original.
  EXPECT_NE(copy->GetObjectState(), original->GetObjectState());
  EXPECT_NE(copy->SyncKeyId(), original->SyncKeyId());
  copy->SetLinkCaption("Changed");
  EXPECT_EQ(original->GetLinkCaption(), "Memorial");
  zin::TCustomModel plain;
  copy->Clone(&plain);
  EXPECT_EQ(copy->GetLinkCaption(), "Changed") << "a source of another class copies nothing";
}

// Equality needs the same class and the same column values; the sync key plays no part. Cloning
// first makes the values equal, so that class is the one difference left between a and c.
TEST_F(QvOccupantLinksModelsTest, EqualsWantsTheExactClassAndEqualColumns) {
  TQvOccupantLinks defaults(nullptr, TDefaultQvOccupantLink::StaticClassInfo());
  TQvOccupantLinks customs(nullptr);
  TCustomQvOccupantLink* a = defaults.Insert(0);
  TCustomQvOccupantLink* b = defaults.Insert(1);
  TCustomQvOccupantLink* c = customs.Insert(0);
  b->Clone(a);
  c->Clone(a);
  EXPECT_TRUE(a->Equals(b)) << "sync keys differ, values are equal";
  EXPECT_NE(a->SyncKeyId(), b->SyncKeyId());
  EXPECT_FALSE(a->Equals(c)) << "TDefault and TCustom are different classes";
  EXPECT_FALSE(c->Equals(a));
  EXPECT_FALSE(a->Equals(nullptr));
  // 1e-9 of a day is about 0.09 milliseconds, so the comparison has no tolerance for rounding.
  b->SetLasteditdate(a->GetLasteditdate() + 1e-9);
  EXPECT_FALSE(a->Equals(b)) << "dates compare exactly";
  b->SetLasteditdate(a->GetLasteditdate());
  b->SetLastedituser("sysdba");
  EXPECT_FALSE(a->Equals(b)) << "texts compare with letter case";
}

TEST_F(QvOccupantLinksModelsTest, ValidateCollectsEveryColumnsMessagesInColumnOrder) {
  // Must come before Add, since the row takes the user name when it is created; otherwise the
  // fourth message would not appear.
  store_.user = "";
  TQvOccupantLinks list(nullptr);
  TCustomQvOccupantLink* link = list.Add();
  rtl::TStringList results;
  // Validate empties the list it is given, so this entry must not be among the results.
  results.Add("left over");
  EXPECT_FALSE(link->Validate(&results));
  const std::vector<std::string> expected = {
      "LinkCaption may not be blank. Please enter a LinkCaption.",
      "LinkUrl may not be blank. Please enter a LinkUrl.",
      "Occcemcode may not be blank. Please enter a Occcemcode.",
      "Lastedituser may not be blank. Please enter a Lastedituser.",
  };
  ASSERT_EQ(results.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < results.Count(); ++i) {
    EXPECT_EQ(results[i], expected[static_cast<size_t>(i)]);
    // Each message carries the row it is about, so a caller can lead from the message to the row.
    EXPECT_EQ(results.Objects(i), static_cast<zin::TCustomModel*>(link));
  }
  link->SetLinkCaption("Memorial");
  link->SetLinkUrl("http://a.example");
  link->SetOcccemcode("A");
  link->SetLastedituser("SYSDBA");
  EXPECT_TRUE(link->Validate(&results));
  EXPECT_EQ(results.Count(), 0);
  // A text of one space counts as blank.
  link->SetLinkUrl(" ");
  EXPECT_FALSE(link->Validate(nullptr)) << "the answer is the same without a list";
}

// Keys need not be unique in a list: Insert gives two rows the key 0. Lookup and delete take the
// first match, so passing a row means passing its key and not that very object.
TEST_F(QvOccupantLinksModelsTest, FindItemPKAndDeletePK) {
  TQvOccupantLinks list(nullptr);
  TCustomQvOccupantLink* first = list.Insert(0);   // key 0
  TCustomQvOccupantLink* second = list.Insert(1);  // key 0 as well
  TCustomQvOccupantLink* third = list.Add();       // key -1
  EXPECT_EQ(list.FindItemPK(0), first) << "the lower index wins";
  EXPECT_EQ(list.FindItemPK(-1), third);
  EXPECT_EQ(list.FindItemPK(5), nullptr);
  EXPECT_EQ(list.FindItemPK(third), third);

  std::vector<zin::TCustomModel*> deleted;
  list.SetOnDeleteItem(
      [&](zin::TCustomModels*, zin::TCustomModel* item) { deleted.push_back(item); });
  // An unknown key removes nothing and raises no delete event.
  list.DeletePK(5);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_TRUE(deleted.empty());
  // The row passed has key 0, which the row before it also has, so the earlier one goes and the
  // row passed moves up to index 0.
  list.DeletePK(second);  // finds the first item of key 0
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(deleted, std::vector<zin::TCustomModel*>{first});
  EXPECT_EQ(list.GetItem(0), second);
  list.DeletePK(-1);
  EXPECT_EQ(list.Count(), 1);
}

// The constructor refuses an item class that isn't a link model, which keeps the typed access of
// the list valid. A bad index raises EListError, while an unknown ID gives nullptr.
TEST_F(QvOccupantLinksModelsTest, TypedListOperationsRefuseItemsOfAnotherClass) {
  EXPECT_THROW(TQvOccupantLinks(nullptr, zin::TCustomModel::StaticClassInfo()),
               rtl::EAssertionFailed);
  TQvOccupantLinks list(nullptr);
  EXPECT_THROW(list.GetItem(0), rtl::EListError);
  TCustomQvOccupantLink* link = list.Add();
  EXPECT_EQ(list.FindItemID(link->ID()), link);
  EXPECT_EQ(list.FindItemID(link->ID() + 1), nullptr);
}

TEST_F(QvOccupantLinksModelsTest, DefaultModelPublishesTheColumnsInColumnOrder) {
  const rtl::ClassInfo& info = TDefaultQvOccupantLink::StaticClassInfo();
  EXPECT_EQ(info.Name(), "TDefaultQvOccupantLink");
  EXPECT_TRUE(info.InheritsFrom(TCustomQvOccupantLink::StaticClassInfo()));
  EXPECT_TRUE(info.InheritsFrom(zin::TCustomModel::StaticClassInfo()));
  struct Expected {
    const char* name;
    const char* type;
  };
  const Expected expected[] = {
      {"LinkId", "Integer"},         {"LinkCaption", "TSyMaxCaptionDomain"},
      {"LinkUrl", "string"},         {"Occcemcode", "TVx4Alpha10Domain"},
      {"Occidnbr", "Integer"},       {"Occlevel", "Integer"},
      {"Lasteditdate", "TDateTime"}, {"Lastedituser", "TSysusernameDomain"},
  };
  // Stops the test on a different count, because the loop below uses the property index to read
  // the eight expected entries.
  ASSERT_EQ(info.PropCount(), 8);
  for (int i = 0; i < info.PropCount(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(info.Properties()[static_cast<size_t>(i)].Name(), expected[i].name);
    EXPECT_EQ(info.Properties()[static_cast<size_t>(i)].Type().name, expected[i].type);
  }
  // The custom class has the same getters and setters but publishes no properties; the default
  // class adds them.
  EXPECT_EQ(TCustomQvOccupantLink::StaticClassInfo().PropCount(), 0);

  TQvOccupantLinks list(nullptr, info);
  TCustomQvOccupantLink* link = list.Add();
  EXPECT_EQ(link->ClassName(), "TDefaultQvOccupantLink");
  // The name is found without regard to letter case, and setting the property reaches the same
  // value as the typed setter.
  info.FindProp("linkcaption")->Set(*link, rtl::PropValue(std::string("Memorial")));
  EXPECT_EQ(link->GetLinkCaption(), "Memorial");
  EXPECT_EQ(std::get<std::int64_t>(info.FindProp("LinkId")->Get(*link)), link->GetLinkId());
}

// Mirroring into the store's working cache.

TEST_F(QvOccupantLinksModelsTest, SyncCacheListGivesEachNewItemAWorkingTwinSharingItsRow) {
  store_.OpenCaches();
  TQvOccupantLinks list(nullptr);
  list.SetSyncCache(true);
  TCustomQvOccupantLink* link = list.Add();
  ASSERT_EQ(store_.working->Count(), 1);
  TCustomQvOccupantLink* twin = store_.working->GetItem(0);
  EXPECT_EQ(twin->SyncKeyId(), link->SyncKeyId());
  EXPECT_EQ(twin->GetObjectState(), link->GetObjectState());
  EXPECT_EQ(twin->ClassName(), "TDefaultQvOccupantLink");
  // The twin drew -1, the list's Add then -2, which both end with.
  EXPECT_EQ(link->GetLinkId(), -2);
  EXPECT_EQ(link->GetLastedituser(), "SYSDBA");
  link->SetLinkCaption("Memorial");
  EXPECT_EQ(twin->GetLinkCaption(), "Memorial");
  // A new row gets a twin in the working cache and none in the pristine one.
  EXPECT_EQ(store_.pristine->Count(), 0);

  // Insert sets no key: both keep the twin's key copied by the mirroring.
  TCustomQvOccupantLink* inserted = list.Insert(0);
  ASSERT_EQ(store_.working->Count(), 2);
  EXPECT_EQ(inserted->GetLinkId(), -3);
  // The twin is looked up by its sync key, not by position, since the row was inserted at the
  // front of its own list.
  EXPECT_EQ(
      ItemAs<TCustomQvOccupantLink>(store_.working->FindSyncKeyId(inserted))->GetObjectState(),
      inserted->GetObjectState());
}

TEST_F(QvOccupantLinksModelsTest, SyncCacheListDeletesTheTwinsOfItsDeletedItems) {
  store_.OpenCaches();
  TQvOccupantLinks list(nullptr);
  list.SetSyncCache(true);
  TCustomQvOccupantLink* first = list.Add();
  list.Add();
  list.Add();
  ASSERT_EQ(store_.working->Count(), 3);
  // Kept aside because the row leaves its list in the next step and the lookup still needs its
  // key.
  const int first_sync_key = first->SyncKeyId();
  list.DeletePK(first);
  EXPECT_EQ(store_.working->Count(), 2);
  EXPECT_EQ(store_.working->FindSyncKeyId(first_sync_key), nullptr);
  // Clearing removes the twins of the two remaining rows too, just as single deletes do.
  list.Clear();
  EXPECT_EQ(store_.working->Count(), 0);
}

TEST_F(QvOccupantLinksModelsTest, OnlySyncCacheListsOutsideTheStoreMirror) {
  store_.OpenCaches();
  TQvOccupantLinks plain(nullptr);
  plain.Add();
  EXPECT_EQ(store_.working->Count(), 0) << "no SyncCache";
  // Mirroring is switched on for the caches themselves, to show that the switch has no effect
  // there. Otherwise the working cache would add a twin for its own new row.
  store_.working->SetSyncCache(true);
  store_.pristine->SetSyncCache(true);
  store_.working->Add();
  store_.pristine->Add();
  EXPECT_EQ(store_.working->Count(), 1) << "the caches never mirror into themselves";
  EXPECT_EQ(store_.pristine->Count(), 1);
  ScopedNoStoreHooks no_store;
  TQvOccupantLinks synced(nullptr);
  synced.SetSyncCache(true);
  synced.Add();
  EXPECT_EQ(store_.working->Count(), 1) << "without a store nothing is mirrored";
}

TEST_F(QvOccupantLinksModelsTest, UpdatedItemIsAssignedToItsTwinAgain) {
  store_.OpenCaches();
  TQvOccupantLinks list(nullptr);
  list.SetSyncCache(true);
  TCustomQvOccupantLink* link = list.Add();
  TCustomQvOccupantLink* twin = store_.working->GetItem(0);
  // Gives the row another state object and breaks the sharing with its twin. Setting the caption
  // afterwards doesn't restore it; the call to Changed does, by assigning the row to its twin
  // again.
  link->SetObjectState(std::make_shared<TQvOccupantLinkState>());
  link->SetLinkCaption("New state");
  EXPECT_NE(twin->GetObjectState(), link->GetObjectState());
  link->Changed();
  EXPECT_EQ(twin->GetObjectState(), link->GetObjectState());
  EXPECT_EQ(twin->GetLinkCaption(), "New state");
}

}  // namespace
}  // namespace cem
