/*
 * Exercises models, the lists that own them, and the storage, enumerator and mutator bases around
 * them. A test model with a name counts its Equals and Validate calls, and a list wrapper logs
 * events, so the tests can check both the outcome and how much work was done on the way. Changes
 * travel from the model to its list and from there to the list's handlers, with a null item
 * standing for the list as a whole. Sync keys come from one counter for the whole process, which
 * is why the test of the first keys runs in a child process. Filling a list logs events too, so
 * tests clear the log before the step they measure.
 */
#include "commons/ddl/ZinCustomModels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace zin {
namespace {

// A row with one value; Validate fails when it is empty, and counts calls.
class TNamedModel : public TCustomModel {
  RTL_DECLARE_CLASS(TNamedModel)
  std::string name;
  // Mutable because Equals is const yet has to count its calls.
  mutable int equals_calls = 0;
  int validate_calls = 0;

  // Setting the same name again returns before the signal, so it raises no change event. Writing
  // the field directly, as many tests do, skips the signal altogether.
  void SetName(const std::string& value) {
    if (value == name) return;
    name = value;
    NotifyChanged();
  }
  bool Equals(const TCustomModel* source) const override {
    ++equals_calls;
    // The base comparison has to come first: it turns away null and other classes, and only then
    // is the cast valid.
    return TCustomModel::Equals(source) && static_cast<const TNamedModel*>(source)->name == name;
  }
  // Needs a real results list, since it clears it before adding. The list's Validate may be called
  // with nullptr, so it cannot simply hand its own argument down to this method.
  bool Validate(rtl::TStringList* results) override {
    ++validate_calls;
    results->Clear();
    if (name.empty()) results->Add("Name=may not be blank (" + std::to_string(ID()) + ")");
    return results->IsEmpty();
  }
};
RTL_IMPLEMENT_CLASS(TNamedModel, TCustomModel)

class TOtherModel : public TNamedModel {
  // Adds nothing but a class identity of its own, which the Equals test uses to get a mismatch of
  // class.
  RTL_DECLARE_CLASS(TOtherModel)
};
RTL_IMPLEMENT_CLASS(TOtherModel, TNamedModel)

// A list of TNamedModel that logs its events as "<event>:<name or *>".
struct LoggedList {
  // The item class decides what Add() makes; the casts to TNamedModel in this wrapper depend on
  // it.
  TCustomModels list{nullptr, TNamedModel::StaticClassInfo()};
  std::vector<std::string> log;

  LoggedList() {
    // The handlers hold the address of this wrapper, so it must stay where it was built: a copy's
    // handlers would still write to the old log.
    auto logger = [this](const char* event) {
      return [this, event](TCustomModels* sender, TCustomModel* item) {
        EXPECT_EQ(sender, &list);
        log.push_back(std::string(event) + ":" +
                      (item ? static_cast<TNamedModel*>(item)->name : std::string("*")));
      };
    };
    list.SetOnNewItem(logger("new"));
    list.SetOnChangeItem(logger("change"));
    list.SetOnDeleteItem(logger("delete"));
  }
  TNamedModel* Add(const std::string& name) {
    // The new-item event fires inside Add(), before the name is set, so it is logged as "new:"
    // with no name.
    auto* item = static_cast<TNamedModel*>(list.Add());
    item->name = name;
    return item;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
      names.push_back(static_cast<TNamedModel*>(list.Items(i))->name);
    return names;
  }
};

// Run in a fresh process: makes models in two lists and detached, and exits
// with 0 when their sync keys are -1, -2, -3, -4.
[[noreturn]] void ExitWithFirstSyncKeysChecked() {
  // The two lists take turns so that a counter kept per list would show up: the second list would
  // then start again at -1 instead of giving -2.
  TCustomModels first(nullptr);
  TCustomModels second(nullptr);
  std::vector<int> keys;
  keys.push_back(first.Add()->SyncKeyId());
  keys.push_back(second.Add()->SyncKeyId());
  // The detached model is freed as soon as its key has been read, yet the next key is -4, so the
  // key of a freed model is not handed out again.
  keys.push_back(rtl::NewItem<TCustomModel>()->SyncKeyId());
  keys.push_back(second.Add()->SyncKeyId());
  const bool ok = keys == std::vector<int>{-1, -2, -3, -4};
  if (!ok) std::cerr << "keys " << keys[0] << " " << keys[1] << " " << keys[2] << " " << keys[3];
  std::exit(ok ? 0 : 1);
}

TEST(ZinCustomModelsTest, FirstModelsOfAProcessTakeSyncKeysMinusOneOnward) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child re-runs only this test
  // The counter has already moved on once any test in this process has made a model, so the exact
  // keys can be checked only in a new process.
  EXPECT_EXIT(ExitWithFirstSyncKeysChecked(), ::testing::ExitedWithCode(0), "");
}

