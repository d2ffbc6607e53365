/*
 * Exercises an owning collection and its items: how IDs and positions behave, what is reported
 * when items join, leave or change, and which moves and copies are refused. Two small item classes
 * stand in for real ones, and a recording collection turns its notification hooks into lines of
 * text that a test can compare as a whole. Tests that look at those lines clear them after the
 * set-up, so that just the calls under test remain. IDs are handed out in rising order from 0,
 * which is what makes the expected numbers predictable.
 */
#include "rtl/Collections.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using rtl::TCollectionNotification;

// Item with a name that can be copied. Assign takes the name from another TNamedItem and hands any
// other source, null included, to the base class.
class TNamedItem : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TNamedItem)
  std::string name;
  bool created_in_collection = false;
  // Samples the membership at the moment the hook runs, so the flag stays false for an item that
  // is made outside a collection.
  void Created() override { created_in_collection = Collection() != nullptr; }
  void Assign(const rtl::TPersistent* source) override {
    if (const auto* other = dynamic_cast<const TNamedItem*>(source)) {
      name = other->name;
    } else {
      TCollectionItem::Assign(source);
    }
  }
};
RTL_IMPLEMENT_CLASS(TNamedItem, rtl::TCollectionItem)

class TOtherItem : public rtl::TCollectionItem {
  // An item class unrelated to TNamedItem, used to show that a collection turns away items of a
  // foreign class.
  RTL_DECLARE_CLASS(TOtherItem)
};
RTL_IMPLEMENT_CLASS(TOtherItem, rtl::TCollectionItem)

// Records every notification as "<action>:<id>" and updates as "update:<id|all>".
class RecordingCollection : public rtl::TOwnedCollection {
 public:
  // The class info passed here decides what Add creates, and the casts to TNamedItem in AddNamed
  // and Names depend on it.
  RecordingCollection() : TOwnedCollection(nullptr, TNamedItem::StaticClassInfo()) {}
  std::vector<std::string> log;

  TNamedItem* AddNamed(const std::string& name) {
    auto* item = static_cast<TNamedItem*>(Add());
    // The name is set after Add has returned, so the hooks that run during Add see an item without
    // its name.
    item->name = name;
    return item;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < Count(); ++i) names.push_back(static_cast<TNamedItem*>(Items(i))->name);
    return names;
  }

 protected:
  void Notify(rtl::TCollectionItem* item, TCollectionNotification action) override {
    // The action's numeric value is the index, so the words must stay in the order of the
    // enumeration.
    static const char* kNames[] = {"added", "extracting", "deleting"};
    log.push_back(std::string(kNames[static_cast<int>(action)]) + ":" + std::to_string(item->ID()));
  }
  void Update(rtl::TCollectionItem* item) override {
    // A null item means that the collection changed as a whole, logged as "all".
    log.push_back("update:" + (item ? std::to_string(item->ID()) : std::string("all")));
  }
};

TEST(CollectionsTest, IdsAreNeverReusedAndIndexesFollowPositions) {
  RecordingCollection list;
  list.AddNamed("a");
  list.AddNamed("b");
  list.AddNamed("c");
  // Takes out "b" with ID 1. "c" keeps ID 2 but moves down to index 1, and the next item gets ID
  // 3, not the freed 1.
  list.Delete(1);
  TNamedItem* d = list.AddNamed("d");
  EXPECT_EQ(d->ID(), 3);
  EXPECT_EQ(list.FindItemID(1), nullptr);
  EXPECT_EQ(list.FindItemID(2)->Index(), 1);
  // Clearing does not restart the numbering: "e" gets ID 4 although it sits at index 0.
  list.Clear();
  EXPECT_EQ(list.FindItemID(2), nullptr);
  EXPECT_EQ(list.AddNamed("e")->ID(), 4);
  EXPECT_EQ(list.FindItemID(4)->Index(), 0);

  // Position and ID are independent: the item goes to the front but takes the next number, 5.
  auto* first = static_cast<TNamedItem*>(list.Insert(0));
  EXPECT_EQ(first->Index(), 0);
  EXPECT_EQ(first->ID(), 5);
  EXPECT_EQ(first->Collection(), &list);
}

