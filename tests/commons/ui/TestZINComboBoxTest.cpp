/*
 * Checks a combo box whose items each carry a key: lookup by key in both directions, two width
 * options that exclude each other, and a read-only state that takes the box out of reach of the
 * keyboard. The first two tests work on a box that is never shown, while the third needs an active
 * window because it moves focus.
 */
#include "commons/ui/TestZINComboBox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "commons/ui/UITestSupport.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

TEST(TestZINComboBoxTest, KeysFollowTheItems) {
  TTestZINComboBox box;
  EXPECT_EQ(box.AddItemValuePair("Burial", "B"), 0);
  box.AddItemValuePair("Cremation", "C");
  box.SetKeyValue("C");
  EXPECT_EQ(box.currentText(), "Cremation");
  EXPECT_EQ(box.KeyValue(), "C");
  // An unknown key clears the selection instead of keeping "Cremation", and with index -1 there is
  // no key to return, so reading it throws.
  box.SetKeyValue("Z");
  EXPECT_EQ(box.currentIndex(), -1);
  EXPECT_THROW(box.KeyValue(), rtl::Exception);
}

TEST(TestZINComboBoxTest, AutomaticWidthsExcludeEachOther) {
  TTestZINComboBox box;
  box.SetAutoDropDownWidth(true);
  box.SetAutoHorizontalScroll(true);
  EXPECT_FALSE(box.AutoDropDownWidth());
  EXPECT_TRUE(box.AutoHorizontalScroll());
}

TEST(TestZINComboBoxTest, ReadOnlyIgnoresKeysAndIsSkippedByTab) {
  QWidget form;
  auto* box = new TTestZINComboBox(&form);
  auto* next = new QLineEdit(&form);
  box->AddItemValuePair("Burial", "B");
  box->AddItemValuePair("Cremation", "C");
  ASSERT_TRUE(uitest::ShowActive(form));
  box->SetReadOnly(true);
  box->setCurrentIndex(0);
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
  next->setFocus();
  EXPECT_TRUE(next->hasFocus());
  // The box can take focus again only once it is writable, so the single BeforeExit counted comes
  // from the move to `next`.
  box->SetReadOnly(false);
  box->setFocus();
  QSignalSpy exits(box, &TTestZINComboBox::BeforeExit);
  next->setFocus();
  EXPECT_EQ(exits.count(), 1);
}

}  // namespace
}  // namespace zin
