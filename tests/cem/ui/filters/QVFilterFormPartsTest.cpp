/*
 * Checks two helpers shared by filter forms: one fills an empty end field from its begin field
 * when the end field gains the focus, the other switches the primary-cemetery default of range
 * frames off for a while. The focus cases send events straight to the line edits, so no window has
 * to be shown or active. The guard case looks at the frames' settings while the guard is alive,
 * after an exception and after an explicit restore.
 */
#include "cem/ui/filters/QVFilterFormParts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>
#include <stdexcept>

#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"

namespace cem {
namespace {

// The window losing the focus: the line edit keeps its selection itself.
void Send(QLineEdit& edit, QEvent::Type type) {
  // With a Tab reason QLineEdit would itself select all on entering and deselect on leaving, which
  // would hide what the helper does.
  QFocusEvent event(type, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(&edit, &event);
}

TEST(QVFilterFormPartsTest, AnEndFieldEnteredEmptyTakesTheBeginTextAsItsKindSays) {
  struct Case {
    const char* what;
    EndFieldCopy how;
    const char* end_text;
    bool end_enabled;
    const char* expected;
  };
  // By default three blanks count as empty and are replaced by "A-1"; with enabled_and_empty_only
  // they stay as typed, and a disabled field stays empty.
  const Case cases[] = {
      {"empty end", {}, "", true, "A-1"},
      {"blank end", {}, "   ", true, "A-1"},
      {"end with text", {}, "B-2", true, "B-2"},
      {"range box, empty", {.enabled_and_empty_only = true}, "", true, "A-1"},
      {"range box, blanks", {.enabled_and_empty_only = true}, "   ", true, "   "},
      {"range box, disabled", {.enabled_and_empty_only = true}, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget owner;
    QLineEdit begin("A-1", &owner);
    QLineEdit end(c.end_text, &owner);
    end.setEnabled(c.end_enabled);
    CopyBeginIntoEmptyEnd(&owner, &begin, &end, c.how);
    Send(end, QEvent::FocusIn);
    EXPECT_EQ(end.text().toStdString(), c.expected);
  }
}

TEST(QVFilterFormPartsTest, LeavingTheEndFieldClearsTheCopiedSelectionOnlyWhenAsked) {
  for (const bool clear : {true, false}) {
    SCOPED_TRACE(clear);
    QWidget owner;
    QLineEdit begin("A-1", &owner);
    QLineEdit end(&owner);
    CopyBeginIntoEmptyEnd(&owner, &begin, &end, {.clear_selection_on_leave = clear});
    Send(end, QEvent::FocusIn);
    EXPECT_EQ(end.selectedText().toStdString(), "A-1");
    Send(end, QEvent::FocusOut);
    EXPECT_EQ(end.hasSelectedText(), !clear);
  }
}

TEST(QVFilterFormPartsTest, ThePrimaryCemeteryGuardGivesEachFrameItsSettingBackAlsoAfterAThrow) {
  TQVCemeteryRangeFilterFrame on, off;
  on.SetDefaultToPrimaryOnSelect(true);
  off.SetDefaultToPrimaryOnSelect(false);
  // Unwinding destroys the guard before the checks below. One frame starts true and the other
  // false, so restoring a single common value to both would fail.
  EXPECT_THROW(
      {
        PrimaryCemeteryOffGuard guard({&on, &off});
        EXPECT_FALSE(on.DefaultToPrimaryOnSelect());
        throw std::runtime_error("the restore failed");
      },
      std::runtime_error);
  EXPECT_TRUE(on.DefaultToPrimaryOnSelect());
  EXPECT_FALSE(off.DefaultToPrimaryOnSelect());

  PrimaryCemeteryOffGuard guard({&on});
  EXPECT_FALSE(on.DefaultToPrimaryOnSelect());
  guard.Restore();
  EXPECT_TRUE(on.DefaultToPrimaryOnSelect());
}

}  // namespace
}  // namespace cem