TEST(ZinCustomModelsTest, NewModelHasNoTwinAndIsWritable) {
  TCustomModels list(nullptr);
  TCustomModel* model = list.Add();
  EXPECT_EQ(model->DoppelGangerID(), -1);
  EXPECT_FALSE(model->ModelReadonly());
  EXPECT_LT(model->SyncKeyId(), 0);
  EXPECT_NE(list.Add()->SyncKeyId(), model->SyncKeyId());

  list.SetModelsReadOnly(true);
  EXPECT_TRUE(model->ModelReadonly());
  // The list's flag is lifted before the model's own is set, which shows that either one alone
  // makes the model read-only.
  list.SetModelsReadOnly(false);
  model->SetModelReadonly(true);
  EXPECT_TRUE(model->ModelReadonly());
}

TEST(ZinCustomModelsTest, DoAskQuestionAnswersZeroWithoutAHandler) {
  auto model = rtl::NewItem<TCustomModel>();
  EXPECT_EQ(model->DoAskQuestion("Save?"), 0);
  model->SetOnAskQuestion([&](rtl::TObject* sender, const std::string& question, int& result) {
    EXPECT_EQ(sender, model.get());
    EXPECT_EQ(result, 0);
    result = question == "Save?" ? 6 : 7;
  });
  EXPECT_EQ(model->DoAskQuestion("Save?"), 6);
}

TEST(ZinCustomModelsTest, PropStatesKeepReasonsAndIgnoreCase) {
  TCustomModel model;
  std::string reason = "untouched";
  EXPECT_FALSE(model.IsPropReadOnly("Name", reason));
  // The reason is written only when the answer is true. After false it still holds whatever the
  // caller had in it.
  EXPECT_EQ(reason, "untouched");

  // The second argument says whether the property may be written: false locks it and true unlocks
  // it again.
  model.SetPropState("Name", false, "Locked");
  EXPECT_TRUE(model.IsPropReadOnly("NAME", reason));
  EXPECT_EQ(reason, "Locked");
  model.SetPropState("Name", false);  // no reason: the old one stays
  EXPECT_TRUE(model.IsPropReadOnly("name", reason));
  EXPECT_EQ(reason, "Locked");
  model.SetPropState("name", false, "Deceased");  // a new reason replaces it
  EXPECT_TRUE(model.IsPropReadOnly("Name", reason));
  EXPECT_EQ(reason, "Deceased");
  model.SetPropState("Era", false);
  EXPECT_TRUE(model.IsPropReadOnly("Era", reason));
  // A lock without a reason clears the text, so "Deceased" from the call before is not mistaken
  // for the reason of "Era".
  EXPECT_EQ(reason, "");

  model.SetPropState("Name", true);
  EXPECT_FALSE(model.IsPropReadOnly("Name"));
  EXPECT_TRUE(model.IsPropReadOnly("Era"));
}

TEST(ZinCustomModelsTest, AddAndInsertAnnounceTheMadeItem) {
  LoggedList logged;
  TCustomModel* seen = nullptr;
  logged.list.SetOnNewItem([&](TCustomModels*, TCustomModel* item) {
    seen = item;
    // The event comes after the item has joined the list, so a handler may already use its
    // collection.
    EXPECT_EQ(item->Collection(), &logged.list);
  });
  TCustomModel* added = logged.list.Add();
  EXPECT_EQ(seen, added);
  TCustomModel* inserted = logged.list.Insert(0);
  EXPECT_EQ(seen, inserted);
  EXPECT_EQ(inserted->Index(), 0);
  EXPECT_EQ(logged.list.FindItemID(added->ID()), added);
  EXPECT_EQ(logged.list.FindItemID(99), nullptr);
}

