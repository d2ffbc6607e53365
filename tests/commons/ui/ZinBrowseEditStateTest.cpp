/*
 * Works out which actions a browse-and-edit form offers. The answer depends on the mode, on
 * whether there is a row, on the number of rows on the page, on a flag for a newly inserted record
 * and on whether the form is a secondary one. The inserted flag is kept in the state object, while
 * the rest is passed to Actions. A scope guard can hide the flag for a while.
 */
#include "commons/ui/ZinBrowseEditState.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zin {
namespace {

TEST(ZinBrowseEditStateTest, ActionsFollowTheModeTheRowAndTheFormKind) {
  using enum BrowseNavigation;
  // The table fills these by position, so a new member must not be put between the others. In the
  // editing cases rollout has no value, which is a third answer beside true and false.
  struct Case {
    const char* name;
    bool editing, service_has_row;
    int page_count;
    bool inserted, secondary;
    BrowseEditActions expected;  // save, cancel, new, edit, delete, navigation, rollout
  };
  // An inserted record is not counted as a row. With a page count of 1 nothing else is left, so
  // edit, delete and navigation are off; with 2 one saved row remains and they are on. A secondary
  // form always has cancel, its way back, and never new or delete.
  const Case cases[] = {
      {"viewing a row",
       false,
       true,
       5,
       false,
       false,
       {false, false, true, true, true, kFollowList, true}},
      {"viewing an empty page",
       false,
       false,
       0,
       false,
       false,
       {false, false, true, false, false, kOff, false}},
      {"editing a row",
       true,
       true,
       5,
       false,
       false,
       {true, true, false, false, false, kOff, std::nullopt}},
      {"a new record alone on its page is no row",
       false,
       true,
       1,
       true,
       false,
       {false, false, true, false, false, kOff, false}},
      {"a new record beside other rows",
       false,
       true,
       2,
       true,
       false,
       {false, false, true, true, true, kFollowList, true}},
      {"one saved row is a row",
       false,
       true,
       1,
       false,
       false,
       {false, false, true, true, true, kFollowList, true}},
      {"a secondary form only goes back and edits",
       false,
       true,
       5,
       false,
       true,
       {false, true, false, true, false, kFirstAndLastPageOnly, false}},
      {"a secondary form editing",
       true,
       true,
       5,
       false,
       true,
       {true, true, false, false, false, kOff, std::nullopt}},
      {"a secondary form without a row",
       false,
       false,
       0,
       false,
       true,
       {false, true, false, false, false, kOff, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh state for each case keeps the inserted flag of one from reaching the next.
    BrowseEditState state;
    state.SetInsertedRecord(c.inserted);
    const BrowseEditActions actions =
        state.Actions(c.editing, c.service_has_row, c.page_count, c.secondary);
    EXPECT_EQ(actions.save, c.expected.save);
    EXPECT_EQ(actions.cancel, c.expected.cancel);
    EXPECT_EQ(actions.new_record, c.expected.new_record);
    EXPECT_EQ(actions.edit, c.expected.edit);
    EXPECT_EQ(actions.delete_record, c.expected.delete_record);
    EXPECT_EQ(actions.navigation, c.expected.navigation);
    EXPECT_EQ(actions.rollout, c.expected.rollout);
  }
}

TEST(ZinBrowseEditStateTest, AHiddenInsertedRecordComesBackWhenAnExceptionPasses) {
  BrowseEditState state;
  state.SetInsertedRecord(true);
  const auto refused_save = [&state] {
    // The guard's destructor runs while the exception leaves the lambda, so the flag is back
    // before EXPECT_THROW catches it. A plain reset after the throw would be skipped, and the
    // refused record would no longer count as new.
    BrowseEditState::InsertedRecordHidden hidden(state);
    EXPECT_FALSE(state.InsertedRecord());
    throw std::runtime_error("save refused");
  };
  EXPECT_THROW(refused_save(), std::runtime_error);
  EXPECT_TRUE(state.InsertedRecord());
}

}  // namespace
}  // namespace zin