// Thousands of items joining and leaving in a random order, with the index
// by ID growing and closing gaps: every live ID finds its item, and every ID
// that left (or never was) finds none.
TEST(CollectionsTest, FindItemIdFollowsManyJoinsAndLeaves) {
  RecordingCollection list;
  std::map<int, rtl::TCollectionItem*> live;
  // The fixed seed repeats the same sequence of joins and leaves in each run, so a failure can be
  // reproduced.
  std::mt19937 random(7);
  for (int step = 0; step < 6000; ++step) {
    // Two draws in three add and one deletes, so about 2000 items should remain after 6000 steps.
    // An empty map adds without drawing, which also keeps the modulo below from dividing by zero.
    if (live.empty() || random() % 3 != 0) {
      rtl::TCollectionItem* item = list.Add();
      live[item->ID()] = item;
    } else {
      auto victim = live.begin();
      std::advance(victim, static_cast<long>(random() % live.size()));
      // Delete wants a position while the map is keyed by ID, so the index is read from the item
      // itself, before the item goes.
      list.Delete(victim->second->Index());
      live.erase(victim);
    }
  }
  ASSERT_EQ(static_cast<std::size_t>(list.Count()), live.size());
  int next_id = 0;
  // One past the highest live ID. Together with -1 as the start of the next loop, both ends of the
  // range probe IDs without an item.
  for (int i = 0; i < list.Count(); ++i) next_id = std::max(next_id, list.Items(i)->ID() + 1);
  for (int id = -1; id <= next_id; ++id) {
    const auto found = live.find(id);
    EXPECT_EQ(list.FindItemID(id), found == live.end() ? nullptr : found->second) << id;
  }
  list.Clear();
  // From here on just the IDs in the map are used; the item pointers beside them are not followed
  // after Clear.
  for (const auto& [id, item] : live) EXPECT_EQ(list.FindItemID(id), nullptr);
}

TEST(CollectionsTest, NotificationsTellAddDeleteExtractAndClear) {
  RecordingCollection list;
  list.AddNamed("a");
  list.AddNamed("b");
  list.AddNamed("c");
  list.log.clear();

  list.Delete(0);
  // With "a" gone, "b" (ID 1) is at index 0. Extract passes ownership to the caller, so the item
  // outlives its stay in the list and can still be asked for its collection.
  std::unique_ptr<rtl::TCollectionItem> taken = list.Extract(list.Items(0));
  EXPECT_EQ(taken->Collection(), nullptr);
  EXPECT_EQ(list.log,
            (std::vector<std::string>{"deleting:0", "update:all", "extracting:1", "update:all"}));

  list.AddNamed("d");
  list.AddNamed("e");
  list.log.clear();
  // The remaining items are "c", "d" and "e" with IDs 2, 3 and 4. Clear reports them as extracted,
  // not as deleted.
  list.Clear();
  // From the last to the first, then one change of the whole collection.
  EXPECT_EQ(list.log, (std::vector<std::string>{"extracting:4", "extracting:3", "extracting:2",
                                                "update:all"}));
  EXPECT_EQ(list.Count(), 0);
}

TEST(CollectionsTest, CreatedRunsAfterTheItemJoined) {
  RecordingCollection list;
  auto* added = static_cast<TNamedItem*>(list.Add());
  EXPECT_TRUE(added->created_in_collection);
  // NewItemIn must attach the item before the hook runs, just as Add does. NewItem has no
  // collection to attach to, so ID and index are both -1.
  TNamedItem* made_in = rtl::NewItemIn<TNamedItem>(list);
  EXPECT_TRUE(made_in->created_in_collection);
  auto detached = rtl::NewItem<TNamedItem>();
  EXPECT_FALSE(detached->created_in_collection);
  EXPECT_EQ(detached->ID(), -1);
  EXPECT_EQ(detached->Index(), -1);
}