TEST(ZinCustomModelsTest, ClearWithSyncCacheAnnouncesEveryItemLastFirst) {
  struct Case {
    bool sync_cache;
    std::vector<std::string> log;
  };
  // Clear sends one event with a null item, logged as "delete:*". With the sync cache on, one
  // event per item follows, from the last to the first, while the name can still be read.
  const Case cases[] = {{true, {"delete:*", "delete:c", "delete:b", "delete:a"}},
                        {false, {"delete:*"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sync_cache);
    LoggedList logged;
    logged.list.SetSyncCache(c.sync_cache);
    logged.Add("a");
    logged.Add("b");
    logged.Add("c");
    logged.log.clear();
    logged.list.Clear();
    EXPECT_EQ(logged.log, c.log);
    EXPECT_EQ(logged.list.Count(), 0);
  }
}

TEST(ZinCustomModelsTest, DeleteWithATestRemovesMatchingItemsFromTheLast) {
  LoggedList logged;
  for (const char* name : {"a", "b", "c", "d", "e"}) logged.Add(name);
  logged.log.clear();
  // Walking from the end keeps the indexes of the items not yet tested. Of a to e, d at 3 goes
  // first and b is still at 1. Going forward, removing b would shift d to 2 and it would stay.
  logged.list.Delete([](TCustomModel* item) { return item->Index() % 2 == 1; });
  EXPECT_EQ(logged.Names(), (std::vector<std::string>{"a", "c", "e"}));
  EXPECT_EQ(logged.log, (std::vector<std::string>{"delete:d", "delete:b"}));

  TCustomModelTest plain = [](TCustomModel* item) {
    return static_cast<TNamedModel*>(item)->name == "c";
  };
  logged.list.Delete(plain);
  EXPECT_EQ(logged.Names(), (std::vector<std::string>{"a", "e"}));

  logged.list.Delete(TCustomModelTestObj());  // no test: Clear
  EXPECT_EQ(logged.list.Count(), 0);
}

TEST(ZinCustomModelsTest, SyncKeyLookupsFindAndDeleteTheFirstMatchOnly) {
  LoggedList logged;
  TNamedModel* a = logged.Add("a");
  TNamedModel* b = logged.Add("b");
  TNamedModel* c = logged.Add("c");
  // Sync keys can be set by hand and the list does not keep them unique, so b and c now share one.
  c->SetSyncKeyId(b->SyncKeyId());
  EXPECT_EQ(logged.list.FindSyncKeyId(b->SyncKeyId()), b);
  EXPECT_EQ(logged.list.FindSyncKeyId(a), a);
  EXPECT_EQ(logged.list.FindSyncKeyId(12345), nullptr);

  logged.list.DeleteWithSyncKeyId(c);  // c shares b's key: b, the first, goes
  EXPECT_EQ(logged.Names(), (std::vector<std::string>{"a", "c"}));
  // A key that no item has leaves the list as it is and raises nothing.
  logged.list.DeleteWithSyncKeyId(12345);
  EXPECT_EQ(logged.list.Count(), 2);
}

TEST(ZinCustomModelsTest, NotifyChangedReachesOnChangeItem) {
  LoggedList logged;
  TNamedModel* a = logged.Add("a");
  logged.log.clear();
  a->SetName("z");
  a->SetName("z");  // no change, no signal
  EXPECT_EQ(logged.log, (std::vector<std::string>{"change:z"}));
  auto detached = rtl::NewItem<TNamedModel>();
  detached->SetName("x");  // no list: nothing to tell, and no failure
}

TEST(ZinCustomModelsTest, AssignCopiesItemsQuietlyThenAnnouncesOneChange) {
  LoggedList source;
  source.Add("a");
  source.Add("b");
  LoggedList copy;
  copy.Add("old");
  copy.log.clear();
  copy.list.Assign(&source.list);
  // The base model copies nothing, so the copies are fresh items of the same class.
  EXPECT_EQ(copy.list.Count(), 2);
  // The old item went and two new ones came without new or delete events; a handler gets a single
  // change with a null item and has to reread the whole list.
  EXPECT_EQ(copy.log, (std::vector<std::string>{"change:*"}));

  copy.log.clear();
  // Assigning a list to itself must leave early: no event is sent.
  copy.list.Assign(&copy.list);
  EXPECT_TRUE(copy.log.empty());

  TCustomModel* model = copy.list.Items(0);
  model->Assign(source.list.Items(1));  // any model is accepted
  rtl::TPersistent not_a_model;
  try {
    model->Assign(&not_a_model);
    FAIL() << "no assignment error";
  } catch (const rtl::EConvertError& e) {
    // The message names the class of the source first and the class of the target second.
    EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TNamedModel");
  }
}

TEST(ZinCustomModelsTest, EqualsComparesClassesAndItemsInOrder) {
  LoggedList left;
  LoggedList right;
  EXPECT_TRUE(left.list.Equals(&right.list));  // two empty lists

  TNamedModel* a = left.Add("a");
  EXPECT_FALSE(left.list.Equals(&right.list));
  EXPECT_EQ(a->equals_calls, 0);  // different counts: no item compared

  right.Add("a");
  EXPECT_TRUE(left.list.Equals(&right.list));
  left.Add("x");
  right.Add("y");
  // This equal pair comes after the differing one, so its call counter reveals a comparison that
  // runs on too long.
  left.Add("same");
  right.Add("same");
  auto* third = static_cast<TNamedModel*>(left.list.Items(2));
  EXPECT_FALSE(left.list.Equals(&right.list));
  EXPECT_EQ(third->equals_calls, 0);  // stopped at the first difference

  TCustomModel base;
  TOtherModel derived;
  EXPECT_TRUE(base.Equals(rtl::NewItem<TCustomModel>().get()));
  // The classes must be the same; a derived model does not equal its base.
  EXPECT_FALSE(base.Equals(&derived));
  EXPECT_FALSE(base.Equals(nullptr));
}

TEST(ZinCustomModelsTest, ValidateStopsAtTheFirstFailingItemAndReportsItOnce) {
  LoggedList logged;
  logged.Add("ok");
  TNamedModel* failing = logged.Add("");
  // Would fail as well if it were reached, so its call counter and the single result line both
  // show that the loop stopped.
  TNamedModel* later = logged.Add("");
  rtl::TStringList results;
  // Must be gone after the call, or the caller would take it for a fresh error.
  results.Add("stale line");
  EXPECT_FALSE(logged.list.Validate(&results));
  EXPECT_EQ(results.ToVector(), (std::vector<std::string>{"Name=may not be blank (" +
                                                          std::to_string(failing->ID()) + ")"}));
  EXPECT_EQ(later->validate_calls, 0);

  failing->name = "fixed";
  later->name = "fixed";
  EXPECT_TRUE(logged.list.Validate(nullptr));
  // The results still hold the line of the first run, because the run before this one was given
  // nullptr. Finding them empty shows that a successful Validate clears the list too.
  EXPECT_TRUE(TCustomModel().Validate(&results));
  EXPECT_TRUE(results.IsEmpty());
}

TEST(ZinCustomModelsTest, StateBaseCopiesNothingAndAlwaysAgrees) {
  auto state = std::make_shared<TCustomModelState>();
  TCustomModelState other;
  state->Assign(&other);
  EXPECT_TRUE(state->Equals(&other));
  rtl::TStringList results{"x"};
  EXPECT_TRUE(state->Validate(&results));
  EXPECT_TRUE(results.IsEmpty());
}

// Overrides nothing, so that calls reach the base bodies. The abstract methods there raise at run
// time rather than being pure virtual, which is why such objects can be created at all.
class TTestStorage : public TCustomModelStorage {};

TEST(ZinCustomModelsTest, AbstractOperationsRaiseTheAbstractError) {
  TTestStorage storage;
  TCustomModelEnumerator enumerator;
  TCustomModelMutator mutator;
  TCustomModel model;
  const std::vector<std::function<void()>> calls = {
      [&] { storage.Active(); },       [&] { storage.SetActive(true); },
      [&] { storage.ApplyUpdates(); }, [&] { storage.CancelUpdates(); },
      [&] { storage.Open(); },         [&] { storage.Close(); },
      [&] { enumerator.MoveNext(); },  [&] { enumerator.Reset(); },
      [&] { mutator.ApplyUpdates(); }, [&] { model.Clone(&model); }};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // The trace gives the index of the failing entry: 4, for example, is storage.Open().
    SCOPED_TRACE(i);
    EXPECT_THROW(calls[i](), rtl::EAbstractError);
  }
  try {
    storage.Open();
  } catch (const rtl::EAbstractError& e) {
    EXPECT_EQ(e.Describe(), "EAbstractError: Abstract Error");
    // The context names the class that declares the method, not TTestStorage, on which it was
    // called.
    EXPECT_EQ(e.Context(), "TCustomModelStorage.Open");
  }
  EXPECT_EQ(enumerator.Current(), nullptr);
  mutator.ResolveKeys();  // empty, not abstract
}

