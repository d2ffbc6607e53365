/*
 * Feeds literal "name=value" lines to the two parsers and checks what comes back, with no window
 * or database involved. ParsePrimaryTasks yields records of caption, form class and shortcut,
 * while ParseRelatedItems sorts lines into a tool list and a step list. Both take predicates on
 * the caption, through which each test refuses chosen entries.
 */
#include "desktop/QVTaskLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zin {
namespace {

using Strings = std::vector<std::string>;

rtl::TStringList Lines(const Strings& lines) {
  rtl::TStringList list;
  for (const std::string& line : lines) list.Add(line);
  return list;
}

Strings LinesOf(const rtl::TStringList& list) { return list.ToVector(); }

bool AnyTask(const std::string&) { return true; }

TEST(QVTaskListsTest, PrimaryTasksTakeTheirShortcutOnlyFromFourParts) {
  const auto tasks = ParsePrimaryTasks(
      Lines({"1=Graves&TQVMGWForm&F2&113", "2=Contacts&TQVMCWForm&F3", "3=Occupants&TQVMOWForm",
             "4=Setup&\"TQV&Setup\"&F9&120", "5=NoClass&", "6= Blank & TQVBlank & F5 & 116 "}),
      AnyTask);
  struct Expected {
    const char* caption;
    const char* form_class;
    const char* shortcut;
    const char* key;
  };
  const Expected expected[] = {{"Graves", "TQVMGWForm", "F2", "113"},
                               {"Contacts", "TQVMCWForm", "", ""},
                               {"Occupants", "TQVMOWForm", "", ""},
                               {"Setup", "TQV&Setup", "F9", "120"},
                               {"Blank", "TQVBlank", "F5", "116"}};
  // Must stop the test on a mismatch, since the loop indexes expected by the size of tasks.
  ASSERT_EQ(tasks.size(), std::size(expected));
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    SCOPED_TRACE(expected[i].caption);
    EXPECT_EQ(tasks[i].caption, expected[i].caption);
    EXPECT_EQ(tasks[i].form_class, expected[i].form_class);
    EXPECT_EQ(tasks[i].shortcut_caption, expected[i].shortcut);
    EXPECT_EQ(tasks[i].key_code, expected[i].key);
  }
}

TEST(QVTaskListsTest, ARefusedTaskLosesItsShortcutToo) {
  const auto tasks =
      ParsePrimaryTasks(Lines({"1=Graves&TQVMGWForm&F2&113", "2=Cemetery Setup&TQVCSWForm&F5&116"}),
                        [](const std::string& caption) { return caption != "Cemetery Setup"; });
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].caption, "Graves");
  EXPECT_EQ(tasks[0].key_code, "113");
}

TEST(QVTaskListsTest, LinesAreToolsOrStepsByTheCaseSensitiveWordAnywhereInTheLine) {
  // The first predicate refuses tools and the second steps. Both&Page&3 gives Both=3 in each list:
  // the middle part is left out.
  const auto items = ParseRelatedItems(
      Lines({"Tools1=Mass Data Entry&TQVMassForm", "Steps1=General&0",
             "steps2=Deed&2",                 // other letter case: neither
             "x=Lookup Tools&TQVLookupForm",  // the value holds the word
             "MyToolsAndSteps=Both&Page&3",   // both words: tool and step
             "Steps3=Care Plan&1", "Tools2=Refused&TQVNoForm"}),
      [](const std::string& caption) { return caption != "Refused"; },
      [](const std::string& caption) { return caption != "Care Plan"; });
  EXPECT_EQ(LinesOf(items.tools),
            (Strings{"Mass Data Entry=TQVMassForm", "Lookup Tools=TQVLookupForm", "Both=3"}));
  EXPECT_EQ(LinesOf(items.steps), (Strings{"General=0", "Both=3"}));
}

TEST(QVTaskListsTest, ARefusedToolEndsItsLineBeforeTheStepTest) {
  // The name holds both words and AnyTask would accept the step, so the empty step list shows that
  // the tool refusal alone drops the line.
  const auto items = ParseRelatedItems(
      Lines({"ToolsSteps=Change Location&5"}), [](const std::string&) { return false; }, AnyTask);
  EXPECT_EQ(items.tools.Count(), 0);
  EXPECT_EQ(items.steps.Count(), 0);
}

}  // namespace
}  // namespace zin