TEST(CollectionsTest, ChangedReportsToUpdateOutsideBeginEndUpdate) {
  RecordingCollection list;
  TNamedItem* item = list.AddNamed("a");
  list.log.clear();
  item->Changed();
  // Inside the pair the change is held back and EndUpdate reports it once for the whole
  // collection. The change before it names the item, hence "update:0".
  list.BeginUpdate();
  item->Changed();
  list.EndUpdate();
  EXPECT_EQ(list.log, (std::vector<std::string>{"update:0", "update:all"}));
}

TEST(CollectionsTest, ItemsMoveBetweenCollectionsWithNewIds) {
  RecordingCollection from;
  RecordingCollection to;
  to.AddNamed("x");
  to.AddNamed("y");
  TNamedItem* moving = from.AddNamed("a");
  from.AddNamed("b");
  from.log.clear();
  to.log.clear();

  // The target has already given out IDs 0 and 1, so the item drops its old ID 0 and arrives as ID
  // 2 at the end.
  moving->SetCollection(&to);
  EXPECT_EQ(moving->Collection(), &to);
  EXPECT_EQ(moving->ID(), 2);
  EXPECT_EQ(moving->Index(), 2);
  EXPECT_EQ(from.Names(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(from.log.front(), "extracting:0");
  EXPECT_EQ(to.log.front(), "added:2");
  EXPECT_EQ(from.FindItemID(0), nullptr);
  EXPECT_EQ(to.FindItemID(2), moving);

  // Changing the position leaves the ID alone, so the lookup by ID must still find the item at its
  // new place.
  moving->SetIndex(0);
  EXPECT_EQ(to.Names(), (std::vector<std::string>{"a", "x", "y"}));
  EXPECT_EQ(to.FindItemID(2), moving);

  std::unique_ptr<rtl::TCollectionItem> extracted = to.Extract(moving);
  EXPECT_EQ(to.FindItemID(2), nullptr);
}

TEST(CollectionsTest, RefusedItemsStayWhereTheyWere) {
  RecordingCollection list;
  rtl::TCollection others(TOtherItem::StaticClassInfo());
  TNamedItem* item = list.AddNamed("a");
  // The refusal has to come before the item leaves its old collection, otherwise it would end up
  // in neither.
  EXPECT_THROW(item->SetCollection(&others), rtl::EListError);
  EXPECT_EQ(item->Collection(), &list);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THROW(list.AddItem(std::make_unique<TOtherItem>()), rtl::EListError);
  // Null is not a way to detach an item; in these tests Extract does that and hands over the
  // ownership.
  EXPECT_THROW(item->SetCollection(nullptr), rtl::EInvalidOperation);
}

TEST(CollectionsTest, BadIndexesRaiseListErrors) {
  RecordingCollection list;
  list.AddNamed("a");
  try {
    list.Items(5);
    FAIL() << "no error";
  } catch (const rtl::EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
  EXPECT_THROW(list.Delete(-1), rtl::EListError);
  EXPECT_THROW(list.Insert(3), rtl::EListError);
  // Still one item, so the refused calls changed nothing.
  EXPECT_EQ(list.Count(), 1);
}

TEST(CollectionsTest, AssignCopiesItemsThroughTheirAssign) {
  RecordingCollection source;
  source.AddNamed("a");
  source.AddNamed("b");
  RecordingCollection copy;
  copy.AddNamed("old");
  // Replaces the content instead of appending: "old" disappears, and the names arrive through
  // TNamedItem::Assign.
  copy.Assign(&source);
  EXPECT_EQ(copy.Names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(source.Count(), 2);

  rtl::TPersistent not_a_collection;
  // A source of the wrong kind is refused before anything is cleared, so the two copied items
  // stay.
  EXPECT_THROW(copy.Assign(&not_a_collection), rtl::EConvertError);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.GetOwner(), nullptr);
}

}  // namespace