TEST(ZinCustomModelsTest, AfterApplyCallsRegistrationsThenTheEvent) {
  std::vector<std::string> calls;
  std::vector<std::string> unsubscribed;
  std::shared_ptr<IEventBrokerRegistration> kept;
  {
    // The inner block ends the storage's life while "kept" is still held outside it.
    TTestStorage storage;
    storage.SetOnBeforeApplyUpdates([&](rtl::TObject* s) {
      EXPECT_EQ(s, &storage);
      calls.push_back("before");
    });
    storage.SetOnAfterApplyUpdates([&](rtl::TObject*) { calls.push_back("after"); });
    storage.DoAfterApplyUpdates();  // no registration yet: only the event
    kept = storage.RegisterAfterApplyUpdatesEvent([&](rtl::TObject* s) {
      EXPECT_EQ(s, &storage);
      calls.push_back("kept");
    });
    auto dropped =
        storage.RegisterAfterApplyUpdatesEvent([&](rtl::TObject*) { calls.push_back("dropped"); });
    auto last =
        storage.RegisterAfterApplyUpdatesEvent([&](rtl::TObject*) { calls.push_back("last"); });
    kept->RegisterUnsubscribeCallback([&](rtl::TObject*) { unsubscribed.push_back("kept"); });
    // Letting go of the handle is what unregisters the callback, so a caller must hold on to it
    // for as long as it wants calls.
    dropped.reset();
    storage.DoBeforeApplyUpdates();
    storage.DoAfterApplyUpdates();
  }
  // The first "after" comes from the call made before any registration. The second round runs the
  // registrations newest first, "last" then "kept", with "dropped" gone, and the storage's own
  // event comes at the end.
  EXPECT_EQ(calls, (std::vector<std::string>{"after", "before", "last", "kept", "after"}));
  // Freeing the storage detached the registration that is still held.
  EXPECT_EQ(unsubscribed, (std::vector<std::string>{"kept"}));
  // The handle outlives its storage, so releasing it now must work without the storage.
  kept.reset();
}

TEST(ZinCustomModelsTest, VariantsCarryModelsAndNothingElse) {
  TCustomModels list(nullptr);
  TCustomModel* model = list.Add();
  // Starts with a string to show that storing a model replaces both the value and the type held.
  rtl::PropValue v(std::string("stale"));
  ModelToVariant(model, v);
  EXPECT_EQ(VariantToModel(v), model);
  // A null model is stored as an empty variant and not as a null object pointer.
  ModelToVariant(nullptr, v);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(v));
  EXPECT_EQ(VariantToModel(v), nullptr);

  rtl::TPersistent not_a_model;
  // The type held is checked and not just the value: even the model's own address, stored as an
  // integer, does not come back as a model.
  const rtl::PropValue others[] = {rtl::PropValue(static_cast<rtl::TObject*>(&not_a_model)),
                                   rtl::PropValue(static_cast<rtl::TObject*>(nullptr)),
                                   rtl::PropValue(reinterpret_cast<std::intptr_t>(model)),
                                   rtl::PropValue(std::string("x"))};
  for (const auto& other : others) EXPECT_EQ(VariantToModel(other), nullptr);
}

TEST(ZinCustomModelsTest, ValidationExceptionIsAPlainMessageError) {
  try {
    // Caught below through the rtl::Exception base, where Describe still puts the name of the
    // thrown class before the message.
    throw models::EValidationException("Enter a name first.");
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Describe(), "EValidationException: Enter a name first.");
  }
}

}  // namespace
}  // namespace zin
